// LE-7 archive writer.
#include "engine/base/le7_writer.h"

#include "engine/base/lzss.h"

namespace {

// Turns a directory tree in memory into one archive. The tree is measured first, because each
// entry offset includes the size of the whole unpacked directory; then a recursive walk appends
// records and entry data to two separate buffers of one Writer. Only afterwards is the directory
// packed and inverted and the parts joined behind the header. Errors travel up as -1 with the text
// in Writer::error.
constexpr uint64_t kDirRecord = 12;
constexpr uint64_t kFileRecord = 16;
constexpr uint64_t kHeader = 16;

struct Writer {
    std::vector<uint8_t> dir;
    std::vector<uint8_t> data;  // entry data after the directory
    uint64_t dirSize = 0;
    std::string error;
};

// Stores x low byte first; the four bytes must already exist, so callers resize first.
void PutU32(std::vector<uint8_t>* v, size_t at, uint32_t x) {
    (*v)[at] = uint8_t(x);
    (*v)[at + 1] = uint8_t(x >> 8);
    (*v)[at + 2] = uint8_t(x >> 16);
    (*v)[at + 3] = uint8_t(x >> 24);
}

// Bytes of the subtree of d (its record, its file records and every subdirectory's).
int MeasureTree(const Le7WriterDir& d, uint64_t* bytes, std::string* error) {
    // The record keeps the name length in one byte, so 255 is the limit.
    if (d.name.size() > 255) {
        *error = "directory name longer than 255 bytes: " + d.name;
        return -1;
    }
    uint64_t total = kDirRecord + d.name.size();
    for (const Le7WriterFile& f : d.files) {
        if (f.name.size() > 255) {
            *error = "file name longer than 255 bytes: " + f.name;
            return -1;
        }
        total += kFileRecord + f.name.size();
    }
    for (const Le7WriterDir& sub : d.dirs) {
        uint64_t n = 0;
        if (MeasureTree(sub, &n, error) != 0) return -1;
        total += n;
    }
    *bytes = total;
    return 0;
}

uint64_t FilesBytes(const Le7WriterDir& d) {
    uint64_t total = 0;
    for (const Le7WriterFile& f : d.files) total += kFileRecord + f.name.size();
    return total;
}

int WriteFile(Writer* w, const Le7WriterFile& f) {
    if (f.data.size() > UINT32_MAX) {
        w->error = "entry larger than 4 GiB: " + f.name;
        return -1;
    }
    const uint32_t size = uint32_t(f.data.size());
    uint8_t method = 0;
    std::vector<uint8_t> packed;
    // An empty entry skips the encoder, whose result 0 would read as a failure.
    if (f.pack != Le7Pack::kStored && size > 0) {
        packed.resize(LzssWorstCase(size));
        uint32_t n = LzssEncode(size, f.data.data(), packed.data());
        if (n == 0) {
            w->error = "packing failed: " + f.name;
            return -1;
        }
        packed.resize(n);
        // Eight bytes that pack to nine stay stored under kSmaller, while kLzss keeps the nine.
        method = (f.pack == Le7Pack::kLzss || n < size) ? 1 : 0;
    } else if (f.pack == Le7Pack::kLzss) {
        method = 1;  // an empty stream unpacks to the empty entry
    }
    const std::vector<uint8_t>& body = method == 1 ? packed : f.data;
    // Counts the plain directory size, not the packed one: with a 29-byte directory, the first
    // entry gets 16 + 29 = 45.
    const uint64_t offset = kHeader + w->dirSize + w->data.size();
    if (offset + body.size() > UINT32_MAX) {
        w->error = "archive larger than 4 GiB";
        return -1;
    }
    size_t at = w->dir.size();
    w->dir.resize(at + kFileRecord, 0);
    w->dir[at] = uint8_t(f.name.size());
    w->dir[at + 1] = method;
    PutU32(&w->dir, at + 4, size);
    PutU32(&w->dir, at + 8, method == 1 ? uint32_t(packed.size()) : size);
    PutU32(&w->dir, at + 12, uint32_t(offset));
    w->dir.insert(w->dir.end(), f.name.begin(), f.name.end());
    w->data.insert(w->data.end(), body.begin(), body.end());
    return 0;
}

int WriteTree(Writer* w, const Le7WriterDir& d) {
    uint64_t whole = 0;
    if (MeasureTree(d, &whole, &w->error) != 0) return -1;
    const uint64_t files = FilesBytes(d);
    // What remains is the subdirectories' share: a root with an empty name, one file "a" and one
    // empty directory "s" measures 42, and taking off 12 and 17 leaves 13.
    const uint64_t subdirs = whole - kDirRecord - d.name.size() - files;
    size_t at = w->dir.size();
    w->dir.resize(at + kDirRecord, 0);
    w->dir[at] = uint8_t(d.name.size());
    PutU32(&w->dir, at + 4, uint32_t(files));
    PutU32(&w->dir, at + 8, uint32_t(subdirs));
    w->dir.insert(w->dir.end(), d.name.begin(), d.name.end());
    // Files come before subdirectories so that the two byte counts above describe consecutive
    // ranges.
    for (const Le7WriterFile& f : d.files)
        if (WriteFile(w, f) != 0) return -1;
    for (const Le7WriterDir& sub : d.dirs)
        if (WriteTree(w, sub) != 0) return -1;
    return 0;
}

}  // namespace

int BuildLe7Archive(const Le7WriterDir& root, std::vector<uint8_t>* out, std::string* error) {
    Writer w;
    // The order matters: dirSize must be known before WriteTree computes offsets. The message is
    // still empty only when the size limit stopped the chain.
    if (MeasureTree(root, &w.dirSize, &w.error) != 0 || w.dirSize > UINT32_MAX || WriteTree(&w, root) != 0) {
        if (w.error.empty()) w.error = "directory larger than 4 GiB";
        if (error) *error = w.error;
        return -1;
    }
    std::vector<uint8_t> packedDir(LzssWorstCase(w.dir.size()));
    uint32_t packedSize = LzssEncode(uint32_t(w.dir.size()), w.dir.data(), packedDir.data());
    if (packedSize == 0) {
        if (error) *error = "packing the directory failed";
        return -1;
    }
    packedDir.resize(packedSize);
    for (uint8_t& b : packedDir) b = uint8_t(~b);
    // Checked again because a directory that packs badly can outgrow its plain size.
    if (kHeader + packedDir.size() + w.data.size() > UINT32_MAX) {
        if (error) *error = "archive larger than 4 GiB";
        return -1;
    }

    // Nothing before this touches *out, so a failure leaves the caller's buffer as it was.
    out->assign(kHeader, 0);
    (*out)[0] = 'L';
    (*out)[1] = 'E';
    (*out)[2] = '-';
    (*out)[3] = '7';
    PutU32(out, 4, packedSize);
    PutU32(out, 8, uint32_t(w.dir.size()));
    out->insert(out->end(), packedDir.begin(), packedDir.end());
    out->insert(out->end(), w.data.begin(), w.data.end());
    return 0;
}
