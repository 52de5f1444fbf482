// Clocks, the program's place on disk, the instance guard and the web
// browser, for the SDL backend.
#include "platform/posix/posix.h"
#include "platform/sdl/sdl_backend.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

}  // namespace

uint64_t PlatTimeMs64() { return MonotonicMs(); }
uint32_t PlatTimeMs() { return uint32_t(MonotonicMs()); }
void PlatSleepMs(uint32_t ms) { SDL_Delay(ms); }
int64_t PlatCalendarTime() { return PosixCalendarTime(); }

void PlatLocalDateTime(PlatDateTime* out) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    PosixSplitTime(int64_t(ts.tv_sec), uint16_t(ts.tv_nsec / 1000000), true, out);
}

int PlatProgramPath(char* out, size_t size) { return PosixProgramPath(out, size); }

uint64_t PlatFreeDiskBytes() {
    char path[PATH_MAX * 2];
    std::string sys;
    if (PosixProgramPath(path, sizeof path) < 0 || !PosixSystemPath(path, &sys)) return PosixFreeDiskBytes(".");
    size_t slash = sys.rfind('/');
    sys = slash == std::string::npos ? std::string(".") : sys.substr(0, slash + 1);
    return PosixFreeDiskBytes(sys.c_str());
}

int PlatInstanceLockAcquire(const char* name) { return PosixInstanceLockAcquire(name); }
void PlatInstanceLockRelease() { PosixInstanceLockRelease(); }

void PlatOpenUrl(const char* url) {
    if (!url || !*url) return;
    // xdg-open runs in a grandchild that init adopts, so nothing is left to
    // reap; the child in between ends at once and is waited for here. No shell
    // ever sees the address.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDIN_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
            // Handles of the game (display connection, audio, files, the
            // instance lock) stay with the game.
            long closed = -1;
#ifdef SYS_close_range
            closed = syscall(SYS_close_range, 3u, ~0u, 0u);
#endif
            if (closed != 0)
                for (long fd = sysconf(_SC_OPEN_MAX) - 1; fd > STDERR_FILENO; --fd) close(int(fd));
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(0);
    }
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
