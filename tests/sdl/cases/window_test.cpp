// The main window's rectangles, styles, title and presented picture, and the
// display queries, on SDL's dummy display (1024 x 768, 32 bits).
#include "support.h"

namespace {

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

Rect OuterRect() {
    Rect r;
    PlatGetWindowRect(&r.x, &r.y, &r.w, &r.h);
    return r;
}
Rect ClientRect() {
    Rect r;
    SDL_GetWindowPosition(sdlb::Window(), &r.x, &r.y);
    PlatGetClientSize(&r.w, &r.h);
    return r;
}

const int kCap = 24;  // the caption height the backend reports

TEST(Display, QueriesReportTheDesktopMode) {
    EXPECT_EQ(PlatScreenWidth(), 1024);
    EXPECT_EQ(PlatScreenHeight(), 768);
    // A four-byte pixel format is a 32-bit display, as the game expects.
    EXPECT_EQ(PlatDisplayBitsPerPixel(), 32);
    EXPECT_EQ(PlatCaptionHeight(), kCap);
    int w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(PlatEnumDisplayMode(0, &w, &h, &bpp));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(bpp, 32);
    EXPECT_FALSE(PlatEnumDisplayMode(1, &w, &h, &bpp));
    EXPECT_FALSE(PlatEnumDisplayMode(-1, &w, &h, &bpp));
}

struct StyleCase {
    uint32_t style;
    Rect outer;
    Rect client;  // position and size of the client area
};

class CreateTest : public ::testing::TestWithParam<StyleCase> {
protected:
    void TearDown() override {
        PlatDestroyWindow();
        Drain();
    }
};

TEST_P(CreateTest, OuterRectangleAndClientAreaAgree) {
    const StyleCase& c = GetParam();
    ASSERT_TRUE(PlatCreateWindow("Morvane2", c.outer.x, c.outer.y, c.outer.w, c.outer.h, c.style));
    EXPECT_TRUE(PlatHasWindow());
    EXPECT_EQ(ClientRect(), c.client);
    // Reading the rectangle back gives what was asked for (full screen: the display).
    Rect want = (c.style & kPlatWindowFullscreen) ? c.client : c.outer;
    EXPECT_EQ(OuterRect(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, CreateTest,
    ::testing::Values(
        // The game's windowed rectangle: 3 pixels of frame each side, a caption of caption height + 6.
        StyleCase{kPlatWindowCaption, {29, 99, 966, 540 + kCap + 6}, {32, 99 + kCap + 3, 960, 540}},
        StyleCase{kPlatWindowCaption | kPlatWindowTopmost, {0, 0, 966, 570 + kCap}, {3, kCap + 3, 960, 564}},
        // A popup is all client.
        StyleCase{kPlatWindowTopmost, {32, 114, 960, 540}, {32, 114, 960, 540}},
        StyleCase{0, {0, 0, 960, 540}, {0, 0, 960, 540}},
        // Desktop full screen covers the display whatever was asked.
        StyleCase{kPlatWindowFullscreen | kPlatWindowTopmost, {10, 10, 966, 570}, {0, 0, 1024, 768}}));

TEST(Window, TitleIsShownInUtf8) {
    // "迷宮 Morvane2" in Shift-JIS.
    ASSERT_TRUE(PlatCreateWindow("\x96\xc0\x8b\x7b Morvane2", 0, 0, 966, 570, kPlatWindowCaption));
    EXPECT_STREQ(SDL_GetWindowTitle(sdlb::Window()), "\xe8\xbf\xb7\xe5\xae\xae Morvane2");
    PlatDestroyWindow();
    Drain();
}

TEST(Window, CreationActivatesAndDestructionIsReported) {
    ASSERT_TRUE(PlatCreateWindow("Morvane2", 0, 0, 966, 570, kPlatWindowCaption));
    std::vector<PlatEvent> ev = Drain();
    ASSERT_GE(ev.size(), 2u);
    EXPECT_EQ(ev[0], (PlatEvent{PlatMsg::ActivateApp, 1, 0, 0}));
    EXPECT_EQ(ev[1], (PlatEvent{PlatMsg::Activate, 1, 0, 0}));
    PlatDestroyWindow();
    EXPECT_FALSE(PlatHasWindow());
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::Destroy, 0, 0, 0}}));
    // Without a window nothing more is reported.
    PlatDestroyWindow();
    PlatInvalidateWindow();
    EXPECT_EQ(Drain(), std::vector<PlatEvent>{});
    int w = -1, h = -1;
    PlatGetClientSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(WindowTest, SetRectMovesAndSizesByTheOuterRectangle) {
    PlatSetWindowRect(200, 100, 1920 + 6, 1080 + kCap + 6);
    EXPECT_EQ(OuterRect(), (Rect{200, 100, 1920 + 6, 1080 + kCap + 6}));
    EXPECT_EQ(ClientRect(), (Rect{203, 100 + kCap + 3, 1920, 1080}));
}

TEST_F(WindowTest, ChangingTheFrameKeepsTheOuterRectangle) {
    Rect before = OuterRect();
    PlatSetWindowStyle(kPlatWindowTopmost);
    EXPECT_EQ(OuterRect(), before);
    EXPECT_EQ(ClientRect(), before);
    PlatSetWindowStyle(kPlatWindowCaption);
    EXPECT_EQ(OuterRect(), before);
    EXPECT_EQ(ClientRect(), (Rect{before.x + 3, before.y + kCap + 3, 960, 540}));
}

TEST_F(WindowTest, FullScreenAndBack) {
    PlatSetWindowStyle(kPlatWindowFullscreen | kPlatWindowTopmost);
    EXPECT_TRUE(SDL_GetWindowFlags(sdlb::Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w, h;
    PlatGetClientSize(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(OuterRect(), (Rect{0, 0, 1024, 768}));
    // The game leaves full screen by restoring the caption and placing the window.
    PlatSetWindowStyle(kPlatWindowCaption);
    PlatSetWindowRect(29, 99, 966, 540 + kCap + 6);
    EXPECT_FALSE(SDL_GetWindowFlags(sdlb::Window()) & SDL_WINDOW_FULLSCREEN);
    EXPECT_EQ(ClientRect(), (Rect{32, 99 + kCap + 3, 960, 540}));
    EXPECT_EQ(OuterRect(), (Rect{29, 99, 966, 540 + kCap + 6}));
}

TEST_F(WindowTest, NeitherResizableNorMaximized) {
    uint32_t f = SDL_GetWindowFlags(sdlb::Window());
    EXPECT_FALSE(f & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(f & SDL_WINDOW_MAXIMIZED);
    EXPECT_FALSE(f & SDL_WINDOW_BORDERLESS);
}

// The presented picture, read back from the window.
class PresentTest : public WindowTest {
protected:
    uint32_t Pixel(int x, int y) {
        SDL_Renderer* r = SDL_GetRenderer(sdlb::Window());
        SDL_Rect one{x, y, 1, 1};
        uint32_t p = 0xDEADBEEF;
        EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGB888, &p, 4), 0) << SDL_GetError();
        return p & 0xFFFFFF;
    }
};

TEST_F(PresentTest, PictureIsScaledNearestIntoItsRectangleOnBlack) {
    // 4 x 2 RGB555 pixels in rows of 6 (pitch 12 bytes): red, green, blue, white / white, blue, green, red.
    const uint16_t R = 0x7C00, G = 0x03E0, B = 0x001F, W = 0x7FFF;
    const uint16_t src[12] = {R, G, B, W, 0x1234, 0x1234, W, B, G, R, 0x1234, 0x1234};
    PlatPresent(src, 4, 2, 12, 10, 5, 8, 4);  // scale 2 at (10, 5)
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, black = 0;
    struct {
        int x, y;
        uint32_t want;
    } cases[] = {
        {10, 5, red},   {11, 6, red},    {12, 5, green}, {14, 6, blue},  {17, 6, white},
        {10, 7, white}, {11, 8, white},  {12, 7, blue},  {17, 8, red},   {15, 8, green},
        {9, 5, black},  {18, 5, black},  {10, 4, black}, {10, 9, black}, {0, 0, black},
        {959, 539, black},
    };
    for (auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.want) << "at " << c.x << ", " << c.y;

    // A picture of another size takes the place of the first; the old one is gone.
    const uint16_t one[1] = {G};
    PlatPresent(one, 1, 1, 2, 0, 0, 3, 3);
    EXPECT_EQ(Pixel(2, 2), green);
    EXPECT_EQ(Pixel(10, 5), black);
}

}  // namespace
