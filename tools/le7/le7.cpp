// le7 pack OUT.le7 ROOT DIR   packs every file under DIR into an archive whose root record is ROOT
// le7 list FILE.le7           one line per file: path with backslashes, tab, unpacked size, tab, stored|lzss
// le7 cat FILE.le7 PATH       writes the entry's unpacked bytes to standard output
//
// Names on disk and on the command line are UTF-8; inside the archive they are
// Shift-JIS, as the game looks them up. Reading goes through the game's reader.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/le7_writer.h"
#include "engine/base/memory.h"
#include "tools/common/tool_text.h"

namespace fs = std::filesystem;

namespace {

using tool_text::ToSjis;
using tool_text::ToUtf8;

// Packs a folder tree into an archive, or lists or extracts from one. Packing gathers the tree in
// memory through the recursive Collect, has BuildLe7Archive turn it into bytes and then replaces
// the target. Reading goes through the global gArchive: Open must succeed first, and List and Cat
// close it again before they return. Functions return 0 for success and 1 after Fail has printed
// the reason, so callers pass a 1 on without a second message.
int Fail(const std::string& message) {
    std::fprintf(stderr, "le7: %s\n", message.c_str());
    return 1;
}

bool ReadFileBytes(const fs::path& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is the normal way out of the copy, so only bad() is an error.
    return !in.bad();
}

// Fills d from the folder, in byte order of the names so that archives repeat exactly.
int Collect(const fs::path& folder, Le7WriterDir* d) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    // The error_code forms report trouble through ec instead of throwing. A folder that cannot be
    // opened, or a step that fails, ends the loop and is caught by the test after it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    // Directory iteration has no guaranteed order. The comparison is by bytes, so "B" (0x42) sorts
    // before "a" (0x61).
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return a.path().filename().string() < b.path().filename().string();
              });
    for (const fs::directory_entry& e : entries) {
        const std::string utf8 = e.path().filename().string();
        std::string name;
        if (!ToSjis(utf8, &name)) return Fail("name not writable in Shift-JIS: " + e.path().string());
        // is_directory follows symbolic links, so a link to a folder is packed as a folder.
        if (e.is_directory(ec)) {
            Le7WriterDir sub;
            sub.name = name;
            if (Collect(e.path(), &sub) != 0) return 1;
            // Moving the subtree avoids copying the contents of its files, which are all held in
            // memory until the archive is built.
            d->dirs.push_back(std::move(sub));
        } else if (e.is_regular_file(ec)) {
            Le7WriterFile f;
            f.name = name;
            f.pack = Le7Pack::kSmaller;
            if (!ReadFileBytes(e.path(), &f.data)) return Fail("cannot read " + e.path().string());
            d->files.push_back(std::move(f));
        } else {
            // One such entry, for example a dangling link, fails the whole pack instead of being
            // left out.
            return Fail("neither a file nor a folder: " + e.path().string());
        }
    }
    return 0;
}

int Pack(const std::string& out, const std::string& root, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("not a folder: " + folder);
    Le7WriterDir tree;
    // The root record takes its name from ROOT; the name of DIR itself is not stored.
    if (!ToSjis(root, &tree.name)) return Fail("root name not writable in Shift-JIS: " + root);
    if (Collect(folder, &tree) != 0) return 1;
    std::vector<uint8_t> bytes;
    std::string error;
    if (BuildLe7Archive(tree, &bytes, &error) != 0) return Fail(error);
    // Written beside the target and renamed over it, so a failure leaves no half archive.
    const std::string tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now. The one test that follows
        // covers opening, writing and closing, and the file is closed before it is renamed.
        f.close();
        if (!f) {
            fs::remove(tmp, ec);
            return Fail("cannot write " + out);
        }
    }
    fs::rename(tmp, out, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Fail("cannot write " + out);
    }
    return 0;
}

int Open(const std::string& file) {
    std::string path;
    if (!ToSjis(file, &path)) return Fail("path not writable in Shift-JIS: " + file);
    // On success the archive stays open in gArchive, and the caller has to close it.
    if (gArchive.OpenArchive(path.c_str()) != 0) return Fail("cannot read " + file + " (missing, not LE-7, or damaged)");
    return 0;
}

// A directory record is followed by its name, its file records and then its subdirectories, each
// laid out the same way. *end receives the position after the whole subtree, which lets the
// parent's loop step from one subdirectory to the next. A file x in folder A under ROOT prints as
// ROOT\A\x.
void ListTree(const CLe7Archive& a, uint32_t pos, const std::string& prefix, uint32_t* end) {
    Le7DirEntry d;
    Le7ReadDirRecord(a.dir, pos, a.dirSize, &d);  // the reader has checked the whole tree
    const std::string path = prefix + std::string(d.name, d.nameLen) + "\\";
    uint32_t p = pos + kLe7DirRecordSize + d.nameLen;
    const uint32_t filesEnd = p + d.filesBytes;
    const uint32_t treeEnd = filesEnd + d.subdirsBytes;
    while (p < filesEnd) {
        Le7FileEntry f;
        Le7ReadFileRecord(a.dir, p, filesEnd, &f);
        std::printf("%s\t%u\t%s\n", ToUtf8(path + std::string(f.name, f.nameLen)).c_str(), f.size,
                    f.method == 0 ? "stored" : f.method == 1 ? "lzss" : "unknown");
        // File records vary in length, because the name follows the fixed part.
        p += kLe7FileRecordSize + f.nameLen;
    }
    while (p < treeEnd) ListTree(a, p, path, &p);
    *end = treeEnd;
}

int List(const std::string& file) {
    if (Open(file) != 0) return 1;
    if (gArchive.dirSize > 0) {
        uint32_t end = 0;
        ListTree(gArchive, 0, "", &end);
    }
    gArchive.CloseArchive();
    // printf may only have filled a buffer, so a failed write can surface as late as this flush.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write standard output");
}

int Cat(const std::string& file, const std::string& entry) {
    std::string path;
    // Converted before the archive is opened, so this failure leaves nothing to close.
    if (!ToSjis(entry, &path)) return Fail("entry path not writable in Shift-JIS: " + entry);
    if (Open(file) != 0) return 1;
    uint32_t size = 0;
    // Returns kArchiveAbsent for an unknown path, null for an entry that cannot be unpacked, or
    // else a block that must be released with MemFree. The block outlives the closing of the
    // archive.
    uint8_t* block = gArchive.LoadArchiveFile(path.c_str(), &size);
    gArchive.CloseArchive();
    if (block == kArchiveAbsent) return Fail("no entry " + entry + " in " + file);
    if (!block) return Fail("entry " + entry + " is damaged or cannot be read");
    bool ok = (size == 0 || std::fwrite(block, 1, size, stdout) == size) && std::fflush(stdout) == 0;
    MemFree(block);
    return ok ? 0 : Fail("cannot write standard output");
}

int Usage() {
    std::fprintf(stderr,
                 "usage: le7 pack OUT.le7 ROOT DIR\n"
                 "       le7 list FILE.le7\n"
                 "       le7 cat FILE.le7 PATH\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "pack" && argc == 5) return Pack(argv[2], argv[3], argv[4]);
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "cat" && argc == 4) return Cat(argv[2], argv[3]);
    return Usage();
}
