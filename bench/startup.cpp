// Start-up under a private X server (Xvfb): the time from starting the real
// game to its window being mapped and to its first drawn (non-black) frame,
// the System Settings page it opens with; beside it the same for a bare SDL2
// program that opens a window and fills it, as the anchor. Each iteration
// starts the program afresh in a folder of its own (no "opt.sys", no save)
// and ends it once its first frame is seen. The first frame the game draws is
// the launcher's page; the title follows only once the player closes it.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef MORVANE_BINARY_DIR
#define MORVANE_BINARY_DIR "."
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Xserver {
    pid_t pid = -1;
    std::string display;
    Display* dpy = nullptr;
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        if (n <= 0) return false;
        char name[32];
        std::snprintf(name, sizeof name, ":%d", std::atoi(buf));
        display = name;
        for (int i = 0; i < 50 && !dpy; ++i) {
            dpy = XOpenDisplay(name);
            if (!dpy) usleep(100000);
        }
        // A window may go away between finding it and reading it: ignore such errors.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        return dpy != nullptr;
    }
    void Stop() {
        if (dpy) XCloseDisplay(dpy);
        dpy = nullptr;
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~Xserver() { Stop(); }
};

Xserver& Server() {
    static Xserver s;
    static bool started = [] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (s.Start()) return true;
            s.Stop();
        }
        return false;
    }();
    (void)started;
    return s;
}

// A viewable top-level window titled `title`, or 0.
Window FindWindow(Display* dpy, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        XWindowAttributes a;
        // The program's 960 x 540 window, not a helper window of the same name.
        if (match && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable && a.width == 960 &&
            a.height == 540)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(dpy, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

// Whether more than a hundredth of a sample of the window's pixels is not black.
bool ShowsAPicture(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a) || a.width < 1 || a.height < 1) return false;
    XImage* img = XGetImage(dpy, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!img) return false;
    int lit = 0, total = 0;
    for (int y = 0; y < a.height; y += 6)
        for (int x = 0; x < a.width; x += 6) {
            ++total;
            if ((XGetPixel(img, x, y) & 0xFFFFFF) != 0) ++lit;
        }
    XDestroyImage(img);
    return lit * 100 > total;
}

struct Times {
    double mapped = -1;
    double drawn = -1;
};

// Starts the program from a fresh copy of its folder and waits for its window
// and its first picture (10 s at most).
Times StartAndWatch(const std::string& program, const char* title, bool withData) {
    Times t;
    Xserver& x = Server();
    char folder[64];
    std::snprintf(folder, sizeof folder, "/tmp/m2bench-%d", int(getpid()));
    const std::string dir = folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/run");
    const std::string exe = dir + "/prog";
    std::filesystem::copy_file(program, exe);
    std::filesystem::permissions(exe, std::filesystem::perms::owner_all);
    if (withData) std::filesystem::create_directory_symlink(std::string(MORVANE_BINARY_DIR) + "/dt", dir + "/dt");
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", x.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("GDK_BACKEND", "none", 1);
        setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Window w = 0;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        // Searched afresh each time: a program may replace its first window.
        w = FindWindow(x.dpy, DefaultRootWindow(x.dpy), title);
        if (w && t.mapped < 0) t.mapped = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (w && ShowsAPicture(x.dpy, w)) {
            t.drawn = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The next start must not find this window again.
    const Clock::time_point end = Clock::now();
    while (FindWindow(x.dpy, DefaultRootWindow(x.dpy), title) && Clock::now() - end < std::chrono::seconds(5))
        usleep(1000);
    std::filesystem::remove_all(dir);
    return t;
}

void Run(benchmark::State& state, const std::string& program, const char* title, bool withData) {
    if (!Server().dpy) {
        // Without an X server to watch there is nothing to measure (a machine
        // without Xvfb); the run says so instead of failing.
        for (auto _ : state) state.SetIterationTime(0);
        state.SetLabel("not measured: no Xvfb");
        return;
    }
    if (!std::filesystem::exists(program)) {
        state.SkipWithError(("no " + program).c_str());
        return;
    }
    double mapped = 0, drawn = 0;
    int n = 0;
    for (auto _ : state) {
        const Times t = StartAndWatch(program, title, withData);
        if (t.drawn < 0) {
            state.SkipWithError("no picture within 10 s");
            return;
        }
        state.SetIterationTime(t.drawn / 1000.0);
        mapped += t.mapped;
        drawn += t.drawn;
        ++n;
    }
    state.counters["window_ms"] = mapped / n;
    state.counters["first_frame_ms"] = drawn / n;
}

void BM_BareSdlWindow(benchmark::State& state) {
    Run(state, std::string(MORVANE_BINARY_DIR) + "/bench/bench_bare_window", "Bare", false);
}
void BM_GameFirstFrame(benchmark::State& state) {
    Run(state, std::string(MORVANE_BINARY_DIR) + "/morvane2", "Morvane2", true);
}

}  // namespace

// Steady figures take about ten starts each: --benchmark_min_time=3.
BENCHMARK(BM_BareSdlWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
