// The main sheet (main.v12): logo, splash, title overlay, banners, the
// head-up display pieces, grades, toolbar and class icons, panels of the
// dungeon selection, the build cursor and pick, the queen's outline frames,
// item-list pieces and achievement icons. data/manifest.txt lists every cell.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

constexpr float kPi = 3.14159265f;
const Color kGold = Hex(0xf0c850), kGoldDark = Hex(0x8a6418), kGoldLight = Hex(0xfff0b0);
const Color kInk = Rgb(16, 12, 20);

Image Canvas(int w, int h) { return Image(w, h); }

// The outline is 2 wide from two doublings on and 1 below that, so that it neither looks thin on
// large letters nor fills small ones. Silver follows the same rule.
Image Gold(const Unifont& f, const std::string& s, int doublings = 1, bool bold = true) {
    return TitleText(f, s, doublings, kGoldLight, Hex(0xd08a20), Hex(0x3a2006), doublings >= 2 ? 2 : 1, bold);
}
Image Silver(const Unifont& f, const std::string& s, int doublings = 1, bool bold = true) {
    return TitleText(f, s, doublings, Rgb(255, 255, 255), Hex(0x9ab0d0), Hex(0x101830), doublings >= 2 ? 2 : 1, bold);
}

// --- the big pictures --------------------------------------------------------

// A night sky with stars and a moon, as the background of the splash.
void NightSky(Image& img, Color top, Color bottom, uint32_t seed) {
    GradientRect(img, 0, 0, img.w, img.h, top, bottom);
    for (int i = 0; i < 260; ++i) {
        // Stars are kept to the upper 70 percent of the picture, where the mountains leave the sky
        // free.
        const int x = int(Hash2(i, 0, seed) * img.w), y = int(Hash2(i, 1, seed) * img.h * 0.7f);
        const float b = Hash2(i, 2, seed);
        img.Set(x, y, Mix(Rgb(120, 120, 160), Rgb(255, 255, 255), b));
        // The brightest 7 percent or so, about 18 of the 260, get four extra pixels and become
        // small crosses.
        if (b > 0.93f) {
            img.Set(x + 1, y, Rgb(200, 200, 230));
            img.Set(x - 1, y, Rgb(200, 200, 230));
            img.Set(x, y + 1, Rgb(200, 200, 230));
            img.Set(x, y - 1, Rgb(200, 200, 230));
        }
    }
}

// Mountains with a dungeon gate, in silhouette.
void Mountains(Image& img, int baseY, Color c, uint32_t seed, float height) {
    for (int x = 0; x < img.w; ++x) {
        // The ridge height comes from smooth noise over x alone, so neighbouring columns join into
        // one outline. The seed picks the shape, and height is how far a noise value of 1 rises
        // above baseY.
        const float n = Fbm(x * 0.006f, 0.5f, seed, 4);
        const int top = baseY - int(n * height);
        // Each column is filled to the lower edge and gets darker over the 300 rows below its own
        // ridge. The loop starts at row 0 if the ridge lies above the picture, while the shade is
        // still reckoned from the true top.
        for (int y = std::max(0, top); y < img.h; ++y) img.Set(x, y, Mix(c, Darker(c, 0.5f), float(y - top) / 300.0f));
    }
}

// The picture is painted from back to front: sky, moon, mountains, cliff, masonry, gate, torches
// and at last the texts. Each layer covers the one before, so the order of the steps matters.
Image Splash(const Unifont& f) {
    Image img = Canvas(960, 540);
    NightSky(img, Hex(0x0a0818), Hex(0x5a1c2c), 7);
    FillCircle(img, 892, 70, 34, Hex(0xf4e4d0), true);
    // The duller disc lies up and to the right of the bright one and leaves a bright crescent at
    // the lower left.
    FillCircle(img, 904, 64, 31, Hex(0xd8c0b0), true);
    Mountains(img, 400, Hex(0x2a1830), 11, 150);
    // The cliff with the labyrinth's gate, lit from inside, torches beside it.
    for (int x = 0; x < 960; ++x) {
        const float d = std::fabs(x - 480.0f) / 480;
        // The cliff is highest in the middle, at row 300, and falls with the square of the
        // distance by 180 rows at the edges: at x = 240, d is 0.5 and the drop is 45. The noise
        // roughens that curve.
        const int top = 300 + int(d * d * 180 + Fbm(x * 0.02f, 2.5f, 13, 3) * 30);
        for (int y = top; y < 540; ++y) img.Set(x, y, Scale(Hex(0x160e18), 0.8f + 0.4f * Hash2(x, y, 14)));
    }
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 5; ++k) {
            // Blocks of 34 x 24 on a grid of 36 x 26 leave joints of 2 pixels, and odd rows are
            // shifted by 18, half a block, as in brickwork.
            const float x = 392.0f + k * 36 + (row % 2) * 18, y = 302.0f + row * 26;
            FillRect(img, int(x), int(y), 34, 24, Scale(Hex(0x4a3a48), 0.8f + 0.3f * Hash2(k, row, 15)));
        }
    // Three arches inside one another, all ending at row 500, go from dark frame to orange to pale
    // yellow and so look like light from within.
    FillRoundRect(img, 430, 320, 100, 180, 46, Hex(0x1a0c10));
    FillRoundRect(img, 440, 332, 80, 168, 38, Hex(0xff8c30));
    FillRoundRect(img, 452, 348, 56, 152, 28, Hex(0xffd890));
    // Six slats cross the lit opening, at rows 490 up to 420, each a little lighter than the one
    // below.
    for (int k = 0; k < 6; ++k) FillRect(img, 440, 490 - k * 14, 80, 4, Mix(Hex(0x6a3a20), Hex(0xa05a28), k / 6.0f));
    // side takes the values -1 and 1, which mirrors the torches about the middle, at x = 396 and
    // 564.
    for (int side = -1; side <= 1; side += 2) {
        const float x = 480.0f + side * 84;
        FillRect(img, int(x) - 3, 390, 6, 30, Hex(0x3a2418));
        FillEllipse(img, x, 382, 7, 12, Hex(0xff8020), true);
        FillEllipse(img, x, 385, 4, 7, Hex(0xffe080), true);
    }
    // Doubling the finished text also doubles its outline, so the 2 given here shows as 4 pixels.
    Image title = Scale2x(TitleText(f, "MORVANE II", 2, Hex(0xfff0f0), Hex(0xc03040), Hex(0x200008), 2, true));
    PasteCentred(img, title, 480, 130);
    PasteCentred(img, Silver(f, "Dungeon Defence", 1), 480, 220);
    PasteCentred(img, Gold(f, "- Click to continue -", 0), 480, 522);
    return img;
}

// Drawn over the title pictures with a pulsing alpha: light from above and the prompt.
Image TitleOverlay(const Unifont& f) {
    // What is not drawn on stays clear, so the title picture underneath shows through there.
    Image img = Canvas(960, 540);
    Image prompt = Scale2x(Gold(f, "CLICK TO START", 1));
    PasteCentred(img, prompt, 480, 440);
    for (int side = -1; side <= 1; side += 2) {
        // The ornaments are placed from the measured width of the prompt, 20 pixels clear of it,
        // and follow by themselves if the text changes.
        const int x0 = 480 + side * (prompt.w / 2 + 20);
        // The line runs 90 pixels outwards and darkens on the way; the diamond is painted
        // afterwards to cover its inner end.
        for (int k = 0; k < 90; ++k) img.Set(x0 + side * k, 440, Mix(kGold, kGoldDark, k / 90.0f));
        FillPoly(img, {{float(x0), 434}, {float(x0 + side * 8), 440}, {float(x0), 446}, {float(x0 - side * 8), 440}}, kGold);
    }
    for (int i = 0; i < 46; ++i) {
        // The 46 glints are spread over x 120 to 840 and y 30 to 200, well above the prompt at
        // 440. Each is a cross of two thin bars whose arms are 2 to 6 pixels long.
        const float x = 120 + Hash2(i, 3, 5) * 720, y = 30 + Hash2(i, 4, 5) * 170;
        const float r = 1 + Hash2(i, 5, 5) * 2;
        FillRect(img, int(x - r * 2), int(y), int(r * 4) + 1, 1, Rgb(255, 250, 220));
        FillRect(img, int(x), int(y - r * 2), 1, int(r * 4) + 1, Rgb(255, 250, 220));
    }
    return img;
}

Image Logo(const Unifont& f) {
    Image img = Canvas(420, 150);
    // An emblem: a crowned Q.
    FillCircle(img, 70, 75, 56, kGoldDark, true);
    FillCircle(img, 70, 75, 50, Hex(0x2a1840), true);
    // The letter is a ring and a slanted stroke, painted over the two discs; the three spikes
    // above it stand 16 pixels apart around x = 70.
    Ring(img, 70, 75, 40, 9, kGold, true);
    Line(img, 92, 100, 114, 124, 10, kGold, true);
    for (int k = -1; k <= 1; ++k)
        FillPoly(img, {{70.0f + k * 16 - 7, 30}, {70.0f + k * 16 + 7, 30}, {70.0f + k * 16, 10}}, kGoldLight, true);
    Image name = TitleText(f, "Quenlow", 2, Rgb(255, 255, 255), Hex(0xb8a0e0), Hex(0x180c30), 2, true);
    Blit(img, name, 140, 44);
    Blit(img, TitleText(f, "GAME STUDIO", 0, Hex(0xd8c8f0), Hex(0x9080c0), Hex(0x100820), 1, false), 146, 112);
    return img;
}

Image GameOver(const Unifont& f) {
    Image img = Canvas(960, 150);
    for (int y = 0; y < 150; ++y) {
        // d is 0 in the middle row and 1 in the top row. Squaring it keeps the red band broad and
        // lets it darken quickly near the edges: half way out just a quarter of the change has
        // happened.
        const float d = std::fabs(y - 75) / 75.0f;
        const Color c = Mix(Hex(0x600810), Hex(0x100004), d * d);
        for (int x = 0; x < 960; ++x) img.Set(x, y, c);
    }
    FillRect(img, 0, 8, 960, 2, Hex(0xc03030));
    FillRect(img, 0, 140, 960, 2, Hex(0xc03030));
    // With two doublings in the text and one more here the letters are 8 times the font's size.
    Image t = Scale2x(TitleText(f, "GAME OVER", 2, Hex(0xffe0e0), Hex(0xe02030), Hex(0x200000), 2, true));
    PasteCentred(img, t, 480, 75);
    return img;
}

// --- result screen -----------------------------------------------------------

Image ResultLabels(const Unifont& f) {
    Image img = Canvas(250, 210);
    const char* labels[6] = {"Base score", "Slime children", "Time bonus", "Zombies left", "Ghost left", "Traps placed"};
    // The six rows start at 4, 32 and so on to 144, which leaves room for the rule at 172 and the
    // sum below it.
    for (int i = 0; i < 6; ++i) Blit(img, Silver(f, labels[i], 0, false), 4, 4 + 28 * i);
    FillRect(img, 0, 172, 250, 2, kGold);
    Blit(img, Gold(f, "SCORE", 1), 4, 180);
    return img;
}

// g picks the same position in the three tables and has to be 0 to 5, best grade first; a new
// grade needs an entry in each of them.
Image Grade(const Unifont& f, int g) {
    const char* texts[6] = {"SSS", "SS", "S", "A", "B", "C"};
    const Color tops[6] = {Hex(0xfffff0), Hex(0xfff0c0), Hex(0xffe8a0), Hex(0xe0f0ff), Hex(0xe0ffe0), Hex(0xf0e0e0)};
    const Color bottoms[6] = {Hex(0xffb020), Hex(0xf0a030), Hex(0xd09030), Hex(0x60a0f0), Hex(0x50c060), Hex(0xa08080)};
    Image t = TitleText(f, texts[g], 1, tops[g], bottoms[g], Hex(0x201008), 2, true);
    // The cell is 64 wide, or wider if the text with 2 pixels on either side needs it, and always
    // 30 high.
    Image img = Canvas(std::max(64, t.w + 4), 30);
    PasteCentred(img, t, img.w / 2, 15);
    // Just the top grade gets three white glints along its upper edge, at x = 6, 26 and 46.
    if (g == 0)
        for (int k = 0; k < 3; ++k) img.Set(6 + k * 20, 3, Rgb(255, 255, 255));
    return img;
}

// --- small head-up display pieces ---------------------------------------------

Image Heart(int size, Color c) {
    Image img = Canvas(size, size);
    // All measures are shares of size, so the heart fits any square: two discs for the lobes and a
    // triangle that starts a little below their centres.
    const float r = size * 0.27f;
    FillCircle(img, size * 0.3f, size * 0.35f, r, c);
    FillCircle(img, size * 0.7f, size * 0.35f, r, c);
    FillPoly(img, {{size * 0.05f, size * 0.42f}, {size * 0.95f, size * 0.42f}, {size * 0.5f, size * 0.95f}}, c);
    // The edges are not hardened here; the caller does that before adding the heart to the sheet.
    return img;
}

Image HpBar() {
    Image img = Canvas(124, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 124; ++x) {
            // Dividing by 8 and not 9 makes the last row reach the dark colour exactly. Row 1 is
            // then replaced by a light streak, and the red mixed in grows to almost 30 percent at
            // the right end.
            const float t = float(y) / 8;
            Color c = Mix(Hex(0xff8070), Hex(0xa01018), t);
            if (y == 1) c = Hex(0xffc0b0);
            img.Set(x, y, Mix(c, Hex(0xff3020), float(x) / 124 * 0.3f));
        }
    return img;
}

Image PlayButtonIcon(int kind) {  // 0 pause bars (running), 1 fast forward, 2 play (paused)
    Image img = Canvas(46, 44);
    const Color c = kind == 1 ? Hex(0xffd040) : kind == 2 ? Hex(0x60ff80) : Hex(0xffffff);
    if (kind == 0) {
        FillRoundRect(img, 12, 9, 8, 26, 2, c);
        FillRoundRect(img, 26, 9, 8, 26, 2, c);
    } else if (kind == 1) {
        FillPoly(img, {{8, 9}, {24, 22}, {8, 35}}, c);
        FillPoly(img, {{22, 9}, {38, 22}, {22, 35}}, c);
    } else {
        FillPoly(img, {{12, 6}, {38, 22}, {12, 38}}, c);
    }
    // The shape is hardened and then outlined, in that order, as for the other icons of this
    // sheet. The points stay clear of the canvas edge, which leaves room for the outline.
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

// Just two directions are drawn, up and right; the arrow pointing down on one of the medals is an
// upward one turned over by its caller.
Image ArrowIcon(int w, int h, Color c, bool up) {
    Image img = Canvas(w, h);
    const float cx = w / 2.0f;
    if (up) {
        // The head takes the upper half and the full width less a pixel on each side; the shaft is
        // 36 percent of the width, 0.18 to either side of the middle.
        FillPoly(img, {{cx, 1}, {float(w - 1), h * 0.5f}, {cx + w * 0.18f, h * 0.5f}, {cx + w * 0.18f, float(h - 1)},
                       {cx - w * 0.18f, float(h - 1)}, {cx - w * 0.18f, h * 0.5f}, {1, h * 0.5f}},
                 c);
    } else {  // pointing right
        const float cy = h / 2.0f;
        FillPoly(img, {{float(w - 1), cy}, {w * 0.5f, float(h - 1)}, {w * 0.5f, cy + h * 0.18f}, {1, cy + h * 0.18f},
                       {1, cy - h * 0.18f}, {w * 0.5f, cy - h * 0.18f}, {w * 0.5f, 1}},
                 c);
    }
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image ScrollStrip() {
    Image img = Canvas(864, 12);
    // Eighteen marks at a spacing of 48 fill the 864 pixels exactly, each in the middle of its 48,
    // so the strip can be shifted by 48 or laid end to end and still match.
    for (int k = 0; k < 18; ++k) {
        const float x = 24.0f + k * 48;
        FillPoly(img, {{x - 14, 1}, {x + 14, 1}, {x, 11}}, Hex(0xf0e080));
    }
    HardenAlpha(img);
    Outline(img, Hex(0x403010));
    return img;
}

Image AimDot() {
    Image img = Canvas(24, 24);
    // The dot sits at row 16 and not in the middle row 12, so the empty space above it belongs to
    // the cell.
    FillCircle(img, 12, 16, 4, Hex(0xe060ff), true);
    FillCircle(img, 12, 16, 2, Hex(0xffe0ff), true);
    HardenAlpha(img);
    return img;
}

// --- story scenes --------------------------------------------------------------

Image StoryPanel() {
    Image img = Canvas(682, 190);
    FillRoundRect(img, 0, 0, 682, 190, 12, Hex(0x0c0a18));
    FillRoundRect(img, 4, 4, 674, 182, 10, Hex(0x201838));
    FillRect(img, 20, 10, 642, 2, kGoldDark);
    return img;
}

Image StoryQueen(const DataContext& ctx) {
    // Drawn at (285, 187): the queen stands in the middle of the magic circle (x 480).
    Image img = Canvas(390, 200);
    // Cell 7 is the front frame of kind 1. Without enough character images a blank cell of the
    // same size is used, and just the circle of light appears.
    Image q = ctx.chrImages.size() > 7 ? ctx.chrImages[7] : Image(24, 32);
    Image big = Scale2x(Scale2x(q));
    // This is the third doubling, so a cell of 24 x 32 becomes 192 x 256.
    big = Scale2x(big);
    FillEllipse(img, 195, 104, 92, 94, Hex(0x2a0c38), true);
    FillEllipse(img, 195, 104, 74, 78, Hex(0x421650), true);
    // The enlarged figure is taller than the canvas: with a height of 256 it starts at row -20 and
    // ends 36 rows below the lower edge, so what lies there is not part of the picture.
    Blit(img, big, 195 - big.w / 2, 200 - big.h + 36);
    return img;
}

// The circle is drawn as flat ellipses, as if lying on the floor and seen from the front.
Image MagicCircle() {
    Image img = Canvas(472, 110);
    const float cx = 236, cy = 55;
    for (int k = 0; k < 3; ++k) {
        // The three rings have half axes of 230 x 52, 190 x 43 and 150 x 34.
        const float rx = 230 - k * 40, ry = 52 - k * 9;
        // A dot each half degree is close enough for the dots to join into a line: on the largest
        // ring they are at most about 2 pixels apart.
        for (int i = 0; i < 720; ++i) {
            const float a = i * kPi / 360;
            FillCircle(img, cx + std::cos(a) * rx, cy + std::sin(a) * ry, k == 0 ? 2.0f : 1.4f,
                       k == 1 ? Hex(0xff60c0) : Hex(0xc040ff));
        }
    }
    for (int i = 0; i < 6; ++i) {  // a hexagram
        // Joining each sixth of the circle with the one after next gives two interlocked
        // triangles. The half axes 150 and 34 equal those of the innermost ring, so the tips touch
        // it.
        const float a0 = i * kPi / 3, a1 = (i + 2) * kPi / 3;
        Line(img, cx + std::cos(a0) * 150, cy + std::sin(a0) * 34, cx + std::cos(a1) * 150, cy + std::sin(a1) * 34, 2,
             Hex(0xe080ff));
    }
    HardenAlpha(img);
    return img;
}

// --- field pieces ----------------------------------------------------------------

Image Shadow() {
    Image img = Canvas(24, 32);
    // The canvas has the size of a character cell, and the ellipse lies near its lower edge, at
    // row 29.
    FillEllipse(img, 12, 29, 9, 3, Rgb(0, 0, 0));
    return img;
}

Image Corpse(const DataContext& ctx) {
    Image img = Canvas(24, 32);
    // A zombie lying on its back: its front frame turned on its side, flattened.
    const Image& z = ctx.chrImages.size() > 19 ? ctx.chrImages[19] : img;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 24; ++x) {
            const Color c = z.Get(x, y);
            if (!c.a) continue;
            // Rows of the sprite become columns and columns become rows: the 32 rows shrink to x 2
            // to 21, and the columns from 4 on to y 22 to 30. Pixel (13, 16) goes to (12, 26).
            // Where several pixels share a target, the later one wins.
            const int nx = 2 + y * 20 / 32, ny = 22 + (x - 4) * 8 / 18;
            img.Set(nx, ny, Darker(c, 0.25f));
        }
    return img;
}

Image HumanCellFrame() {
    Image img = Canvas(50, 60);
    FillRoundRect(img, 0, 0, 50, 60, 4, Hex(0x8a7040));
    FillRoundRect(img, 2, 2, 46, 56, 3, Hex(0x1a1830));
    // The thin rule at row 44 divides the frame into a tall upper field and a low strip beneath
    // it.
    FillRect(img, 4, 44, 42, 1, Hex(0x4a4060));
    return img;
}

Image EntranceMarker() {
    Image img = Canvas(18, 44);
    FillRoundRect(img, 0, 0, 18, 44, 8, Hex(0x5a3a10));
    FillRoundRect(img, 2, 3, 14, 40, 6, Hex(0xffb030));
    FillRoundRect(img, 5, 8, 8, 34, 4, Hex(0xfff0a0));
    FillPoly(img, {{4, 30}, {14, 30}, {9, 38}}, Hex(0x8a4a10));
    return img;
}

// At 52 x 52 the frame is 2 pixels larger on each side than the 48 x 48 icons.
Image ToolHighlight() {
    Image img = Canvas(52, 52);
    FillRoundRect(img, 0, 0, 52, 52, 6, Hex(0xffe070));
    FillRoundRect(img, 3, 3, 46, 46, 4, Hex(0xfff8c0));
    FillRoundRect(img, 5, 5, 42, 42, 3, kClear);
    // Set writes the clear colour straight into the pixels, which makes the hole certain however a
    // fill treats a clear colour. What remains is a border 5 pixels wide.
    for (int y = 5; y < 47; ++y)
        for (int x = 5; x < 47; ++x) img.Set(x, y, kClear);
    return img;
}

Image IconBack(Color c) { return Plate(48, 48, c, Darker(c, 0.55f), 6, Darker(c, 0.35f)); }

// The art is centred on a plate of 48 x 48, so it should be no larger than that; the callers keep
// to 44 or less.
Image Icon(const Image& art, Color back) {
    Image img = IconBack(back);
    PasteCentred(img, art, 24, 24);
    return img;
}

Image LockedIcon() {
    Image art = Canvas(32, 32);
    // The ring comes first, so that the body of the lock covers its lower half and a bow is left.
    Ring(art, 16, 12, 7, 3, Hex(0xa0a8b0), false);
    FillRoundRect(art, 6, 12, 20, 16, 3, Hex(0xc0a040));
    FillRect(art, 15, 17, 2, 6, Hex(0x3a2a10));
    HardenAlpha(art);
    Outline(art, kInk);
    return Icon(art, Hex(0x2a2a34));
}

// The grip stays at (24, 30) for any angle, so a row of these pictures swings about one point.
// Angle 0 is upright and positive angles lean to the right.
Image PickaxeArt(float angle) {
    Image art = Canvas(48, 48);
    const float cx = 24, cy = 30;
    const float hx = cx + std::sin(angle) * 16, hy = cy - std::cos(angle) * 16;
    Line(art, cx, cy, hx, hy, 3, Hex(0x8a5a2a));
    // (px, py) is at right angles to the handle and carries the head 12 pixels to either side. At
    // angle 0 the handle ends at (24, 14) and the head spans x 12 to 36.
    const float px = std::cos(angle), py = std::sin(angle);
    FillPoly(art, {{hx - px * 12, hy - py * 12 + 2}, {hx, hy - 3}, {hx + px * 12, hy + py * 12 + 2}, {hx, hy + 2}},
             Hex(0xc8d0d8));
    HardenAlpha(art);
    Outline(art, kInk);
    return art;
}

// Symbols have no shadow and a thin dark outline, because they are pasted onto plates and medals
// that bring their own background.
Image Symbol(const Unifont& f, const std::string& s, Color top, Color bottom, int doublings = 1) {
    return TitleText(f, s, doublings, top, bottom, kInk, 1, true, false);
}

// --- dungeon selection --------------------------------------------------------

Image SelectPanel(const Unifont& f) {
    Image img = Plate(396, 352, Hex(0x1c1830), Hex(0x8a6a30), 10, Hex(0x100c1c));
    // Rows of the difficulty buttons at y 161, 192, 223 and the total at 257 (panel at y 60).
    const char* rows[3] = {"EASY", "NORMAL", "HARD"};
    for (int k = 0; k < 3; ++k) {
        // Rows are relative to the panel: 101, 132 and 163 plus its 60 give the 161, 192 and 223
        // named above, and the total at 197 gives 257. If the panel moves, these numbers have to
        // move with it.
        const int y = 101 + 31 * k;
        FillRoundRect(img, 37, float(y), 290, 29, 4, Hex(0x2e2848));
        FillRect(img, 39, y + 27, 286, 1, Hex(0x14101e));
        Blit(img, Silver(f, rows[k], 0), 80, y + 6);
    }
    FillRect(img, 37, 190, 290, 2, kGoldDark);
    Blit(img, Gold(f, "TOTAL", 0), 80, 197);
    Blit(img, TitleText(f, "BEST SCORE", 0, Hex(0xd0c0a0), Hex(0xa08860), kInk, 1, false, false), 220, 86);
    Blit(img, TitleText(f, "GRADE", 0, Hex(0xd0c0a0), Hex(0xa08860), kInk, 1, false, false), 330, 86);
    return img;
}

Image NamePlate(const Unifont& f) {
    Image img = Plate(396, 46, Hex(0x30284a), Hex(0xc09040), 8, Hex(0x1c1830));
    // 198 and 23 are half the plate's width and height, so they have to change along with its
    // size.
    PasteCentred(img, Gold(f, "DUNGEON SELECT", 1), 198, 23);
    return img;
}

Image SelectArrow() {
    Image img = Canvas(50, 50);
    FillPoly(img, {{8, 4}, {46, 25}, {8, 46}, {18, 25}}, Hex(0xffd040));
    FillPoly(img, {{12, 10}, {38, 25}, {12, 40}, {20, 25}}, Hex(0xfff0a0));
    HardenAlpha(img);
    Outline(img, kInk);
    return img;
}

Image RankingButton(const Unifont& f) {
    Image img = Plate(171, 32, Hex(0x2a4a8a), Hex(0x90b0e0), 6, Hex(0x18305a));
    PasteCentred(img, Silver(f, "WEB RANKING", 0), 86, 16);
    return img;
}

Image ClearedMark() {
    Image img = Canvas(30, 30);
    std::vector<Pt> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart and alternately 14 and 6 from the middle, make a star of
        // five points; subtracting a quarter turn puts the first one at the top.
        const float r = i % 2 ? 6.0f : 14.0f, a = i * kPi / 5 - kPi / 2;
        star.push_back({15 + std::cos(a) * r, 15 + std::sin(a) * r});
    }
    FillPoly(img, star, kGold, false);
    HardenAlpha(img);
    Outline(img, Hex(0x5a3a08));
    // The glint is set after the outline, so nothing paints over it.
    img.Set(13, 10, kGoldLight);
    return img;
}

// type has to be 0, 1 or 2. The shapes are chosen by comparison, but backs is indexed with it
// directly.
Image TypeIcon(int type) {
    Image art = Canvas(40, 40);
    if (type == 0) {
        FillPoly(art, {{4, 34}, {12, 12}, {20, 18}, {28, 6}, {36, 34}}, Hex(0x9a9080));
        // The darker pieces reuse corners of the outline shape and lie on top of it, which gives
        // the rock its shaded sides.
        FillPoly(art, {{12, 12}, {16, 34}, {4, 34}}, Hex(0x6a6258));
        FillPoly(art, {{28, 6}, {30, 34}, {22, 34}, {20, 18}}, Hex(0x7a7064));
    } else if (type == 1) {
        FillPoly(art, {{20, 2}, {30, 16}, {34, 28}, {28, 38}, {12, 38}, {6, 28}, {10, 14}}, Hex(0xff5020));
        FillPoly(art, {{20, 14}, {27, 26}, {24, 36}, {16, 36}, {13, 26}}, Hex(0xffc040));
    } else {
        FillPoly(art, {{20, 2}, {30, 14}, {26, 38}, {14, 38}, {10, 14}}, Hex(0x9ae0ff));
        FillPoly(art, {{20, 2}, {30, 14}, {26, 38}, {20, 38}}, Hex(0x5aa0e0));
        Line(art, 15, 12, 15, 32, 2, Hex(0xf0ffff));
    }
    HardenAlpha(art);
    Outline(art, kInk);
    const Color backs[3] = {Hex(0x4a4640), Hex(0x5a2010), Hex(0x203a5a)};
    Image img = Plate(50, 50, backs[type], Darker(backs[type], 0.5f), 8, Darker(backs[type], 0.4f));
    PasteCentred(img, art, 25, 25);
    return img;
}

Image BuildCursor(bool bright) {
    Image img = Canvas(28, 28);
    const Color c = bright ? Hex(0xffff80) : Hex(0xd0a030);
    // The second round repeats the four corner angles one pixel further in, so their arms of 2
    // pixels grow to 3. The middle of each side stays open.
    for (int k = 0; k < 2; ++k) {
        const int o = k;
        FillRect(img, o, o, 8, 2, c);
        FillRect(img, o, o, 2, 8, c);
        FillRect(img, 20 - o, o, 8, 2, c);
        FillRect(img, 26 - o, o, 2, 8, c);
        FillRect(img, o, 26 - o, 8, 2, c);
        FillRect(img, o, 20 - o, 2, 8, c);
        FillRect(img, 20 - o, 26 - o, 8, 2, c);
        FillRect(img, 26 - o, 20 - o, 2, 8, c);
    }
    return img;
}

// --- items ------------------------------------------------------------------------

Image ItemSlot() {
    Image img = Canvas(340, 26);
    // The two lines painted after the gradient, light above and dark below, make the slot look
    // raised.
    GradientRect(img, 0, 0, 340, 26, Hex(0x2a2440), Hex(0x16121e));
    FillRect(img, 0, 0, 340, 1, Hex(0x5a4e70));
    FillRect(img, 0, 25, 340, 1, Hex(0x0a0810));
    return img;
}

Image ItemFrameEnd() {
    Image img = Canvas(16, 26);
    FillPoly(img, {{8, 0}, {15, 13}, {8, 25}, {1, 13}}, kGold);
    FillPoly(img, {{8, 5}, {12, 13}, {8, 20}, {4, 13}}, Hex(0xff5060));
    HardenAlpha(img);
    Outline(img, Hex(0x3a2006));
    return img;
}

// --- achievements ------------------------------------------------------------------

Image Medal(Color rim, Color face, const Image& symbol) {
    Image img = Canvas(64, 64);
    // The discs are painted from the largest to the smallest, each leaving a band of the one
    // before: dark edge, rim from 28 to 23, a groove, and the face of radius 21.
    FillCircle(img, 32, 32, 30, Darker(rim, 0.5f), true);
    FillCircle(img, 32, 32, 28, rim, true);
    FillCircle(img, 32, 32, 23, Darker(rim, 0.3f), true);
    FillCircle(img, 32, 32, 21, face, true);
    for (int i = 0; i < 16; ++i) {
        const float a = i * kPi / 8;
        // Sixteen light studs lie at radius 25.5, the middle of the rim.
        img.Set(int(32 + std::cos(a) * 25.5f), int(32 + std::sin(a) * 25.5f), Lighter(rim, 0.5f));
    }
    // Hardening comes before the symbol is pasted, so that it deals with the discs alone and the
    // symbol keeps its own edges.
    HardenAlpha(img);
    PasteCentred(img, symbol, 32, 32);
    return img;
}

}  // namespace

bool BuildMainSheet(DataContext& ctx, std::string* error) {
    const Unifont& f = ctx.font;
    // Icons and the queen's cells are cut from the character images, so that sheet has to be built
    // before this one. 348 is 29 kinds of 12 cells each, and kind 29 is the highest used below.
    if (ctx.chrImages.size() < 348) {
        *error = "the character sheet must be built first";
        return false;
    }
    const std::vector<Image> traps = TrapImages();
    const std::vector<Image> tiles = DungeonTileImages(ctx);
    // Kinds count from 1 and have 12 cells each, of which number 7 is the front view: kind 1 gives
    // cell 7, kind 2 cell 19, kind 29 cell 343.
    auto chrFront = [&](int kind) { return ctx.chrImages[size_t(12 * (kind - 1) + 7)]; };

    SheetAssembler sa;
    // The small pieces share this group, while the big pictures get one each through own, so that
    // their many colours do not compete with the icons for one palette.
    const int ui = sa.NewGroup();
    auto own = [&](const Image& img) { sa.Add(sa.NewGroup(), img); };  // a picture with a palette of its own
    auto add = [&](const Image& img) { sa.Add(ui, img); };
    // Fills a number that has no picture of its own. Without these fillers the cells behind would
    // move up and no longer match the numbers noted at the right.
    auto spare = [&]() {
        Image img = Canvas(16, 16);
        FillRoundRect(img, 1, 1, 14, 14, 3, Hex(0x4a4060));
        add(img);
    };

    // From here on the order of the calls decides the cell numbers, whichever group a picture goes
    // to.
    own(Logo(f));                                         // 0
    own(Splash(f));                                       // 1
    own(TitleOverlay(f));                                 // 2
    own(GameOver(f));                                     // 3
    add(Gold(f, "RESULT", 2));                            // 4
    add(ResultLabels(f));                                 // 5
    add(TitleText(f, "NEW RECORD!", 1, Hex(0xffffff), Hex(0xff5040), Hex(0x300000), 2, true));  // 6
    {                                                     // 7 reward pending: a gift box
        Image g = Canvas(24, 20);
        FillRect(g, 2, 6, 20, 13, Hex(0xd03040));
        FillRect(g, 1, 4, 22, 4, Hex(0xf05060));
        FillRect(g, 10, 4, 4, 15, kGold);
        FillCircle(g, 9, 3, 3, kGold);
        FillCircle(g, 15, 3, 3, kGold);
        HardenAlpha(g);
        Outline(g, kInk);
        add(g);
    }
    for (int g = 0; g < 6; ++g) add(Grade(f, g));        // 8-13
    {                                                     // 14 happiness point
        Image h = Heart(7, Hex(0xff70a0));
        HardenAlpha(h);
        add(h);
    }
    add(HpBar());                                         // 15
    add(PlayButtonIcon(0));                               // 16
    add(PlayButtonIcon(1));                               // 17
    spare();                                              // 18
    add(ArrowIcon(30, 40, Hex(0xffe040), true));          // 19
    add(PlayButtonIcon(2));                               // 20
    add(ArrowIcon(24, 24, Hex(0xffe040), true));          // 21
    add(ArrowIcon(24, 24, Hex(0xffe040), false));         // 22
    add(ScrollStrip());                                   // 23
    spare();                                              // 24
    add(AimDot());                                        // 25
    spare();                                              // 26
    spare();                                              // 27
    spare();                                              // 28
    own(StoryPanel());                                    // 29
    own(StoryQueen(ctx));                                 // 30
    own(MagicCircle());                                   // 31
    add(Shadow());                                        // 32
    add(Corpse(ctx));                                     // 33
    add(HumanCellFrame());                                // 34
    spare();                                              // 35
    spare();                                              // 36
    add(EntranceMarker());                                // 37
    add(ToolHighlight());                                 // 38
    add(LockedIcon());                                    // 39
    {                                                     // 40 the queen's equipment
        Image a = Canvas(36, 36);
        Line(a, 8, 30, 28, 6, 4, Hex(0xd8e0e8));
        Line(a, 6, 22, 14, 30, 3, kGold);
        FillRoundRect(a, 18, 16, 14, 16, 3, Hex(0x8a3040));
        FillRect(a, 24, 18, 2, 12, kGold);
        HardenAlpha(a);
        Outline(a, kInk);
        add(Icon(a, Hex(0x4a3060)));
    }
    {                                                     // 41 back / close
        Image a = Canvas(36, 36);
        Ring(a, 18, 19, 10, 4, Hex(0xf0f0f0), false);
        // Clearing the upper left quarter opens the ring, and the arrow head is then set on its
        // left end. Both happen before Outline, so the outline follows the finished shape.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 18; ++x)
                if (y < 19) a.Set(x, y, kClear);
        FillPoly(a, {{4, 19}, {16, 19}, {10, 27}}, Hex(0xf0f0f0));
        HardenAlpha(a);
        Outline(a, kInk);
        add(Icon(a, Hex(0x6a2a2a)));
    }
    // 42-56: the build tools.
    {
        Image dig = PickaxeArt(0.6f);
        add(Icon(Crop(dig, 6, 6, 36, 36), Hex(0x5a4a38)));
        Image wall = Canvas(32, 32);
        // With fewer than four tiles the wall icon is just its plate; the cell is still added, so
        // the numbering holds.
        if (tiles.size() >= 4) {
            Blit(wall, Scale2x(tiles[2]), 0, -8);
            // The wall's top 8 rows are cut off by the -8 above, and a strip of the next tile
            // fills the last 4 rows of the art.
            Blit(wall, Scale2x(Crop(tiles[3], 0, 0, 16, 8)), 0, 28);
        }
        add(Icon(wall, Hex(0x5a4a38)));
        // The cells of the trap sheet, one for each of the 13 tools in toolbar order. The highest
        // is 86, so TrapImages has to give at least 87 pictures.
        const int trapCell[13] = {13, 21, 24 + 8 + 2, 40 + 8 + 2, 56, 57, 58, 60 + 3, 79, 80, 82, 83, 86};
        for (int i = 0; i < 13; ++i) {
            const Image& t = traps[size_t(trapCell[i])];
            // Twelve icons show just the middle 24 x 24 of the trap; the last one is larger and
            // gets a cut of 32 x 40.
            Image art = i == 12 ? IconFromSprite(Crop(t, 8, 4, 32, 40), 40, 44) : IconFromSprite(Crop(t, 12, 12, 24, 24), 44, 44);
            const bool wallTrap = i < 6;
            Image icon = IconBack(wallTrap ? Hex(0x4a4440) : Hex(0x3a4a40));
            // The first six tools have a faint piece of wall behind the trap. It has to be blended
            // in before the art is pasted.
            if (wallTrap && tiles.size() >= 3) Blit(icon, Scale2x(Crop(tiles[2], 0, 0, 16, 14)), 8, 8, 0.6f);
            PasteCentred(icon, art, 24, 24);
            add(icon);
        }
    }
    add(Icon(IconFromSprite(tiles.size() > 4 ? tiles[4] : Canvas(32, 16), 40, 36), Hex(0x4a3a28)));  // 57
    add(Icon(IconFromSprite(Crop(chrFront(1), 0, 0, 24, 22), 44, 44), Hex(0x4a2050)));            // 58
    for (int k = 2; k <= 8; ++k)                                                                        // 59-65
        add(Icon(IconFromSprite(Crop(chrFront(k), 0, k == 3 ? 8 : 0, 24, 24), 44, 44), Hex(0x3a2a4a)));
    add(Icon(IconFromSprite(Crop(chrFront(13), 0, 0, 24, 22), 44, 44), Hex(0x2a3a5a)));             // 66
    {                                                                                                   // 67 gear
        Image a = Canvas(36, 36);
        // Eight small discs at radius 12 stand out past the body of radius 11 and form the teeth.
        for (int i = 0; i < 8; ++i) {
            const float ang = i * kPi / 4;
            FillCircle(a, 18 + std::cos(ang) * 12, 18 + std::sin(ang) * 12, 3.5f, Hex(0xc0c8d0));
        }
        FillCircle(a, 18, 18, 11, Hex(0xc0c8d0));
        FillCircle(a, 18, 18, 4.5f, kClear);
        // The hole is written with Set, as in ToolHighlight, and before Outline, so that its inner
        // edge gets a dark line as well.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 36; ++x)
                if (std::hypot(x + 0.5f - 18, y + 0.5f - 18) < 4.5f) a.Set(x, y, kClear);
        HardenAlpha(a);
        Outline(a, kInk);
        add(Icon(a, Hex(0x3a4a5a)));
    }
    {                                                                                                   // 68 save
        Image a = Canvas(34, 34);
        FillRoundRect(a, 3, 3, 28, 28, 3, Hex(0x3060c0));
        FillRect(a, 9, 3, 16, 10, Hex(0xe0e0e0));
        FillRect(a, 19, 5, 4, 6, Hex(0x3060c0));
        FillRect(a, 8, 18, 18, 12, Hex(0xf0f0f0));
        HardenAlpha(a);
        Outline(a, kInk);
        add(Icon(a, Hex(0x2a3a5a)));
    }
    add(Icon(Symbol(f, "?", Hex(0xffffff), Hex(0xa0d0ff), 1), Hex(0x2a5a3a)));                      // 69
    add(Icon(ArrowIcon(26, 30, Hex(0x80e0ff), true), Hex(0x2a3a5a)));                               // 70
    spare();                                                                                            // 71
    {                                                                                                   // 72 tool menu
        Image a = Canvas(34, 34);
        for (int k = 0; k < 4; ++k) {
            FillRect(a, 4, 5 + k * 7, 5, 4, kGold);
            FillRect(a, 12, 5 + k * 7, 18, 4, Hex(0xe0e0e8));
        }
        HardenAlpha(a);
        Outline(a, kInk);
        add(Icon(a, Hex(0x4a3a5a)));
    }
    const Color classBacks[14] = {Hex(0x6a3020), Hex(0x2a3a7a), Hex(0x7a4a10), Hex(0x6a6a6a), Hex(0x2a5a2a), Hex(0x2a2a3a), Hex(0x7a2010),
                                  Hex(0x5a6a8a), Hex(0x2a3a8a), Hex(0x4a2a6a), Hex(0x7a6a3a), Hex(0x3a4a5a), Hex(0x2a4aa0), Hex(0x2a1a4a)};
    // The 14 kinds from 12 to 25 match the 14 colours in order: kind 12 takes the first and kind
    // 25 the last.
    for (int k = 12; k <= 25; ++k)                                                                      // 73-86
        add(Icon(IconFromSprite(Crop(chrFront(k), 0, 0, 24, 22), 44, 44), classBacks[k - 12]));
    spare();                                                                                            // 87
    spare();                                                                                            // 88
    add(SelectPanel(f));                                                                                // 89
    add(NamePlate(f));                                                                                  // 90
    spare();                                                                                            // 91
    add(SelectArrow());                                                                                 // 92
    spare();                                                                                            // 93
    add(RankingButton(f));                                                                              // 94
    spare();                                                                                            // 95
    add(ClearedMark());                                                                                 // 96
    for (int t = 0; t < 3; ++t) add(TypeIcon(t));                                                       // 97-99
    spare();                                                                                            // 100
    add(BuildCursor(true));                                                                             // 101
    add(BuildCursor(false));                                                                            // 102
    // Seven angles in steps of 0.3, from -0.9 to 0.9, swing the pickaxe from left to right through
    // the upright at i = 3.
    for (int i = 0; i < 7; ++i) add(PickaxeArt(-0.9f + i * 0.3f));                                      // 103-109
    // 110-121: the queen's first form, the very cells of the character sheet with its palette.
    const int chrGroup = sa.FixedPalette(ctx.chrPalette);
    // These cells go in with their palette indices as they are, not as colours, so they need the
    // group made with the character palette.
    for (int i = 0; i < 12; ++i) sa.AddIndexed(chrGroup, ctx.chrCells[size_t(i)]);
    add(Gold(f, "EQUIPMENT", 2));                                                                       // 122
    add(ItemSlot());                                                                                    // 123
    add(ItemFrameEnd());                                                                                // 124
    add(TitleText(f, "LEVEL UP!", 0, Hex(0xffffc0), Hex(0xffa020), Hex(0x301000), 1, true));            // 125
    // 126-154: achievements 0-28 (154 is also the icon of a locked achievement).
    {
        const Color gold = Hex(0xe0b040), silver = Hex(0xb0b8c8), bronze = Hex(0xc08050), blue = Hex(0x5080d0);
        // Words of several letters are set without doubling to fit the face of the medal, while
        // single signs are doubled once.
        auto sym = [&](const std::string& s) { return Symbol(f, s, Hex(0xffffff), Hex(0xe0e0a0), 0); };
        auto sprite = [&](int kind) { return IconFromSprite(Crop(chrFront(kind), 0, 0, 24, 24), 34, 34); };
        add(Medal(bronze, Hex(0x6a3a20), Symbol(f, "V", Hex(0xffffff), Hex(0xffd080), 1)));   // 0 first victory
        add(Medal(silver, Hex(0x6a1a20), sym("HARD")));                                        // 1
        add(Medal(blue, Hex(0x1a2a5a), sym("WEB")));                                           // 2
        add(Medal(gold, Hex(0x1a2a5a), sym("TOP3")));                                          // 3
        add(Medal(blue, Hex(0x203a30), ArrowIcon(20, 24, Hex(0x80ffa0), true)));               // 4 upload
        {
            Image down = ArrowIcon(20, 24, Hex(0x80d0ff), true);
            Image flipped(down.w, down.h);
            // Turning the finished arrow over, top to bottom, takes its outline along, so nothing
            // has to be drawn again.
            for (int y = 0; y < down.h; ++y)
                for (int x = 0; x < down.w; ++x) flipped.Set(x, down.h - 1 - y, down.Get(x, y));
            add(Medal(blue, Hex(0x20304a), flipped));                                          // 5 download
        }
        add(Medal(silver, Hex(0x20304a), PlayButtonIcon(2)));                                  // 6
        add(Medal(bronze, Hex(0x203020), sprite(3)));                                          // 7 slime
        add(Medal(bronze, Hex(0x303028), sprite(6)));                                          // 8 golem
        add(Medal(silver, Hex(0x301818), sprite(7)));                                          // 9 devil
        add(Medal(gold, Hex(0x183018), sprite(8)));                                            // 10 dragon
        add(Medal(silver, Hex(0x20283a), sprite(23)));                                         // 11
        add(Medal(gold, Hex(0x20283a), sprite(24)));                                           // 12
        add(Medal(gold, Hex(0x1a1030), sprite(25)));                                           // 13
        add(Medal(gold, Hex(0x3a1030), Symbol(f, "♛", Hex(0xffffa0), Hex(0xe0a020), 1)));      // 14 story completed
        add(Medal(silver, Hex(0x2a0a20), sprite(28)));                                         // 15
        add(Medal(gold, Hex(0x2a2040), sprite(29)));                                           // 16
        add(Medal(gold, Hex(0x3a2a10), IconFromSprite(Crop(traps[83], 12, 12, 24, 24), 36, 36)));  // 17
        add(Medal(bronze, Hex(0x3a2a10), sym("SSS")));                                         // 18
        // The six labels run from 10 to 60, two for each metal: bronze for 10 and 20, silver for
        // 30 and 40, gold for 50 and 60.
        for (int k = 1; k <= 6; ++k) add(Medal(k < 3 ? bronze : k < 5 ? silver : gold, Hex(0x3a2a10), sym(std::to_string(10 * k))));  // 19-24
        add(Medal(blue, Hex(0x3a2010), sym("DAY")));                                           // 25
        add(Medal(silver, Hex(0x3a2010), sym("3x10")));                                        // 26
        add(Medal(gold, Hex(0x3a2010), sym("1x3")));                                           // 27
        add(Medal(Hex(0x707078), Hex(0x303038), Symbol(f, "?", Hex(0xd0d0d8), Hex(0x9090a0), 1)));  // 28 / locked
    }
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    // This catches a picture added or dropped above without a change to the numbering. Both checks
    // come before Put, so a failed build leaves no main sheet in ctx.
    if (sa.Count() != 155) {
        *error = "the main sheet has " + std::to_string(sa.Count()) + " cells, not 155";
        return false;
    }
    ctx.Put("DATAF\\main.v12", std::move(bytes));
    return true;
}
