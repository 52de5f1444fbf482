// System message boxes, through the toolkit module (platform/sdl/gtk), which
// is loaded the first time a box or a dialog is needed.
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/gtk/gtk_ui.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef MORVANE_GTK_MODULE_FALLBACK
#define MORVANE_GTK_MODULE_FALLBACK ""
#endif

namespace sdlb {

namespace {

const GtkUi* gUi = nullptr;
int gUiState = 0;  // 0 not tried, 1 running, -1 not available

// The module beside the program, else where the build made it (for the
// test programs, which live in a folder of their own).
void* OpenModule() {
    char exe[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", exe, PATH_MAX);
    if (n > 0) {
        exe[n] = 0;
        std::string path(exe);
        path = path.substr(0, path.rfind('/') + 1) + "libmorvane2_gtk.so";
        if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    }
    if (MORVANE_GTK_MODULE_FALLBACK[0]) return dlopen(MORVANE_GTK_MODULE_FALLBACK, RTLD_NOW | RTLD_LOCAL);
    return nullptr;
}

}  // namespace

const GtkUi* Toolkit() {
    if (gUiState == 0) {
        gUiState = -1;
        if (void* h = OpenModule()) {
            using Entry = const GtkUi* (*)();
            auto entry = reinterpret_cast<Entry>(dlsym(h, MORVANE_GTK_UI_ENTRY));
            const GtkUi* ui = entry ? entry() : nullptr;
            if (ui && ui->version == kGtkUiVersion && ui->init()) {
                gUi = ui;
                gUiState = 1;
            }
            GuardDisplayLoss();  // the toolkit put its own handler in
        } else {
            std::fprintf(stderr, "Morvane2: the dialog module cannot be loaded: %s\n", dlerror());
        }
    }
    return gUi;
}

unsigned long OwnerWindow() {
    SDL_Window* w = Window();
    if (!w) return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

void TakeFocusBack() {
    SDL_Window* w = Window();
    if (!w) return;
    // Without a window manager nobody hands the keyboard back to the game.
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
}

std::string Utf8(const char* cp932) {
    if (!cp932) return std::string();
    std::vector<char> b(strlen(cp932) * 3 + 1);
    if (PlatCp932ToUtf8(cp932, b.data(), b.size()) >= 0) return b.data();
    // Not Shift-JIS after all: keep what is plain ASCII.
    std::string s;
    for (const char* p = cp932; *p; ++p) s += (uint8_t(*p) < 0x80) ? *p : '?';
    return s;
}

}  // namespace sdlb

int PlatMessageBox(const char* text, const char* caption, uint32_t type, bool owned) {
    const std::string body = sdlb::Utf8(text);
    const std::string title = sdlb::Utf8(caption);
    const GtkUi* ui = sdlb::Toolkit();
    if (!ui) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        const uint32_t kind = type & 0xF;
        return (kind == kPlatBoxYesNo || kind == kPlatBoxYesNoCancel) ? kPlatIdYes : kPlatIdOk;
    }
    const int answer = ui->messageBox(body.c_str(), title.c_str(), type, nullptr, owned ? sdlb::OwnerWindow() : 0);
    sdlb::TakeFocusBack();
    return answer;
}
