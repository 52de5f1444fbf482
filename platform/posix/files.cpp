// Files and folders on POSIX.
#include "platform/platform.h"
#include "platform/posix/posix.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Gives the game its file calls on top of POSIX descriptors. Paths go through PosixSystemPath
// first, and a path that cannot be converted fails before the system is asked. An opened file is a
// heap object around one descriptor, owned by the caller until PlatFileClose frees it. Reads and
// writes repeat until the whole count is done, so callers need not handle partial transfers
// themselves. Listing a folder runs the other way, turning system names back into the game's
// encoding.
struct PlatFile {
    int fd = -1;
};

bool PosixSystemPath(const char* gamePath, std::string* out) {
    if (!gamePath) return false;
    size_t n = strlen(gamePath);
    // Three bytes for each input byte are enough: a one-byte half-width katakana takes three in
    // UTF-8. The extra byte is the terminator.
    std::vector<char> buf(n * 3 + 1);
    if (PlatCp932ToUtf8(gamePath, buf.data(), buf.size()) < 0) return false;
    out->assign(buf.data());
    // This must follow the conversion: the second byte of a Shift-JIS character can equal '\\',
    // while in UTF-8 that byte is only ever the character itself.
    std::replace(out->begin(), out->end(), '\\', '/');
    return true;
}

char PlatPathSeparator() { return '/'; }

PlatOpenResult PlatFileOpen(const char* path, PlatOpen mode, PlatFile** out) {
    *out = nullptr;
    std::string sys;
    if (!PosixSystemPath(path, &sys)) return PlatOpenResult::Failed;
    int fd;
    if (mode == PlatOpen::Read) {
        fd = open(sys.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            // Opening a folder for reading succeeds on POSIX, so anything but a regular file is
            // turned away here, as Missing.
            if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                close(fd);
                return PlatOpenResult::Missing;
            }
#ifdef POSIX_FADV_SEQUENTIAL
            posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
        }
    } else {
        fd = open(sys.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        // errno still comes from open here, because the calls made after a successful open never
        // lead to this branch. ENOTDIR means that a component in the middle of the path is not a
        // folder.
        if (errno == ENOENT || errno == ENOTDIR) return PlatOpenResult::Missing;
        if (errno == EBUSY || errno == ETXTBSY) return PlatOpenResult::Busy;
        return PlatOpenResult::Failed;
    }
    *out = new PlatFile{fd};
    return PlatOpenResult::Ok;
}

// The object is freed even when close reports an error, so f must not be used again after either
// result.
bool PlatFileClose(PlatFile* f) {
    if (!f) return false;
    bool ok = true;
    if (f->fd >= 0) ok = close(f->fd) == 0;
    delete f;
    return ok;
}

// A result below count means the end of the file was reached. After an error the result is -1 even
// if some bytes were already read and the file position has moved.
int64_t PlatFileRead(PlatFile* f, void* buffer, size_t count) {
    if (!f) return -1;
    size_t done = 0;
    char* p = static_cast<char*>(buffer);
    while (done < count) {
        ssize_t r = read(f->fd, p + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        done += size_t(r);
    }
    return int64_t(done);
}

// On -1 part of the data may already be in the file.
int64_t PlatFileWrite(PlatFile* f, const void* buffer, size_t count) {
    if (!f) return -1;
    size_t done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (done < count) {
        ssize_t r = write(f->fd, p + done, count - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += size_t(r);
    }
    return int64_t(done);
}

int64_t PlatFileSeek(PlatFile* f, int64_t position) {
    if (!f) return -1;
    off_t r = lseek(f->fd, off_t(position), SEEK_SET);
    return r < 0 ? -1 : int64_t(r);
}

int64_t PlatFileSize(PlatFile* f) {
    if (!f) return -1;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool PlatFileSync(PlatFile* f) { return f && fsync(f->fd) == 0; }

// An existing target is replaced in one step, but a rename across file systems fails.
bool PlatRenameFile(const char* from, const char* to) {
    std::string a, b;
    if (!PosixSystemPath(from, &a) || !PosixSystemPath(to, &b)) return false;
    return rename(a.c_str(), b.c_str()) == 0;
}

bool PlatDeleteFile(const char* path) {
    std::string a;
    if (!PosixSystemPath(path, &a)) return false;
    return unlink(a.c_str()) == 0;
}

// Only the last component is created. A folder that already exists also gives -1. Trailing
// separators are cut off, but a lone "/" stays.
int PlatMakeDirectory(const char* path) {
    std::string a;
    if (!PosixSystemPath(path, &a)) return -1;
    while (a.size() > 1 && a.back() == '/') a.pop_back();
    return mkdir(a.c_str(), 0755) == 0 ? 0 : -1;
}

// The names are collected, and the folder closed, before the first call of fn, so fn may create or
// delete files there without disturbing the listing. It gets bare names in byte order of their
// UTF-8 form and ends the listing by returning false.
void PlatListFiles(const char* folder, const char* suffix, bool (*fn)(const char*, void*), void* user) {
    std::string dir;
    if (!PosixSystemPath(folder, &dir)) return;
    if (dir.empty()) dir.push_back('.');
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    size_t sl = strlen(suffix);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // Case is ignored, so "A.DAT" matches ".dat"; an empty suffix matches every name.
        if (name.size() < sl || strcasecmp(name.c_str() + name.size() - sl, suffix) != 0) continue;
        std::string full = dir + "/" + name;
        struct stat st;
        if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        std::vector<char> sj(n.size() * 2 + 1);
        if (PlatUtf8ToCp932(n.c_str(), sj.data(), sj.size()) < 0) continue;  // not nameable in the game
        if (!fn(sj.data(), user)) break;
    }
}


size_t PlatMaxPath() { return PATH_MAX; }
