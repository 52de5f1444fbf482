// The pointer sheet (curs.v12), the message-box sheet (mes_box.v12) and the
// Kestrel programs' sprite sheet (KES.v12).
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

// Draws the interface pictures in code and packs them into three sheets, one builder for each. A
// builder adds its images to a single group in a fixed order, which sets the cell numbers, and
// stores the sheet only after the packing succeeds. The Kestrel sheet also gathers pictures made
// elsewhere, namely characters, dungeon tiles, traps and effects, and fits them into 32 x 32
// cells. It therefore needs the character images to be in the context before it runs, and it
// relies on the order of those other picture lists.
const Color kInk = Rgb(16, 12, 20);
const Color kGold = Hex(0xf0c850), kGoldDark = Hex(0x8a6418);

// An arrow pointer whose tip is at (tx, ty), pointing up and to the left.
Image Pointer(int w, int h, int tx, int ty, Color body, Color edge) {
    Image img(w, h);
    const float x = float(tx), y = float(ty), k = 1.35f;
    // Turns shape units measured from the tip into pixels, 1.35 to the unit: with the tip at (25,
    // 75), at(20, 19) is (52, 100.65).
    auto at = [&](float px, float py) { return Pt{x + px * k, y + py * k}; };
    FillPoly(img, {at(0, 0), at(20, 19), at(12, 20), at(18, 31), at(13, 33), at(8, 22), at(1, 28)}, edge);
    // Drawn slightly inside the first polygon, so that a rim of the edge colour stays visible
    // around the body.
    FillPoly(img, {at(2, 4), at(16, 18), at(9, 19), at(15, 30), at(14, 31), at(8, 19.5f), at(3, 24)}, body);
    Line(img, x + 3 * k, y + 6 * k, x + 3 * k, y + 14 * k, 1.5f, Lighter(body, 0.6f));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

// A gauntlet pointing up with its fingertip at (tx, ty).
Image Hand(int w, int h, int tx, int ty) {
    Image img(w, h);
    const float x = float(tx), y = float(ty);
    const Color skin = Hex(0xf0f0f8), shade = Hex(0xb0b0c8);
    FillRoundRect(img, x - 3, y, 7, 18, 3, skin);                  // the finger
    // The fist starts 12 rows below the fingertip while the finger is 18 long, so the two overlap
    // and join without a gap.
    FillRoundRect(img, x - 4, y + 12, 20, 16, 5, skin);            // the fist
    FillRoundRect(img, x + 4, y + 10, 5, 8, 2, shade);
    FillRoundRect(img, x + 9, y + 12, 5, 8, 2, shade);
    FillRoundRect(img, x - 2, y + 26, 16, 6, 2, Hex(0x6040a0));    // the cuff
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image Ripple() {
    Image img(60, 60);
    Ring(img, 30, 30, 24, 4, Hex(0xfff0a0), false);
    Ring(img, 30, 30, 15, 2, Hex(0xffffff), false);
    HardenAlpha(img);
    return img;
}

Image FocusArrow() {
    Image img(18, 16);
    // The fourth point, (5, 8), lies inside the back edge and gives the arrow its notch.
    FillPoly(img, {{1, 2}, {16, 8}, {1, 14}, {5, 8}}, Hex(0xffe040));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

// Fills cells that have no picture of their own, so that the cells after them keep their numbers.
Image SpareMark(Color c) {
    Image img(12, 12);
    FillRoundRect(img, 1, 1, 10, 10, 3, c);
    return img;
}

// The corner ornament; `corner` 0 top left, 1 top right, 2 bottom left, 3 bottom right.
Image Corner(int corner) {
    Image img(16, 15);
    FillPoly(img, {{0, 0}, {15, 0}, {15, 3}, {3, 3}, {3, 14}, {0, 14}}, kGold);
    FillCircle(img, 6, 6, 2.6f, Hex(0xff4060));
    img.Set(5, 5, Hex(0xffc0c8));
    FillRect(img, 9, 1, 5, 1, Hex(0xfff0b0));
    FillRect(img, 1, 8, 1, 5, Hex(0xfff0b0));
    HardenAlpha(img);
    Outline(img, kGoldDark);
    Image out = img;
    // The top left corner is the only one drawn. Bit 0 mirrors it sideways and bit 1 turns it
    // upside down, so corner 3 gets both.
    if (corner & 1) out = MirrorX(out);
    if (corner & 2) {
        Image f(out.w, out.h);
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) f.Set(x, out.h - 1 - y, out.Get(x, y));
        out = f;
    }
    return out;
}

Image BannerOrnament() {
    Image img(73, 10);
    FillRect(img, 0, 4, 73, 2, kGoldDark);
    // The diamond is centred on column 36, the middle of 73, and the two discs lie 24 columns to
    // either side of it.
    FillPoly(img, {{36, 0}, {42, 5}, {36, 10}, {30, 5}}, kGold);
    FillPoly(img, {{36, 2}, {39, 5}, {36, 8}, {33, 5}}, Hex(0xff5060));
    FillCircle(img, 12, 5, 2, kGold);
    FillCircle(img, 60, 5, 2, kGold);
    HardenAlpha(img);
    return img;
}

// The hover glow: soft diagonal stripes on every other pixel. The buttons
// blend it over their labels at up to about half strength; with the other
// pixels left clear and the stripes close in tone, a hovered label keeps most
// of its contrast.
Image GlowTile() {
    Image img(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if ((x + y) % 2) continue;
            // The stripes repeat every 16 steps of x + y, and 32 is a multiple of that, so copies
            // laid side by side join without a seam. The tone climbs from 0 at d = 0 to 1 at d = 8
            // and falls again, with d = 12 giving 0.5.
            const int d = (x + y) % 16;
            const float k = d < 8 ? d / 8.0f : (16 - d) / 8.0f;
            img.Set(x, y, Mix(Hex(0x6c5424), Hex(0x947a40), k));
        }
    return img;
}

// The notice panel's fill and its edge are as tall as the panel (84), so
// that their top-to-bottom gradients run once over it instead of restarting
// in bands; across, the fill's grain has no seam.
constexpr int kNoticeHeight = 84;

Image NoticeTile() {
    Image img(32, kNoticeHeight);
    for (int y = 0; y < kNoticeHeight; ++y)
        for (int x = 0; x < 32; ++x) {
            // Dividing by the height less one makes the last row, 83, land exactly on the second
            // colour.
            Color c = Mix(Hex(0x2e1c4e), Hex(0x1a1030), float(y) / (kNoticeHeight - 1));
            c = Scale(c, 0.94f + 0.12f * Hash2(x, y, 71));
            img.Set(x, y, c);
        }
    return img;
}

Image NoticeEdge() {
    Image img(8, kNoticeHeight);
    GradientRect(img, 0, 0, 8, kNoticeHeight, Hex(0xfff0b0), Hex(0xb08020));
    // The dark border columns go over the gradient, so they must follow it.
    FillRect(img, 0, 0, 1, kNoticeHeight, Hex(0x6a4a10));
    FillRect(img, 7, 0, 1, kNoticeHeight, Hex(0x6a4a10));
    return img;
}

bool BuildPointerSheet(DataContext& ctx, std::string* error) {
    SheetAssembler sa;
    const int g = sa.NewGroup();
    // The first two pointers share their size and tip and differ just in colour, so one can stand
    // in for the other without the tip moving.
    sa.Add(g, Pointer(64, 112, 25, 75, Hex(0xf0e0ff), Hex(0x8050c0)));
    sa.Add(g, Pointer(64, 112, 25, 75, Hex(0xffe0a0), Hex(0xc05020)));
    sa.Add(g, Hand(60, 64, 33, 25));
    sa.Add(g, Ripple());
    // These take cells 4 to 11, which puts the focus arrow at 12 and the large pointer at 13.
    const Color spares[8] = {Hex(0x604080), Hex(0x506080), Hex(0x408060), Hex(0x806040),
                             Hex(0x804060), Hex(0x406080), Hex(0x608040), Hex(0x804040)};
    for (const Color& c : spares) sa.Add(g, SpareMark(c));
    sa.Add(g, FocusArrow());
    sa.Add(g, Pointer(100, 100, 65, 52, Hex(0xfff8d0), Hex(0xb08020)));
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    ctx.Put("DATAF\\curs.v12", std::move(bytes));
    return true;
}

bool BuildMessageBoxSheet(DataContext& ctx, std::string* error) {
    SheetAssembler sa;
    const int g = sa.NewGroup();
    // Cells 0 to 5 are fillers; the glow is 6, the corners 7 to 10, the banner 11, and the notice
    // tile and edge 14 and 15.
    for (int i = 0; i < 6; ++i) sa.Add(g, SpareMark(Hex(0x5a4a70)));
    sa.Add(g, GlowTile());
    for (int c = 0; c < 4; ++c) sa.Add(g, Corner(c));
    sa.Add(g, BannerOrnament());
    sa.Add(g, SpareMark(Hex(0x5a4a70)));
    sa.Add(g, SpareMark(Hex(0x5a4a70)));
    sa.Add(g, NoticeTile());
    sa.Add(g, NoticeEdge());
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    ctx.Put("DATAF\\mes_box.v12", std::move(bytes));
    return true;
}

// --- the Kestrel sheet ---------------------------------------------------------

Image Box32() { return Image(32, 32); }

// Trims the empty border, shrinks what is left if it is too large, and centres it. Small pictures
// are never enlarged, and a picture with nothing opaque gives an empty box.
Image Fit32(const Image& src) {
    int x0, y0, x1, y1;
    if (!OpaqueBounds(src, &x0, &y0, &x1, &y1)) return Box32();
    // The bounds include their last column and row, hence the + 1.
    Image c = Crop(src, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    if (c.w > 32 || c.h > 32) {
        // One factor for both sides keeps the proportions: 40 x 20 gives 0.8 and becomes 32 x 16,
        // placed at (0, 8). The floor of 1 keeps a very thin picture from shrinking to no width or
        // height.
        const float s = std::min(32.0f / c.w, 32.0f / c.h);
        c = Resample(c, std::max(1, int(c.w * s)), std::max(1, int(c.h * s)));
        HardenAlpha(c);
    }
    Image out = Box32();
    Blit(out, c, (32 - c.w) / 2, (32 - c.h) / 2);
    return out;
}

Image Gem(Color c) {
    Image img = Box32();
    FillPoly(img, {{16, 4}, {28, 14}, {16, 28}, {4, 14}}, c);
    FillPoly(img, {{16, 4}, {22, 14}, {16, 28}, {10, 14}}, Lighter(c, 0.3f));
    FillPoly(img, {{10, 8}, {16, 4}, {14, 12}}, Rgb(255, 255, 255));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image Ball(Color c) {
    Image img = Box32();
    FillCircle(img, 16, 16, 12, Darker(c, 0.3f));
    // Each circle sits further up and left than the one before, which leaves the dark one showing
    // as shade at the lower right.
    FillCircle(img, 14, 14, 10, c);
    FillCircle(img, 11, 10, 3, Lighter(c, 0.6f));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image StarShape(Color c) {
    Image img = Box32();
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        // Even points lie on the outer radius and odd ones on the inner, starting straight up at
        // (16, 3). The centre is at row 17 because the lower points reach down only to about row
        // 28, which balances the star in its box.
        const float r = i % 2 ? 6.0f : 14.0f, a = i * 3.14159f / 5 - 3.14159f / 2;
        pts.push_back({16 + std::cos(a) * r, 17 + std::sin(a) * r});
    }
    FillPoly(img, pts, c);
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image Coin(Color c) {
    Image img = Box32();
    FillEllipse(img, 16, 16, 10, 12, Darker(c, 0.35f));
    FillEllipse(img, 16, 16, 8, 10, c);
    FillRect(img, 15, 10, 2, 12, Darker(c, 0.3f));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image BlockShape(Color c) {
    Image img = Box32();
    FillRect(img, 2, 2, 28, 28, Darker(c, 0.35f));
    // Two pixels smaller than the dark square, which stays visible as a shadow on the right and
    // bottom.
    FillRect(img, 2, 2, 26, 26, c);
    FillRect(img, 4, 4, 22, 3, Lighter(c, 0.35f));
    HardenAlpha(img);
    return img;
}

Image ArrowShape(int dir, Color c) {
    Image img = Box32();
    // The arrow pointing up, turned by quarter turns.
    std::vector<Pt> rot;
    for (const Pt& q : std::vector<Pt>{{16, 2}, {29, 16}, {21, 16}, {21, 30}, {11, 30}, {11, 16}, {3, 16}}) {
        float x = q.x - 16, y = q.y - 16;
        // Each pass turns the point a quarter clockwise about (16, 16): the tip (16, 2) moves to
        // (30, 16), so dir 1 points right, 2 down and 3 left.
        for (int k = 0; k < dir; ++k) {
            const float t = x;
            x = -y;
            y = t;
        }
        rot.push_back({x + 16, y + 16});
    }
    FillPoly(img, rot, c);
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

bool BuildKestrelSheet(DataContext& ctx, std::string* error) {
    SheetAssembler sa;
    const int g = sa.NewGroup();
    std::vector<Image> cells;
    // 0-15: colour blocks.
    const uint32_t colours[16] = {0x000000, 0xffffff, 0xff0000, 0x00c000, 0x0040ff, 0xffff00, 0xff00ff, 0x00ffff,
                                  0x808080, 0xc0c0c0, 0x800000, 0x008000, 0x000080, 0xff8000, 0x8000ff, 0x804000};
    for (uint32_t c : colours) {
        Image img(16, 16);
        FillRect(img, 0, 0, 16, 16, Hex(c));
        cells.push_back(img);
    }
    // 16-63: characters facing down: every kind standing, then step frames.
    for (int k = 1; k <= 29; ++k) cells.push_back(Fit32(ctx.chrImages[size_t(12 * (k - 1) + 7)]));
    // The 29 standing figures end at cell 44, which leaves room for the step frames of the first
    // 19 kinds.
    for (int k = 1; cells.size() < 64; ++k) cells.push_back(Fit32(ctx.chrImages[size_t(12 * (k - 1) + 6)]));
    // 64-95: tiles and traps.
    for (const Image& t : DungeonTileImages(ctx)) cells.push_back(Fit32(t));
    const std::vector<Image> traps = TrapImages();
    // Numbers into the list from TrapImages, to be revised whenever its order changes: 33, for
    // example, is the plain push wall facing down at frame 1.
    const int trapCells[17] = {12, 13, 21, 33, 49, 56, 57, 58, 59, 61, 79, 80, 81, 83, 85, 86, 88};
    for (int i = 0; cells.size() < 96 && i < 17; ++i) cells.push_back(Fit32(Crop(traps[size_t(trapCells[i])], 8, 4, 32, 40)));
    while (cells.size() < 96) cells.push_back(Box32());
    // 96-127: things to play with.
    const Color tones[8] = {Hex(0xff4040), Hex(0x40d040), Hex(0x4080ff), Hex(0xffd040),
                            Hex(0xff60ff), Hex(0x40e0e0), Hex(0xff9020), Hex(0xf0f0f0)};
    for (const Color& c : tones) cells.push_back(Ball(c));
    // Steps of 3 through the eight tones pick 0, 3, 6 and 1, so the four stars all differ.
    for (int i = 0; i < 4; ++i) cells.push_back(StarShape(tones[(i * 3) % 8]));
    for (int i = 0; i < 4; ++i) cells.push_back(Gem(tones[(i * 2 + 1) % 8]));
    cells.push_back(Coin(Hex(0xf0c040)));
    cells.push_back(Coin(Hex(0xd0d8e0)));
    {
        Image h(32, 32);
        FillCircle(h, 11, 12, 7, Hex(0xff4070));
        FillCircle(h, 21, 12, 7, Hex(0xff4070));
        FillPoly(h, {{4, 14}, {28, 14}, {16, 28}}, Hex(0xff4070));
        HardenAlpha(h);
        Outline(h, kInk);
        cells.push_back(h);
        // The same heart fills cells 114 and 115, so that the arrows start at 116 and the blocks
        // end at 127.
        cells.push_back(h);
    }
    for (int d = 0; d < 4; ++d) cells.push_back(ArrowShape(d, Hex(0xffe040)));
    for (int i = 0; i < 8; ++i) cells.push_back(BlockShape(tones[i]));
    // 128-159: effect frames.
    const std::vector<Image> fx = EffectImages();
    const int fxCells[32] = {232, 234, 236, 238, 240, 242, 268, 270, 272, 274, 276, 278, 304, 306, 308, 310,
                             352, 354, 356, 358, 362, 364, 366, 368, 456, 458, 460, 462, 24, 26, 28, 30};
    for (int c : fxCells) {
        // Takes a 64 x 64 window of the effect cell and halves it. The highest number above is
        // 462, so the effect list must hold at least 463 images.
        Image e = Crop(fx[size_t(c)], 32, 34, 64, 64);
        e = Resample(e, 32, 32);
        HardenAlpha(e, 96);
        cells.push_back(e);
    }
    for (const Image& c : cells) sa.Add(g, c);
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    // 16 colours, 48 characters, 32 tiles and traps, 32 shapes and 32 effects make 160. A change
    // that shifts the total stops here, before the sheet is stored.
    if (sa.Count() != 160) {
        *error = "the Kestrel sheet has " + std::to_string(sa.Count()) + " cells, not 160";
        return false;
    }
    ctx.Put("DATAF\\KES.v12", std::move(bytes));
    return true;
}

}  // namespace

bool BuildInterfaceSheets(DataContext& ctx, std::string* error) {
    // Stops at the first sheet that fails, so the error belongs to that one; sheets built before
    // it stay in ctx.
    return BuildPointerSheet(ctx, error) && BuildMessageBoxSheet(ctx, error) && BuildKestrelSheet(ctx, error);
}
