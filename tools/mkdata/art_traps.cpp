// The trap sheet: 48 x 48 cells drawn 16 pixels up and left of their dungeon
// cell, so the cell itself is the square from (16, 16) to (31, 31); wall
// traps sit on a wall, whose top reaches 4 pixels higher. Facings h are 0 up,
// 1 right, 2 down, 3 left.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

// Draws the trap pictures from flat shapes and packs them in a fixed order into one sheet. Drawing
// functions start from a blank cell, paint back to front and end by hardening and outlining, save
// for glints added later. Traps with a facing are mostly described once, in distances along and
// across it, and turned into pixels by a helper. The list of pictures is built apart from the
// packing because the Kestrel sheet borrows from it by number, so reordering entries changes what
// that sheet shows.
const Color kInk = Rgb(22, 16, 20);
const Color kIron = Hex(0x8a9098), kIronDark = Hex(0x4a5058), kIronLight = Hex(0xc8d0d8);
const Color kBrass = Hex(0xc89a40), kBrassDark = Hex(0x7a5a20);
const Color kWoodC = Hex(0x8a5a30), kWoodDark = Hex(0x5a3818);

const float kDx[4] = {0, 1, 0, -1}, kDy[4] = {-1, 0, 1, 0};

Image Cell() { return Image(48, 48); }

// Call it once the shapes are painted: the outline follows what the cell holds by then, so later
// pixels get no ink edge.
void Finish(Image& img) {
    HardenAlpha(img);
    Outline(img, kInk);
}

// A point along facing h from the cell's centre (24, 24), and across it.
Pt Along(int h, float d, float across = 0) {
    // Positive across lies to the right of someone looking along h, so the four facings are turns
    // of one picture, not mirror images. With d = 10 and across = 2, h = 1 gives (34, 26) and h =
    // 0 gives (26, 14).
    return Pt{24 + kDx[h] * d - kDy[h] * across, 24 + kDy[h] * d + kDx[h] * across};
}

void Quad(Image& img, int h, float d0, float d1, float a0, float a1, Color c) {
    // The corners go round the rectangle in order; swapping two would make its sides cross.
    FillPoly(img, {Along(h, d0, a0), Along(h, d1, a0), Along(h, d1, a1), Along(h, d0, a1)}, c);
}

Image WallArrow(int h) {
    Image img = Cell();
    Quad(img, h, -5, 3, -4, 4, kWoodC);
    Quad(img, h, -4, 2, -3, 3, kWoodDark);
    Quad(img, h, -2, 9, -1, 1, kIronDark);        // the launch groove
    Line(img, Along(h, -3).x, Along(h, -3).y, Along(h, 11).x, Along(h, 11).y, 1, Hex(0xd8c8a0));
    const Pt tip = Along(h, 14), l = Along(h, 11, -2), r = Along(h, 11, 2);
    FillPoly(img, {tip, l, r}, kIronLight);
    Quad(img, h, -6, -3, -6, 6, kIron);            // the bow
    Finish(img);
    return img;
}

// Only the reach depends on `out`: the shafts end at 20 or 9 and the heads add 5, so withdrawn
// tips still show, 14 from the centre.
Image WallSpear(int h, bool out) {
    Image img = Cell();
    Quad(img, h, 3, 8, -6, 6, kIronDark);  // the slot plate on the wall's edge
    const float reach = out ? 20.0f : 9.0f;
    for (int k = -1; k <= 1; ++k) {
        const float a = float(k) * 4;
        const Pt s = Along(h, 4, a), e = Along(h, reach, a);
        Line(img, s.x, s.y, e.x, e.y, 1.6f, kWoodC);
        FillPoly(img, {Along(h, reach + 5, a), Along(h, reach, a - 1.8f), Along(h, reach, a + 1.8f)}, kIronLight);
    }
    Finish(img);
    return img;
}

// Frame f, 0 to 3, moves the slab 3 pixels per step: it spans 5 to 9 at f = 0 and 14 to 18 at f =
// 3. The rams still start at 2 and stretch to the slab's back, so the two stay joined.
Image PushWall(int h, int f, bool spikes) {
    Image img = Cell();
    const float out = 3.0f * f;
    Quad(img, h, 2, 5 + out, -3, 3, kIronDark);  // the rams
    Quad(img, h, 5 + out, 9 + out, -8, 8, Hex(0x8a7a68));
    Quad(img, h, 6 + out, 8 + out, -7, 7, Hex(0xa89a86));
    Quad(img, h, 8 + out, 9 + out, -8, 8, Hex(0x5a4e42));
    // Seven spikes 2.3 apart, each 2 wide at the base, span -7.9 to 7.9 and so fit the slab's
    // 16-pixel front. At f = 3 the tips are 22 from the centre, inside the 24 the cell allows.
    if (spikes)
        for (int k = -3; k <= 3; ++k) {
            const float a = float(k) * 2.3f;
            FillPoly(img, {Along(h, 9 + out, a - 1), Along(h, 9 + out, a + 1), Along(h, 13 + out, a)}, kIronLight);
        }
    Finish(img);
    return img;
}

Image Flamethrower() {
    Image img = Cell();
    FillCircle(img, 24, 21, 6, kBrassDark);
    FillCircle(img, 24, 21, 4.5f, kBrass);
    // One nozzle per facing, 6 pixels from the middle, so a single picture serves all directions.
    for (int h = 0; h < 4; ++h) {
        const Pt p = Pt{24 + kDx[h] * 6, 21 + kDy[h] * 6};
        FillCircle(img, p.x, p.y, 1.6f, kIronDark);
    }
    FillCircle(img, 24, 21, 2, Hex(0xff7020));
    img.Set(24, 20, Hex(0xffe080));
    Finish(img);
    return img;
}

Image Magnet() {
    Image img = Cell();
    Ring(img, 24, 22, 5.5f, 4, Hex(0xc83030), false);
    // Clearing the ring's lower half leaves an arch. The legs must come after this, since they
    // start at row 22 inside the cleared area.
    for (int y = 22; y < 30; ++y)
        for (int x = 15; x < 34; ++x) img.Set(x, y, kClear);
    FillRect(img, 17, 22, 4, 6, Hex(0xc83030));
    FillRect(img, 27, 22, 4, 6, Hex(0xc83030));
    FillRect(img, 17, 27, 4, 2, kIronLight);
    FillRect(img, 27, 27, 4, 2, kIronLight);
    img.Set(21, 18, Hex(0xff8080));
    Finish(img);
    return img;
}

// Teeth stand on every second column from 18 to 30: in two rows, 19 and 29, when open, and in one
// row near the top of the raised jaws when shut.
Image ManTrap(bool shut) {
    Image img = Cell();
    if (!shut) {
        FillEllipse(img, 24, 24, 9, 6, kIronDark);
        FillEllipse(img, 24, 24, 6.5f, 3.8f, Hex(0x3a3030));
        for (int k = -3; k <= 3; ++k) {
            img.Set(24 + 2 * k, 19, kIronLight);
            img.Set(24 + 2 * k, 29, kIronLight);
        }
        FillCircle(img, 24, 24, 2, kBrass);
    } else {
        FillEllipse(img, 24, 25, 9, 3, kIronDark);
        FillPoly(img, {{16, 25}, {32, 25}, {29, 16}, {19, 16}}, kIron);
        for (int k = -3; k <= 3; ++k) img.Set(24 + 2 * k, 17, kIronLight);
        Line(img, 17, 21, 31, 21, 1, kIronLight);
    }
    Finish(img);
    return img;
}

// Only the arrow turns with h; the plate rises up the screen by 2 pixels per frame whatever the
// facing.
Image SpringFloor(int h, int f) {
    Image img = Cell();
    FillRect(img, 17, 17, 14, 14, Hex(0x5a5048));
    const float lift = 2.0f * f;
    // Spring coils under the plate as it rises.
    for (int k = 0; k < f; ++k) Line(img, 19, 28 - 2.0f * k, 29, 27 - 2.0f * k, 1, kIronLight);
    // The plate ends at row 28 - lift, which keeps the coils in view: at f = 3 it ends at row 22
    // and they lie between rows 23 and 28.
    FillRect(img, 17, int(17 - lift), 14, 12, Hex(0xb89a60));
    FillRect(img, 18, int(18 - lift), 12, 10, Hex(0xd8b878));
    // The middle of the raised plate, so the arrow travels with it. For h = 1 and f = 0 the tip is
    // (29, 23).
    const Pt c{24, 23 - lift};
    const Pt tip{c.x + kDx[h] * 5, c.y + kDy[h] * 5};
    const Pt l{c.x - kDy[h] * 3.5f - kDx[h] * 1, c.y + kDx[h] * 3.5f - kDy[h] * 1};
    const Pt r{c.x + kDy[h] * 3.5f - kDx[h] * 1, c.y - kDx[h] * 3.5f - kDy[h] * 1};
    FillPoly(img, {tip, l, r}, Hex(0xc03020));
    Line(img, c.x, c.y, c.x - kDx[h] * 4, c.y - kDy[h] * 4, 2, Hex(0xc03020));
    Finish(img);
    return img;
}

Image FloorSpear(int f) {
    Image img = Cell();
    FillRect(img, 17, 17, 14, 14, Hex(0x4a4440));
    FillRect(img, 18, 18, 12, 12, Hex(0x6a625a));
    // Rows run from back to front, so a front spike covers those behind it. Spikes grow 3 pixels
    // per frame; at f = 0 the holes stay empty.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float x = 20.5f + i * 3.5f, y = 20.5f + j * 3.5f;
            FillCircle(img, x, y, 1.2f, Hex(0x201818));
            if (f > 0) {
                const float len = 3.0f * f;
                FillPoly(img, {{x - 1.2f, y}, {x + 1.2f, y}, {x, y - len}}, kIronLight);
            }
        }
    Finish(img);
    return img;
}

Image MpDrain() {
    Image img = Cell();
    Ring(img, 24, 24, 7, 1.5f, Hex(0x60a0ff), false);
    Ring(img, 24, 24, 4, 1, Hex(0x4070e0), false);
    for (int k = 0; k < 6; ++k) {
        const float a = k * 3.14159f / 3;
        img.Set(int(24 + std::cos(a) * 5.5f), int(24 + std::sin(a) * 5.5f), Hex(0xc0e0ff));
    }
    FillCircle(img, 24, 24, 1.5f, Hex(0xa0d0ff));
    // Done here and not through Finish because this cell takes a dark blue outline in place of the
    // ink.
    HardenAlpha(img);
    Outline(img, Hex(0x102040));
    return img;
}

Image LandMine(bool lit) {
    Image img = Cell();
    FillEllipse(img, 24, 25, 6.5f, 4.5f, kIronDark);
    FillEllipse(img, 24, 24, 5.5f, 3.5f, kIron);
    FillEllipse(img, 24, 23, 1.8f, 1.5f, lit ? Hex(0xff3020) : Hex(0x702018));
    if (lit) img.Set(24, 22, Hex(0xffc0a0));
    Finish(img);
    return img;
}

Image Chest(int stage) {
    Image img = Cell();
    const Color wood = Hex(0xa0602c), woodDark = Hex(0x6a3c18), gold = Hex(0xf0c040), goldDark = Hex(0xa07818);
    FillRect(img, 16, 22, 16, 9, wood);
    FillRect(img, 16, 30, 16, 1, woodDark);
    FillRect(img, 16, 22, 1, 9, goldDark);
    FillRect(img, 31, 22, 1, 9, goldDark);
    if (stage == 0) {
        FillRect(img, 16, 16, 16, 7, Hex(0xb8703a));
        FillRect(img, 17, 15, 14, 1, Hex(0xb8703a));
        FillRect(img, 16, 21, 16, 2, gold);
        FillRect(img, 23, 20, 3, 4, gold);
        img.Set(24, 22, woodDark);
    } else {
        // The lid opened backwards; inside, gold glints (stage 1) or nothing (stage 2).
        FillRect(img, 16, 10 + (stage == 1 ? 3 : 0), 16, 7 - (stage == 1 ? 3 : 0), Hex(0x8a5028));
        // The opened lid covers rows 13 to 16 at stage 1 and 10 to 16 at stage 2. The rim overlaps
        // its last row, and the inside stops at row 21, just above the front.
        FillRect(img, 16, 16, 16, 2, gold);
        FillRect(img, 17, 18, 14, 4, stage == 1 ? gold : Hex(0x2a1810));
        if (stage == 1) {
            img.Set(20, 18, Rgb(255, 255, 220));
            img.Set(27, 19, Rgb(255, 255, 220));
        }
    }
    for (int y = 22; y < 31; ++y) {
        img.Set(20, y, Mix(wood, woodDark, 0.5f));
        img.Set(27, y, Mix(wood, woodDark, 0.5f));
    }
    Finish(img);
    return img;
}

Image FreezingStone(int frame) {
    Image img = Cell();
    const Color ice = Hex(0x9ad8f8), iceLight = Hex(0xe0f8ff), iceDark = Hex(0x4a90c8);
    // The crystal stands on its cell, whose square is rows 24-39 here.
    FillPoly(img, {{18, 38}, {30, 38}, {31, 20}, {27, 9}, {22, 6}, {17, 14}}, ice);
    FillPoly(img, {{24, 38}, {30, 38}, {31, 20}, {27, 9}, {24, 14}}, iceDark);
    FillPoly(img, {{19, 34}, {22, 34}, {22, 12}, {19, 16}}, iceLight);
    FillPoly(img, {{14, 38}, {19, 38}, {18, 28}}, ice);
    FillPoly(img, {{30, 38}, {34, 38}, {32, 30}}, iceDark);
    HardenAlpha(img);
    Outline(img, Hex(0x103050));
    // The crystal is the same in each frame and only this glint moves. It is painted after the
    // outline so that it cannot alter the edge.
    const Pt sparks[4] = {{21, 10}, {28, 18}, {20, 26}, {26, 30}};
    const Pt s = sparks[frame % 4];
    img.Set(int(s.x), int(s.y), Rgb(255, 255, 255));
    img.Set(int(s.x) - 1, int(s.y), Rgb(220, 250, 255));
    img.Set(int(s.x) + 1, int(s.y), Rgb(220, 250, 255));
    img.Set(int(s.x), int(s.y) - 1, Rgb(220, 250, 255));
    img.Set(int(s.x), int(s.y) + 1, Rgb(220, 250, 255));
    return img;
}

// Spare cells: a blank floor plate.
Image Plate() {
    Image img = Cell();
    FillRect(img, 18, 18, 12, 12, Hex(0x6a625a));
    FillRect(img, 19, 19, 10, 10, Hex(0x8a8278));
    Finish(img);
    return img;
}

}  // namespace

// The position in this list is the cell number. Four-frame traps are stored facing by facing: a
// plain push wall is 24 + 4 * h + f and a spiked one 40 + 4 * h + f, so h = 2, f = 1 gives 33 and
// 49. The last cell is 89.
std::vector<Image> TrapImages() {
    std::vector<Image> cells;
    for (int i = 0; i < 12; ++i) cells.push_back(Plate());
    for (int h = 0; h < 4; ++h) cells.push_back(WallArrow(h));
    for (int h = 0; h < 4; ++h) cells.push_back(WallSpear(h, true));
    for (int h = 0; h < 4; ++h) cells.push_back(WallSpear(h, false));
    for (int h = 0; h < 4; ++h)
        for (int f = 0; f < 4; ++f) cells.push_back(PushWall(h, f, false));
    for (int h = 0; h < 4; ++h)
        for (int f = 0; f < 4; ++f) cells.push_back(PushWall(h, f, true));
    cells.push_back(Flamethrower());
    cells.push_back(Magnet());
    cells.push_back(ManTrap(false));
    cells.push_back(ManTrap(true));
    for (int h = 0; h < 4; ++h)
        for (int f = 0; f < 4; ++f) cells.push_back(SpringFloor(h, f));
    for (int f = 0; f < 4; ++f) cells.push_back(FloorSpear(f));
    cells.push_back(MpDrain());
    cells.push_back(LandMine(false));
    cells.push_back(LandMine(true));
    for (int s = 0; s < 3; ++s) cells.push_back(Chest(s));
    for (int f = 0; f < 4; ++f) cells.push_back(FreezingStone(f));
    return cells;
}

bool BuildTrapSheet(DataContext& ctx, std::string* error) {
    SheetAssembler sa;
    const int g = sa.NewGroup();
    for (const Image& img : TrapImages()) sa.Add(g, img);
    std::vector<uint8_t> bytes;
    if (!sa.Build(&bytes, error)) return false;
    ctx.Put("DATAF\\trap.v12", std::move(bytes));
    return true;
}
