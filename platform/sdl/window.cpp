// The main window, its presentation and the display queries of the SDL backend.
//
// The game thinks in outer window rectangles: with a caption the window has a
// 3-pixel frame on each side and a caption of PlatCaptionHeight() + 6 pixels in
// all, so a 960 x 540 client area is asked for as 966 x (540 + caption + 6).
// SDL positions and sizes the client area, so every rectangle is converted
// here, the same way in both directions.
#include "platform/sdl/sdl_backend.h"

#include <cstring>
#include <vector>

namespace sdlb {
namespace {

constexpr int kCaptionHeight = 24;
constexpr int kFrame = 3;

struct WindowState {
    int video = 0;  // 0 not tried, 1 running, -1 no video device
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    uint32_t style = 0;
    bool enabled = true;
    bool minimized = false;
};

WindowState& W() {
    static WindowState s;
    return s;
}

// Offset of the client area inside the outer rectangle, and what the frame adds.
struct Frame {
    int left, top, extraW, extraH;
};

Frame FrameOf(uint32_t style) {
    if ((style & kPlatWindowCaption) && !(style & kPlatWindowFullscreen))
        return {kFrame, kCaptionHeight + kFrame, 2 * kFrame, kCaptionHeight + 2 * kFrame};
    return {0, 0, 0, 0};
}

SDL_Rect DisplayBounds() {
    SDL_Rect r{0, 0, 0, 0};
    int index = W().window ? SDL_GetWindowDisplayIndex(W().window) : 0;
    if (index < 0 || SDL_GetDisplayBounds(index, &r) != 0) {
        r = {0, 0, PlatScreenWidth(), PlatScreenHeight()};
    }
    return r;
}

// Places and sizes the client area for an outer rectangle under a style.
void ApplyOuterRect(int x, int y, int width, int height, uint32_t style) {
    Frame f = FrameOf(style);
    int cw = width - f.extraW, ch = height - f.extraH;
    if (cw < 1) cw = 1;
    if (ch < 1) ch = 1;
    SDL_SetWindowSize(W().window, cw, ch);
    SDL_SetWindowPosition(W().window, x + f.left, y + f.top);
}

void FreeTexture() {
    if (W().texture) SDL_DestroyTexture(W().texture);
    W().texture = nullptr;
    W().textureW = W().textureH = 0;
}

bool DesktopMode(SDL_DisplayMode* mode) {
    if (!EnsureVideo()) return false;
    return SDL_GetDesktopDisplayMode(0, mode) == 0;
}

int BitsPerPixelOf(uint32_t format) {
    // Four-byte formats count as 32 bits and 15-bit ones as 16, as a display
    // driver reports them; palette formats have no byte count and give their bits.
    int bytes = SDL_BYTESPERPIXEL(format);
    return bytes > 0 ? bytes * 8 : int(SDL_BITSPERPIXEL(format));
}

}  // namespace

bool EnsureVideo() {
    auto& s = W();
    if (s.video != 0) return s.video > 0;
    // The close button must reach the game as a close request, never end SDL's
    // event loop by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.video = -1;
        return false;
    }
    GuardDisplayLoss();
    // Without a joystick service the game simply sees no joysticks.
    AllowBackgroundJoystick();
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    s.video = 1;
    return true;
}

SDL_Window* Window() { return W().window; }
bool WindowEnabled() { return W().enabled; }
bool WindowMinimized() { return W().minimized; }
void SetWindowMinimized(bool minimized) { W().minimized = minimized; }

void ClientSize(int* width, int* height) {
    *width = *height = 0;
    if (!W().window) return;
    if (W().style & kPlatWindowFullscreen) {
        SDL_Rect b = DisplayBounds();
        *width = b.w;
        *height = b.h;
        return;
    }
    SDL_GetWindowSize(W().window, width, height);
}

void RenderDeviceReset() { FreeTexture(); }

}  // namespace sdlb

using sdlb::W;

int PlatScreenWidth() {
    SDL_DisplayMode m;
    return sdlb::DesktopMode(&m) ? m.w : 1920;
}

int PlatScreenHeight() {
    SDL_DisplayMode m;
    return sdlb::DesktopMode(&m) ? m.h : 1080;
}

int PlatDisplayBitsPerPixel() {
    SDL_DisplayMode m;
    return sdlb::DesktopMode(&m) ? sdlb::BitsPerPixelOf(m.format) : 32;
}

// SDL reports a window's borders only once it is mapped and the window
// manager has decorated it; the game needs the number before creating its
// window and converts rectangles with it both ways, so it is fixed.
int PlatCaptionHeight() { return sdlb::kCaptionHeight; }

bool PlatEnumDisplayMode(int index, int* width, int* height, int* bitsPerPixel) {
    if (index < 0 || !sdlb::EnsureVideo()) return false;
    if (index >= SDL_GetNumDisplayModes(0)) return false;
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, index, &m) != 0) return false;
    *width = m.w;
    *height = m.h;
    *bitsPerPixel = sdlb::BitsPerPixelOf(m.format);
    return true;
}

bool PlatCreateWindow(const char* title, int x, int y, int width, int height, uint32_t style) {
    if (W().window) PlatDestroyWindow();
    if (!sdlb::EnsureVideo()) return false;

    std::vector<char> utf8(strlen(title ? title : "") * 3 + 1);
    if (!title || PlatCp932ToUtf8(title, utf8.data(), utf8.size()) < 0) utf8[0] = 0;

    uint32_t flags = SDL_WINDOW_SHOWN;
    if (style & kPlatWindowFullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else if (!(style & kPlatWindowCaption)) flags |= SDL_WINDOW_BORDERLESS;
    if (style & kPlatWindowTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;

    sdlb::Frame f = sdlb::FrameOf(style);
    int cw = width - f.extraW, ch = height - f.extraH;
    if (cw < 1) cw = 1;
    if (ch < 1) ch = 1;
    SDL_Window* win = SDL_CreateWindow(utf8.data(), x + f.left, y + f.top, cw, ch, flags);
    if (!win) return false;
    SDL_Renderer* r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        SDL_DestroyWindow(win);
        return false;
    }
    auto& s = W();
    s.window = win;
    s.renderer = r;
    s.style = style;
    s.enabled = true;
    s.minimized = false;

    // A window that is shown is the active one at once, as the game expects
    // from the system; focus events that follow only confirm it. Without a
    // window manager (a bare X server) no focus event would ever come.
    sdlb::Enqueue({PlatMsg::ActivateApp, 1, 0, 0});
    sdlb::Enqueue({PlatMsg::Activate, 1, 0, 0});
    sdlb::Enqueue({PlatMsg::Paint, 0, 0, 0});
    return true;
}

void PlatDestroyWindow() {
    auto& s = W();
    if (!s.window) return;
    sdlb::FreeTexture();
    SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.window = nullptr;
    s.minimized = false;
    sdlb::ForgetPointer();
    sdlb::Enqueue({PlatMsg::Destroy, 0, 0, 0});
}

bool PlatHasWindow() { return W().window != nullptr; }

void PlatSetWindowRect(int x, int y, int width, int height) {
    if (!W().window) return;
    // In desktop full screen the window covers the display whatever is asked;
    // SDL keeps the windowed rectangle for when full screen ends.
    sdlb::ApplyOuterRect(x, y, width, height, W().style & ~uint32_t(kPlatWindowFullscreen));
}

void PlatSetWindowStyle(uint32_t style) {
    auto& s = W();
    if (!s.window) {
        s.style = style;
        return;
    }
    uint32_t old = s.style;
    if (old == style) return;
    int x, y, w, h;
    PlatGetWindowRect(&x, &y, &w, &h);
    SDL_SetWindowAlwaysOnTop(s.window, (style & kPlatWindowTopmost) ? SDL_TRUE : SDL_FALSE);
    bool fullOld = old & kPlatWindowFullscreen, fullNew = style & kPlatWindowFullscreen;
    if (fullNew) {
        SDL_SetWindowBordered(s.window, SDL_FALSE);
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        s.style = style;
        return;
    }
    if (fullOld) SDL_SetWindowFullscreen(s.window, 0);
    SDL_SetWindowBordered(s.window, (style & kPlatWindowCaption) ? SDL_TRUE : SDL_FALSE);
    s.style = style;
    // A changed frame keeps the outer rectangle; leaving full screen returns
    // to the windowed rectangle SDL kept (the game sizes the window next).
    if (!fullOld) sdlb::ApplyOuterRect(x, y, w, h, style);
}

void PlatGetWindowRect(int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    auto& s = W();
    if (!s.window) return;
    if (s.style & kPlatWindowFullscreen) {
        SDL_Rect b = sdlb::DisplayBounds();
        *x = b.x;
        *y = b.y;
        *width = b.w;
        *height = b.h;
        return;
    }
    sdlb::Frame f = sdlb::FrameOf(s.style);
    int cx, cy, cw, ch;
    SDL_GetWindowPosition(s.window, &cx, &cy);
    SDL_GetWindowSize(s.window, &cw, &ch);
    *x = cx - f.left;
    *y = cy - f.top;
    *width = cw + f.extraW;
    *height = ch + f.extraH;
}

void PlatGetClientSize(int* width, int* height) { sdlb::ClientSize(width, height); }

void PlatSetWindowEnabled(bool enabled) { W().enabled = enabled; }

void PlatRaiseWindow() {
    if (W().window) SDL_RaiseWindow(W().window);
}

void PlatInvalidateWindow() {
    if (W().window) sdlb::Enqueue({PlatMsg::Paint, 0, 0, 0});
}

void PlatPresent(const uint16_t* pixels, int srcWidth, int srcHeight, int pitchBytes, int dx, int dy, int dw,
                 int dh) {
    auto& s = W();
    if (!s.renderer || !pixels || srcWidth <= 0 || srcHeight <= 0) return;
    if (!s.texture || s.textureW != srcWidth || s.textureH != srcHeight) {
        sdlb::FreeTexture();
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING, srcWidth,
                                      srcHeight);
        if (!s.texture) return;
        SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
        s.textureW = srcWidth;
        s.textureH = srcHeight;
    }
    SDL_UpdateTexture(s.texture, nullptr, pixels, pitchBytes);
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_Rect dst{dx, dy, dw, dh};
    SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
    SDL_RenderPresent(s.renderer);
    // The picture is out: now the audio device may take its time.
    sdlb::OpenPendingAudio();
}
