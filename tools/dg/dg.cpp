// dg info FILE.DG           the header fields and the dungeon's title
// dg unpack FILE.DG OUT.img  the 942,692-byte dungeon image
// dg pack IMAGE OUT.DG       a DG file of an image (its own name as the title)
// dg check FILE              every refusal of the game's load check, for a DG file or a save file
//
// A file the game would refuse gives exit 1 with the reason on standard error;
// nothing is written then.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/dg_container.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/load_check.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "shell/save_file.h"
#include "tools/common/tool_text.h"

namespace {

using tool_text::ToSjis;
using tool_text::ToUtf8;

// Each command reads its whole input into memory, turns it into a DungeonImage and runs the load
// check before it prints a result or writes a file. Info and Unpack share LoadDg, which stops at a
// status text or the first refusal, while Pack and Check let PrintNote print the notes as they
// come. Input names are opened as given; output names pass through ToSjis first. Errors end in
// Fail or Usage, whose 1 becomes the exit status, and main turns a failed allocation into the same
// status.
int Fail(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "dg: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: dg info FILE.DG | dg unpack FILE.DG OUT.img | dg pack IMAGE OUT.DG | dg check FILE\n");
    return 1;
}

// Reads at most limit + 1 bytes, so that a longer file is seen without reading it whole.
bool ReadFile(const std::string& path, uint32_t limit, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // A file above the limit comes back with limit + 1 bytes, which is how Pack tells it from one
    // of exactly the right size: 942,693 is not 942,692.
    out->resize(size_t(limit) + 1);
    in.read(reinterpret_cast<char*>(out->data()), std::streamsize(out->size()));
    // A file shorter than the buffer sets the stream's end and fail bits, which is normal here, so
    // only bad() counts as an error and gcount() gives the true length.
    if (in.bad()) return false;
    out->resize(size_t(in.gcount()));
    return true;
}

// user must be an open FILE*: Pack passes stderr, Check passes stdout.
void PrintNote(const char* text, void* user) {
    std::fprintf(static_cast<FILE*>(user), "%s\n", text);
}

// Decodes a DG file and checks its image as the game's loader does. Empty on
// success, else the reason.
std::string LoadDg(const std::vector<uint8_t>& file, CMemBuffer* image) {
    const DgStatus s = DecodeDgContainer(file.data(), uint32_t(file.size()), image);
    if (s != DgStatus::Ok) return DgStatusText(s);
    std::string first;
    LoadCheck check;
    check.note = KeepFirstRefusal;
    // check keeps a pointer to this local string, so first must stay alive until CheckDungeonImage
    // has returned.
    check.user = &first;
    // The decoded bytes are viewed as a DungeonImage in place, without a copy, which is why the
    // status has to be Ok before this line.
    CheckDungeonImage(*reinterpret_cast<const DungeonImage*>(image->data), &check);
    return check.refusals ? "refused by the load check: " + first : "";
}

int Info(const std::string& name) {
    std::vector<uint8_t> file;
    if (!ReadFile(name, kDgMaxFileSize, &file)) return Fail(name, "cannot read the file");
    CMemBuffer image;
    const std::string reason = LoadDg(file, &image);
    if (!reason.empty()) return Fail(name, reason);
    DgFileHeader h;
    // The header comes from the raw file, not from the decoded image. No length is tested here;
    // the copy relies on LoadDg having accepted the file.
    std::memcpy(&h, file.data(), sizeof h);
    // A title that fills its field has no terminating zero, so strnlen stops at the field's size.
    std::string title(h.title, strnlen(h.title, sizeof h.title));
    std::printf("magic\t%02X %02X %02X\n", h.magic[0], h.magic[1], h.magic[2]);
    std::printf("start index\t%u\n", h.startIndex);
    std::printf("sum A\t0x%08" PRIX32 "\n", h.sumA);
    std::printf("sum B\t0x%08" PRIX32 "\n", h.sumB);
    std::printf("random word 1\t0x%08" PRIX32 "\n", h.word1);
    std::printf("random word 2\t0x%08" PRIX32 "\n", h.word2);
    std::printf("stored length\t%" PRIu32 "\n", h.storedLength);
    std::printf("plain size\t%" PRIu32 "\n", h.plainSize);
    std::printf("title\t%s\n", ToUtf8(title).c_str());
    return 0;
}

int Unpack(const std::string& name, const std::string& out) {
    std::vector<uint8_t> file;
    if (!ReadFile(name, kDgMaxFileSize, &file)) return Fail(name, "cannot read the file");
    CMemBuffer image;
    const std::string reason = LoadDg(file, &image);
    if (!reason.empty()) return Fail(name, reason);
    std::string path;
    // Only the path handed to the writer is converted; messages keep the UTF-8 name the user
    // typed.
    if (!ToSjis(out, &path)) return Fail(out, "name not writable in Shift-JIS");
    if (WriteFileAtomic(path.c_str(), image.data, kDungeonImageSize) != 0) return Fail(out, "cannot write the file");
    return 0;
}

int Pack(const std::string& name, const std::string& out) {
    std::vector<uint8_t> image;
    if (!ReadFile(name, kDungeonImageSize, &image)) return Fail(name, "cannot read the file");
    if (image.size() != kDungeonImageSize) return Fail(name, "not a dungeon image: not 942692 bytes");
    // The typed copy serves the check and supplies the title; the bytes written below come from
    // the vector. It lives on the heap because it takes over 900 KB.
    auto img = std::make_unique<DungeonImage>();
    std::memcpy(img.get(), image.data(), kDungeonImageSize);
    LoadCheck check;
    check.note = PrintNote;
    check.user = stderr;
    CheckDungeonImage(*img, &check);
    if (check.refusals) return Fail(name, "refused by the load check");
    std::string path;
    if (!ToSjis(out, &path)) return Fail(out, "name not writable in Shift-JIS");
    // Three outcomes: negative for lack of memory, 0 for a file that was not written, positive for
    // success.
    const int r = WriteDgFile(path.c_str(), image.data(), img->header.name);
    if (r < 0) return Fail(out, "out of memory");
    if (r == 0) return Fail(out, "not written (cannot write the file, or the image packs too large)");
    return 0;
}

int Check(const std::string& name) {
    std::vector<uint8_t> file;
    // One limit serves both formats, because the kind of file is known only from its first bytes.
    if (!ReadFile(name, kSaveMaxFileSize, &file)) return Fail(name, "cannot read the file");
    LoadCheck check;
    check.note = PrintNote;
    check.user = stdout;
    if (file.size() >= 3 && file[0] == 0x0C && file[1] == 0x0A && file[2] == 'd') {
        CMemBuffer image;
        const DgStatus s = DecodeDgContainer(file.data(), uint32_t(file.size()), &image);
        if (s != DgStatus::Ok) return Fail(name, DgStatusText(s));
        CheckDungeonImage(*reinterpret_cast<const DungeonImage*>(image.data), &check);
        if (check.refusals) return Fail(name, std::to_string(check.refusals) + " refusals");
        std::printf("%s: valid DG file\n", name.c_str());
        return 0;
    }
    // The save magic is stored low byte first.
    if (file.size() >= 2 && file[0] == uint8_t(kSaveMagic) && file[1] == uint8_t(kSaveMagic >> 8)) {
        auto block = std::make_unique<SaveBlock>();
        const SaveStatus s = DecodeSaveFile(file.data(), uint32_t(file.size()), block.get());
        // Implausible is let through on purpose of the flow below: ValidateSaveBlock then runs on
        // the block, and its refusal count decides the result.
        if (s != SaveStatus::Ok && s != SaveStatus::Implausible) return Fail(name, SaveStatusText(s));
        ValidateSaveBlock(*block, &check);
        if (check.refusals) return Fail(name, std::to_string(check.refusals) + " refusals");
        std::printf("%s: valid save file\n", name.c_str());
        return 0;
    }
    return Fail(name, "neither a DG file nor a save file");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string_view command = argv[1];
    try {
        // argc must match exactly, so a missing or surplus argument falls through to Usage.
        if (command == "info" && argc == 3) return Info(argv[2]);
        if (command == "unpack" && argc == 4) return Unpack(argv[2], argv[3]);
        if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
        if (command == "check" && argc == 3) return Check(argv[2]);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "dg: out of memory\n");
        return 1;
    }
    return Usage();
}
