// The dungeon tile sheets DG01 (Stone), DG02 (Fire) and DG03 (Ice): cell 0
// rock, 1-3 floors, 4-6 wall tops (16 x 20, drawn 4 pixels up), 7-9 the wall
// faces drawn in the rock under a wall, 10 the entrance stairs (32 x 16,
// drawn 8 pixels left). Colours per kind come from data/tiles.txt.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/data_text.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

struct TileLook {
    std::string name;
    Color floor, floorLine, wallTop, wallEdge, face, faceLine, rock, accent, stairs;
    uint32_t seed;
    bool cracksGlow = false, shiny = false;
};

TileLook ParseTileLook(const KeyValues& kv) {
    TileLook t;
    t.name = Value(kv, "type");
    t.floor = ColorValue(kv, "floor");
    t.floorLine = ColorValue(kv, "floorline");
    t.wallTop = ColorValue(kv, "walltop");
    t.wallEdge = ColorValue(kv, "walledge");
    t.face = ColorValue(kv, "face");
    t.faceLine = ColorValue(kv, "faceline");
    t.rock = ColorValue(kv, "rock");
    t.accent = ColorValue(kv, "accent");
    t.stairs = ColorValue(kv, "stairs");
    t.seed = uint32_t(IntValue(kv, "seed", 1));
    t.cracksGlow = HasFlag(kv, "glow");
    t.shiny = HasFlag(kv, "shiny");
    return t;
}

// A colour varied per pixel by value noise, for stone grain.
Color Grain(Color c, int x, int y, uint32_t seed, float amount) {
    const float n = Fbm(x * 0.45f, y * 0.45f, seed, 3) - 0.5f;
    const float h = Hash2(x, y, seed + 7) - 0.5f;
    return Scale(c, 1.0f + n * amount + h * amount * 0.5f);
}

Image Rock(const TileLook& t) {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) img.Set(x, y, Grain(t.rock, x, y, t.seed + 3, 0.5f));
    return img;
}

// Floors: four flagstones with grout on the right and bottom edges, so that
// neighbouring tiles continue the pattern; variant 1 has a crack, variant 2
// pebbles (or embers, or frost).
Image Floor(const TileLook& t, int variant) {
    Image img(16, 16);
    const uint32_t seed = t.seed * 31 + uint32_t(variant) * 7;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Stones are offset on odd rows of stones like bricks.
            const int sy = y / 8, ox = sy % 2 ? 4 : 0;
            const int lx = (x + ox) % 8, ly = y % 8;
            Color c = Grain(t.floor, x, y, seed, 0.35f);
            const float stone = Hash2((x + ox) / 8, sy, seed) * 0.14f - 0.07f;
            c = Scale(c, 1.0f + stone);
            if (lx == 7 || ly == 7) c = t.floorLine;
            else if (lx == 0 || ly == 0) c = Lighter(c, 0.12f);
            if (t.shiny && (lx + ly) == 3) c = Lighter(c, 0.45f);
            img.Set(x, y, c);
        }
    if (variant == 1) {
        const Color crack = t.cracksGlow ? t.accent : Mix(t.floor, t.floorLine, 0.6f);
        Line(img, 3, 3, 5, 5, 1, crack);
        Line(img, 5, 5, 5, 7, 1, crack);
        if (t.cracksGlow) Line(img, 5, 5, 8, 6, 1, crack);
        if (t.cracksGlow) {
            img.Set(6, 6, Lighter(t.accent, 0.5f));
            img.Set(4, 3, Lighter(t.accent, 0.3f));
        }
    } else if (variant == 2) {
        for (int k = 0; k < 5; ++k) {
            const int x = int(Hash2(k, 1, seed) * 13) + 1, y = int(Hash2(k, 2, seed) * 13) + 1;
            // Pebbles; in the Fire kind one of them is a glowing ember.
            const Color p = t.cracksGlow ? (k == 0 ? t.accent : Darker(t.floor, 0.45f))
                            : t.shiny  ? Rgb(255, 255, 255)
                                       : Lighter(t.floor, 0.35f);
            img.Set(x, y, p);
            if (!t.cracksGlow || k > 0) img.Set(x + 1, y + 1, Darker(t.floor, 0.35f));
        }
    }
    return img;
}

// Wall tops: the top face of a block (rows 0-13, drawn from 4 pixels above
// the cell) and the upper part of its front (rows 14-19).
Image WallTop(const TileLook& t, int variant) {
    Image img(16, 20);
    const uint32_t seed = t.seed * 17 + uint32_t(variant) * 13;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 16; ++x) {
            Color c;
            if (y < 14) {
                c = Grain(t.wallTop, x, y, seed, 0.25f);
                if (y == 0) c = Lighter(c, 0.3f);
                if (y == 13) c = Darker(c, 0.2f);
                const int seamY = variant == 1 ? 6 : 7;
                if (y == seamY && variant != 2) c = Darker(c, 0.18f);
                if ((x == 0) && y > 0) c = Lighter(c, 0.1f);
                if (x == 15) c = Darker(c, 0.12f);
            } else {
                c = Grain(t.face, x, y, seed + 1, 0.25f);
                if (y == 14) c = t.wallEdge;
                if (y == 17 || (y > 14 && ((x + (y > 17 ? 4 : 0)) % 8) == 7)) c = t.faceLine;
            }
            img.Set(x, y, c);
        }
    if (variant == 2) {  // a chipped corner
        img.Set(12, 2, Darker(t.wallTop, 0.3f));
        img.Set(13, 2, Darker(t.wallTop, 0.3f));
        img.Set(13, 3, Darker(t.wallTop, 0.2f));
    }
    if (t.cracksGlow && variant == 1) {
        img.Set(5, 16, t.accent);
        img.Set(6, 16, t.accent);
        img.Set(12, 18, t.accent);
    }
    if (t.shiny) {
        Line(img, 2, 2, 5, 2, 1, Lighter(t.wallTop, 0.6f));
        img.Set(2, 3, Lighter(t.wallTop, 0.6f));
    }
    return img;
}

// Wall faces: bricks, darkening toward the foot of the wall.
Image WallFace(const TileLook& t, int variant) {
    Image img(16, 16);
    const uint32_t seed = t.seed * 19 + uint32_t(variant) * 11;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int row = (y + 2) / 5, ox = row % 2 ? 4 : 0;
            Color c = Grain(t.face, x, y, seed, 0.3f);
            c = Scale(c, 1.0f + (Hash2((x + ox) / 8, row, seed) - 0.5f) * 0.16f);
            if ((y + 2) % 5 == 0 || (x + ox) % 8 == 7) c = t.faceLine;
            c = Scale(c, 1.0f - std::max(0, y - 10) * 0.07f);
            img.Set(x, y, c);
        }
    if (variant == 1 && t.cracksGlow) Line(img, 3, 4, 8, 12, 1, t.accent);
    if (variant == 2) {
        if (t.shiny) {
            Line(img, 10, 2, 12, 9, 1, Lighter(t.face, 0.5f));
        } else {
            img.Set(5, 7, Hex(0x4a7a3a));
            img.Set(6, 7, Hex(0x5a8a40));
            img.Set(6, 8, Hex(0x4a7a3a));
        }
    }
    return img;
}

// The entrance: stairs going down between two pillars, with a golden arrow.
Image Entrance(const TileLook& t) {
    Image img(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            Color c;
            if (x < 6 || x >= 26) {
                c = Grain(t.wallTop, x, y, t.seed + 9, 0.25f);
                if (x == 5 || x == 26) c = Darker(c, 0.35f);
                if (x == 0 || x == 31) c = Darker(c, 0.2f);
            } else {
                const int stepRow = y % 4;
                c = Scale(t.stairs, 1.0f - stepRow * 0.12f);
                if (stepRow == 0) c = Lighter(t.stairs, 0.25f);
                c = Grain(c, x, y, t.seed + 5, 0.12f);
                if (x == 6 || x == 25) c = Darker(c, 0.4f);
            }
            img.Set(x, y, c);
        }
    const Color arrow = Hex(0xf0c840), arrowDark = Hex(0x8a5a10);
    FillPoly(img, {{11, 5}, {21, 5}, {16, 12}}, arrowDark);
    FillPoly(img, {{12, 5}, {20, 5}, {16, 10.5f}}, arrow);
    Line(img, 15.5f, 1, 15.5f, 5, 2, arrow);
    return img;
}

}  // namespace

bool BuildTileSheets(DataContext& ctx, std::string* error) {
    std::string text;
    if (!ReadDataFile(ctx, "tiles.txt", &text)) {
        *error = "data/tiles.txt is missing";
        return false;
    }
    const std::vector<KeyValues> lines = ParseKeyValueLines(text);
    if (lines.size() != 3) {
        *error = "data/tiles.txt must describe the three dungeon kinds";
        return false;
    }
    for (size_t k = 0; k < 3; ++k) {
        const TileLook t = ParseTileLook(lines[k]);
        SheetAssembler sa;
        const int g = sa.NewGroup();
        sa.Add(g, Rock(t));
        for (int v = 0; v < 3; ++v) sa.Add(g, Floor(t, v));
        for (int v = 0; v < 3; ++v) sa.Add(g, WallTop(t, v));
        for (int v = 0; v < 3; ++v) sa.Add(g, WallFace(t, v));
        sa.Add(g, Entrance(t));
        std::vector<uint8_t> bytes;
        if (!sa.Build(&bytes, error)) return false;
        char name[32];
        std::snprintf(name, sizeof name, "DATAF\\DG%02d.V12", int(k) + 1);
        ctx.Put(name, std::move(bytes));
    }
    return true;
}

// The three looks, for other sheets that show tiles (the Kestrel sheet).
std::vector<Image> DungeonTileImages(const DataContext& ctx) {
    std::vector<Image> out;
    std::string text;
    if (!ReadDataFile(ctx, "tiles.txt", &text)) return out;
    for (const KeyValues& kv : ParseKeyValueLines(text)) {
        const TileLook t = ParseTileLook(kv);
        out.push_back(Floor(t, 0));
        out.push_back(Floor(t, 2));
        out.push_back(WallTop(t, 0));
        out.push_back(WallFace(t, 0));
        out.push_back(Entrance(t));
    }
    return out;
}
