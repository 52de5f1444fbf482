// Disk space, program path, instance lock, calendar time and text conversion on POSIX.
#include "platform/platform.h"
#include "platform/posix/posix.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <climits>
#include <fcntl.h>
#include <iconv.h>
#include <string>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

uint64_t PosixFreeDiskBytes(const char* systemPath) {
    struct statvfs st;
    if (statvfs(systemPath, &st) != 0) return 0;
    // Free blocks of the file system, not what an unprivileged caller may use.
    return uint64_t(st.f_bfree) * uint64_t(st.f_frsize);
}

int PosixProgramPath(char* out, size_t size) {
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return -1;
    buf[n] = 0;
    return PlatUtf8ToCp932(buf, out, size);
}

static int gLockFd = -1;

int PosixInstanceLockAcquire(const char* name) {
    // The lock file lives in the user's runtime folder, so two users of one
    // machine do not block each other; flock is released by the kernel when
    // the process ends, however it ends.
    const char* dir = getenv("XDG_RUNTIME_DIR");
    std::string path = (dir && *dir) ? std::string(dir) : std::string("/tmp");
    path += "/";
    path += name;
    if (!dir || !*dir) {
        path += "-";
        path += std::to_string(getuid());
    }
    path += ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        close(fd);
        return e == EWOULDBLOCK ? 0 : -1;
    }
    gLockFd = fd;
    return 1;
}

void PosixInstanceLockRelease() {
    if (gLockFd >= 0) {
        flock(gLockFd, LOCK_UN);
        close(gLockFd);
        gLockFd = -1;
    }
}

int64_t PosixCalendarTime() { return int64_t(time(nullptr)); }

void PosixSplitTime(int64_t seconds, uint16_t millisecond, bool local, PlatDateTime* out) {
    time_t secs = time_t(seconds);
    tm t{};
    if (local)
        localtime_r(&secs, &t);
    else
        gmtime_r(&secs, &t);
    out->year = uint16_t(t.tm_year + 1900);
    out->month = uint16_t(t.tm_mon + 1);
    out->dayOfWeek = uint16_t(t.tm_wday);
    out->day = uint16_t(t.tm_mday);
    out->hour = uint16_t(t.tm_hour);
    out->minute = uint16_t(t.tm_min);
    out->second = uint16_t(t.tm_sec > 59 ? 59 : t.tm_sec);
    out->millisecond = millisecond;
}

static int Convert(const char* to, const char* from, const char* in, char* out, size_t size) {
    if (size == 0) return -1;
    out[0] = 0;
    if (!in) return -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return -1;
    char* src = const_cast<char*>(in);
    size_t srcLeft = strlen(in);
    char* dst = out;
    size_t dstLeft = size - 1;  // room for the terminator
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    bool ok = r != size_t(-1);
    if (ok) ok = iconv(cd, nullptr, nullptr, &dst, &dstLeft) != size_t(-1);
    iconv_close(cd);
    if (!ok) {
        out[0] = 0;
        return -1;
    }
    *dst = 0;
    return int(dst - out);
}

int PlatCp932ToUtf8(const char* in, char* out, size_t size) { return Convert("UTF-8", "CP932", in, out, size); }
int PlatUtf8ToCp932(const char* in, char* out, size_t size) { return Convert("CP932", "UTF-8", in, out, size); }
