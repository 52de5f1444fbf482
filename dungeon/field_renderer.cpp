// The field renderer: ground, flat traps and corpses, the depth-sorted pass of
// walls, wall traps, tall trap objects and actors, the build cursor, the
// queen's aiming dots and her outline through walls.
#include "dungeon/field_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/play_globals.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/input_state.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/ui_state.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "sound/sound.h"
#include "ui/gauges.h"
#include "ui/text_colors.h"

// Draws the dungeon view from the grid and the actor table, back to front. DrawField lays down all
// ground, then flat traps and corpses, then has BuildFieldDepthList gather walls, traps and actors
// into gFieldSortList sorted by screen height, and draws that list in order. The gathering pass
// also clears the actors' pose flags and reports them to PlayFieldSounds, so drawing a frame
// changes game state and should happen once per frame. Cursor, aiming dots and the queen's outline
// come last, on top of everything.
int32_t gLastHitSound = 0;
// Frames in a row with a hit; 0 lets the next hit sound at once.
int32_t gHitSoundRun = 0;
int32_t gCastVoiceCooldown = 0;
// Added to 50 to give the sound number, so it starts with sound 51.
int32_t gNextCastVoice = 1;

namespace {

// Screen position of cell (0, 0) with no scrolling; every cell is placed at this plus 16 per
// column or row, minus the scroll.
constexpr int32_t kFieldLeft = 32;
constexpr int32_t kFieldTop = 60;

// Merge scratch of the depth sort: static, so no frame allocates.
SortRecord gSortScratch[kFieldSortCapacity];

// The dungeon sheet's cells (ground, walls, faces, entrance) converted once to
// RGB555 with their coverage, so that the two passes that draw one on nearly
// every cell copy whole rows. The pixels are those DrawCell writes; the cache
// follows the sheet's image and palette and is rebuilt when either changes.
class TileCache {
public:
    // Cells 0 to 10 are cached; Draw hands any other number to the sheet itself.
    static constexpr int32_t kTiles = 11;
    static constexpr int32_t kMaxW = 32, kMaxH = 20;

    // Once a frame, before the first Draw.
    void Refresh() {
        if (!Current()) Rebuild();
    }

    void Draw(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const {
        if (cell < 0 || cell >= kTiles || !tiles_[cell].valid) {
            gDungeonSheet.DrawCell(view, clip, x, y, cell);
            return;
        }
        const Tile& t = tiles_[cell];
        const int32_t x0 = x > clip.x ? x : clip.x;
        const int32_t x1 = x + t.w < clip.x + clip.width ? x + t.w : clip.x + clip.width;
        const int32_t y0 = y > clip.y ? y : clip.y;
        const int32_t y1 = y + t.h < clip.y + clip.height ? y + t.h : clip.y + clip.height;
        if (x0 >= x1 || y0 >= y1) return;
        uint16_t* const pixels = view.Pixels16();
        for (int32_t sy = y0; sy < y1; ++sy) {
            const int32_t r = sy - y;
            // Skips the columns and rows cut off by the clip: a tile at x 24 with the clip
            // starting at 32 begins at its column 8.
            const uint16_t* src = &t.px[r * kMaxW + (x0 - x)];
            // The pitch counts pixels, not bytes, because the pointer is to uint16_t.
            uint16_t* dst = pixels + intptr_t(sy) * view.pitch + x0;
            const int32_t n = x1 - x0;
            if (t.row[r] == kRowFull) {
                if (n == 16)  // a whole tile row: a fixed-size copy the compiler inlines
                    std::memcpy(dst, src, 16 * sizeof(uint16_t));
                else
                    std::memcpy(dst, src, size_t(n) * sizeof(uint16_t));
                continue;
            }
            if (t.row[r] == kRowEmpty) continue;
            const uint8_t* m = &t.mask[r * kMaxW + (x0 - x)];
            for (int32_t k = 0; k < n; ++k)
                if (m[k]) dst[k] = src[k];
        }
    }

private:
    struct Tile {
        bool valid;
        int32_t w, h;
        // Rows are always kMaxW apart, also for narrower tiles.
        uint16_t px[kMaxW * kMaxH];
        uint8_t mask[kMaxW * kMaxH];
        uint8_t row[kMaxH];  // kRowFull, kRowEmpty or kRowMixed within the tile's width
    };
    enum : uint8_t { kRowMixed = 0, kRowFull = 1, kRowEmpty = 2 };

    // The cache stands while the sheet holds the same bytes with the same
    // colours: a sheet loaded anew may come back at the address of an old one.
    bool Current() const {
        // With no sheet loaded the cache counts as current only if it was built from no sheet.
        if (gDungeonSheet.image == nullptr) return image_.empty();
        // The sizes must be compared first, or memcmp could read past the shorter buffer.
        if (image_.size() != gDungeonSheet.size ||
            std::memcmp(image_.data(), gDungeonSheet.image, image_.size()) != 0)
            return false;
        // Walks the cells in the same order as Rebuild, which stored 256 colours for each, so k is
        // where this cell's palette should lie. The two loops must be changed together.
        size_t k = 0;
        for (int32_t i = 0; i < kTiles; ++i) {
            V12Cell c;
            if (!gDungeonSheet.GetCell(i, &c)) continue;
            const uint16_t* pal = gDungeonSheet.Palette(c.palette);
            if (pal == nullptr || k + 256 > colours_.size() ||
                std::memcmp(&colours_[k], pal, 256 * sizeof(uint16_t)) != 0)
                return false;
            k += 256;
        }
        return k == colours_.size();
    }

    void Rebuild() {
        // A null image gives an empty range, leaving image_ empty, which is what Current looks for
        // in that case.
        image_.assign(gDungeonSheet.image, gDungeonSheet.image + (gDungeonSheet.image ? gDungeonSheet.size : 0));
        colours_.clear();
        for (int32_t i = 0; i < kTiles; ++i) {
            V12Cell c;
            if (!gDungeonSheet.GetCell(i, &c)) continue;
            const uint16_t* pal = gDungeonSheet.Palette(c.palette);
            if (pal != nullptr) colours_.insert(colours_.end(), pal, pal + 256);
        }
        // Coverage is found by drawing each cell twice, over black and over white. A pixel equal
        // in both was written by DrawCell; one that still differs (0x0000 against 0x7FFF) was left
        // untouched and is transparent.
        uint16_t a[kMaxW * kMaxH], b[kMaxW * kMaxH];
        SurfaceView va{a, 0, 0, kMaxW, kMaxH, kMaxW * 2}, vb{b, 0, 0, kMaxW, kMaxH, kMaxW * 2};
        for (int32_t i = 0; i < kTiles; ++i) {
            Tile& t = tiles_[i];
            t.valid = false;
            V12Cell c;
            // Missing or oversized cells stay invalid, so Draw falls back to the sheet for them.
            if (!gDungeonSheet.GetCell(i, &c) || c.width > kMaxW || c.height > kMaxH) continue;
            std::fill(a, a + kMaxW * kMaxH, uint16_t(0x0000));
            std::fill(b, b + kMaxW * kMaxH, uint16_t(0x7FFF));
            gDungeonSheet.DrawCell(va, ViewClip(va), 0, 0, i);
            gDungeonSheet.DrawCell(vb, ViewClip(vb), 0, 0, i);
            t.w = c.width;
            t.h = c.height;
            for (int32_t r = 0; r < kMaxH; ++r) {
                bool full = true, empty = true;
                for (int32_t k = 0; k < kMaxW; ++k) {
                    const int32_t j = r * kMaxW + k;
                    t.mask[j] = a[j] == b[j];
                    t.px[j] = a[j];
                    // Columns beyond the tile's width are always untouched and must not count, or
                    // a 16-wide tile could never have a full row.
                    if (k >= t.w) continue;
                    if (t.mask[j]) empty = false;
                    else full = false;
                }
                t.row[r] = full ? kRowFull : empty ? kRowEmpty : kRowMixed;
            }
            t.valid = true;
        }
    }

    // Copies of what the tiles were made from (kept between frames; filled
    // only when the sheet changes).
    std::vector<uint8_t> image_;
    std::vector<uint16_t> colours_;
    Tile tiles_[kTiles];
};
TileCache gTiles;

bool KeyLess(const SortRecord& a, const SortRecord& b) {
    // Compared as signed because rows above the view have negative heights: with gScrollY at 63,
    // row 0 lies at 60 - 63 = -3 and must sort first.
    const int32_t a1 = int32_t(a.key1), b1 = int32_t(b.key1);
    if (a1 != b1) return a1 < b1;
    return a.key2 < b.key2;
}

// Stable sort by (key1, key2): insertion sort of short runs, then bottom-up
// merges that skip runs already in order. The list is nearly sorted (it is
// filled row by row), so most merges are skipped.
void StableSortByKeys(SortRecord* r, int32_t n) {
    constexpr int32_t kRun = 32;
    for (int32_t start = 0; start < n; start += kRun) {
        const int32_t end = start + kRun < n ? start + kRun : n;
        for (int32_t i = start + 1; i < end; ++i) {
            // Only a strictly smaller key moves a record, so records with equal keys keep their
            // order.
            if (!KeyLess(r[i], r[i - 1])) continue;
            const SortRecord v = r[i];
            int32_t j = i;
            do {
                r[j] = r[j - 1];
                --j;
            } while (j > start && KeyLess(v, r[j - 1]));
            r[j] = v;
        }
    }
    for (int32_t width = kRun; width < n; width *= 2) {
        for (int32_t lo = 0; lo + width < n; lo += 2 * width) {
            const int32_t mid = lo + width;
            const int32_t hi = mid + width < n ? mid + width : n;
            if (!KeyLess(r[mid], r[mid - 1])) continue;  // already in order
            // On a tie the left run goes first, which keeps the sort stable. The scratch array has
            // kFieldSortCapacity entries, so n must not be larger than that.
            int32_t a = lo, b = mid, o = 0;
            while (a < mid && b < hi) gSortScratch[o++] = KeyLess(r[b], r[a]) ? r[b++] : r[a++];
            while (a < mid) gSortScratch[o++] = r[a++];
            // The rest of the right run is already in place.
            for (int32_t k = 0; k < o; ++k) r[lo + k] = gSortScratch[k];
        }
    }
}

// When the list is full the record is dropped: that object is not drawn this frame, but nothing is
// written past the end.
void AddRecord(int32_t& n, uint32_t payload, int32_t key1, int32_t key2) {
    if (n >= gFieldSortList.count) return;
    SortRecord& rec = gFieldSortList.records[n++];
    rec.payload = payload;
    rec.key1 = key1;
    rec.key2 = key2;
}

// Starts three rows early: with gScrollY at 160 this is row 7, whose top lies at y 60 + 112 - 160
// = 12.
int32_t FirstFieldRow() { return gScrollY / 16 - 3; }

// The last row is counted from the unclamped first one. With no scroll and a count of 36, the
// range -3 to 32 becomes 0 to 32.
void RowRange(int32_t count, int32_t* first, int32_t* last) {
    const int32_t r = FirstFieldRow();
    *first = r < 0 ? 0 : r;
    *last = r + count - 1 > kGridHeight - 1 ? kGridHeight - 1 : r + count - 1;
}

// True in an editor battle that is not running or while Ctrl is held. Actor levels are then shown
// and the queen's outline is left out.
bool BattleHeld() {
    return (gEditorFlags & kEditorBattle) && (gBattleRunning == 0 || (gHeldKeys & kKeyCtrl));
}

// 0, 1, 2, 1, ... of a 4-phase walk.
int32_t WalkFrame(int32_t phase) { return phase == 3 ? 1 : phase; }

}  // namespace

int32_t ActorSpriteIndex(int32_t kind, int32_t direction, int32_t index, int32_t status) {
    if (kind == kKindQueen && gQueenForm != 0) kind = 27 + gQueenForm;
    // Each kind has 12 sprites, three frames for each of four directions. Kind 2 with direction 4
    // gives 3 * (2 + 8 - 4) = 18, so its frames are 18 to 20.
    const int32_t base = 3 * (direction / 2 + 4 * kind - 4);
    if (status == kStatusFrozen) return base;
    // Adding the actor's index puts neighbours at different points of the walk, so a group does
    // not step in unison.
    const uint32_t t = uint32_t(index) + gFrameCounter;
    uint32_t phase;
    switch (kind) {
        case kKindBat: phase = t % 4; break;
        case kKindEvilEye:
        case kKindDevil: phase = (t / 3) % 4; break;
        case kKindGolem:
        case kKindDragon: phase = (t / 7) % 4; break;
        default: phase = (t / 4) % 4; break;
    }
    return base + WalkFrame(int32_t(phase));
}

void DrawTrapGauge(const SurfaceView& view, int32_t x, int32_t y, const DungeonCell& cell) {
    // No charge left means no gauge. The kind is checked because it indexes gBuildItems on the
    // next line.
    if (cell.trapCharge <= 0 || cell.trapKind >= kBuildItemCount) return;
    const int32_t recharge = gBuildItems[cell.trapKind].rechargeTicks;
    // Fills as the charge falls: with 100 recharge ticks and a charge of 25, the bar shows 75 of
    // 100.
    DrawBarGauge(view, RectXYWH{x, y + 7, 16, 2}, recharge - cell.trapCharge, recharge, 0x5BE2);
}

void DrawActor(const SurfaceView& view, const Actor& a) {
    int32_t px, py;
    WorldToScreen(a.x, a.y, &px, &py);
    const int32_t status = ActorStatus(a);
    const int32_t sprite = ActorSpriteIndex(a.kind, a.direction, a.index, status);
    // Pushes the sprite towards its facing, by the melee ticks times the direction's step.
    // DrawQueen repeats this so that her outline stays on her sprite.
    if (a.meleeTicks != 0) {
        px += a.meleeTicks * gDirDx[a.direction & 7];
        py += a.meleeTicks * gDirDy[a.direction & 7];
    }
    const int32_t x = px - 12;
    int32_t y = py - 28;
    // Drawn before y is changed for the Valkyrie, so the dark patch stays on the ground while she
    // bobs above it. Her marks and gauge use the changed y and move with her.
    gMainSheet.DrawCellRecolor(view, gFieldClip, x, y + 1, 32, gFadeTables[4]);
    if (a.kind == kKindValkyrie && status != kStatusFrozen) y -= gBlinkCounters.c12;

    if (a.hp == 0) {
        DrawChrCellFitted(view, gFieldClip, x, y, sprite);
    } else {
        gChrSheet.DrawCell(view, gFieldClip, x, y, sprite);
        if (status == kStatusFrozen) gChrSheet.DrawCellRecolor(view, gFieldClip, x, y, sprite, gTintBlue);
        if (a.flash != 0) gChrSheet.DrawCellRecolor(view, gFieldClip, x, y, sprite, gTintRed);
    }
    for (int32_t i = 0; i < a.happiness; ++i) gMainSheet.DrawCell(view, gFieldClip, x + 2 + 7 * i, y + 29, 14);
    if (a.hp != a.maxHp) {
        // The queen is tested first, so her index decides the colour whatever her flags say.
        const int32_t colour = a.index == kQueenIndex ? 0x70FF : (a.flags & kActorHuman) ? 0x7C45 : 0x172C;
        DrawBarGauge(view, RectXYWH{x + 2, y + 32, 20, 2}, a.hp, a.maxHp, colour);
    }
    if (a.flags & kActorPoseCounter) gChrSheet.DrawCellAdd(view, gFieldClip, x, y, sprite);
    if (status == kStatusBurning) {
        gEffectSheet.DrawCellAdd(view, gFieldClip, x - 52, y - 38, 384 + a.statusTimer % 12);
    } else if (status == kStatusLevelledUp) {
        // Full strength from 10 ticks up, then in proportion: 5 ticks left give 0.5.
        const float alpha = std::fmin(float(a.statusTimer) / 10.0f, 1.0f);
        gMainSheet.DrawCellAlpha(view, gFieldClip, x - 24, y + 8, 125, alpha);
    }
    if (BattleHeld()) {
        const int32_t end = DrawSpriteText(view, gFieldClip, x + 4, y + 24, "Lv", 2, 0, 0);
        // DrawNumber takes no clip of its own here, so the shared text clip is narrowed to the
        // field and then set back to the whole screen for later text.
        gTextClip = &gFieldClip;
        DrawNumber(view, end - 2, y + 18, a.level, 1, 0, 0, 0, 1.0f);
        gTextClip = &ViewClip(gScreenView);
    }
}

void DrawQueen(const SurfaceView& view, const Actor& q) {
    if (q.hp == 0) return;
    int32_t px, py;
    WorldToScreen(q.x, q.y, &px, &py);
    if (!(px > -24 && px < 920 && py > -32 && py < 512)) return;
    // Her outline cells run from 110, three per direction: direction 6 starts at 119. The walk
    // timing is that of the default case in ActorSpriteIndex, and the two have to match for the
    // outline to fit the sprite.
    int32_t cell = 110 + 3 * (q.direction / 2);
    if (ActorStatus(q) != kStatusFrozen)
        cell += WalkFrame(int32_t(((uint32_t(q.index) + gFrameCounter) / 4) % 4));
    if (q.meleeTicks != 0) {
        px += q.meleeTicks * gDirDx[q.direction & 7];
        py += q.meleeTicks * gDirDy[q.direction & 7];
    }
    DrawMainSilhouette(view, gFieldClip, px - 12, py - 28, cell);
}

int32_t BuildFieldDepthList(bool* hit, bool* cast) {
    *hit = false;
    *cast = false;
    int32_t n = 0;
    if (gFieldSortList.records == nullptr) return 0;
    int32_t first, last;
    // Three rows more than the ground pass takes at the bottom; objects here are drawn above their
    // own position, actors by 28 pixels.
    RowRange(39, &first, &last);
    for (int32_t r = first; r <= last; ++r) {
        const int32_t cy = kFieldTop + 16 * r - gScrollY;
        for (int32_t c = 0; c < kGridWidth; ++c) {
            DungeonCell& cell = CellAt(c, r);
            const int32_t cx = kFieldLeft + 16 * c - gScrollX;
            for (int32_t slot = 0; slot < 2; ++slot) {
                const uint16_t id = cell.occupants[slot];
                // Id 0 marks an empty slot, and ids past the table are skipped before they can
                // index it.
                if (id == 0 || id >= kActorCapacity) continue;
                Actor& a = ActorAt(id);
                // With 0 as second key, an actor level with a wall sorts before it, and so is
                // drawn behind it, wherever the wall's x is positive.
                AddRecord(n, id, int32_t(a.y) + kFieldTop - gScrollY, 0);
                if (a.flags & kActorHitPose) {
                    *hit = true;
                    // Clearing the flag makes each hit report once. Actors in rows outside this
                    // range keep theirs.
                    a.flags &= uint16_t(~kActorHitPose);
                } else if (a.flags & (kActorPoseSpare | kActorCastPose)) {
                    // A cast pose calls for the voice only when the spare flag is not set with it,
                    // yet both are cleared.
                    if ((a.flags & (kActorPoseSpare | kActorCastPose)) == kActorCastPose) *cast = true;
                    a.flags &= uint16_t(~(kActorPoseSpare | kActorCastPose));
                }
            }
            if (cell.block == 0) {
                // The column is added so that equal traps side by side show different frames.
                const uint32_t t = gTickCounter + uint32_t(c);
                if (cell.trapKind == kTrapFreezingStone)
                    AddRecord(n, kFieldTrapPayload + 86 + ((t >> 2) & 3), cy + 1, cx);
                else if (cell.trapKind == kTrapLandMine)
                    AddRecord(n, kFieldTrapPayload + 81 + ((t >> 2) & 1), cy + 1, cx);
            } else {
                AddRecord(n, kFieldWallPayload + cell.block, cy, cx);
                // One more than the wall's key, so the trap comes after its own wall and is drawn
                // on top. DrawField takes the 1 off again.
                if (cell.trapKind != 0) AddRecord(n, kFieldTrapPayload + TrapSpriteFrame(cell), cy + 1, cx);
            }
        }
    }
    StableSortByKeys(gFieldSortList.records, n);
    return n;
}

void PlayFieldSounds(bool hit, bool cast) {
    if (hit) {
        // The first frame of a run of hits always sounds; after that only every third battle tick
        // does, so a long fight does not play one each frame.
        if (gHitSoundRun == 0 || gBattleTick % 3 == 0) {
            int32_t s = RandomBetween(29, 32);
            // Never plays the same hit sound twice running: a repeated 30 becomes 31, and a
            // repeated 32 goes round to 29.
            if (s == gLastHitSound) s = s + 1 == 33 ? 29 : s + 1;
            PlaySe(s, 0);
            gLastHitSound = s;
        }
        ++gHitSoundRun;
    } else {
        gHitSoundRun = 0;
    }
    if (cast && gCastVoiceCooldown == 0) {
        PlaySe(50 + gNextCastVoice, 0);
        gCastVoiceCooldown = RandomBetween(0, 2) + 8;
        gNextCastVoice = RandomBetween(1, 3);
    }
    // Also runs in the call that set the cooldown, so a value of 8 is 7 on return and the next
    // voice can come eight calls later.
    if (gCastVoiceCooldown != 0) --gCastVoiceCooldown;
}

void DrawField(const SurfaceView& view) {
    // Must come before the first tile is drawn, or a newly loaded sheet would still show the old
    // tiles.
    gTiles.Refresh();
    int32_t first, last;
    RowRange(36, &first, &last);
    for (int32_t r = first; r <= last; ++r) {
        const int32_t y = kFieldTop + 16 * r - gScrollY;
        const DungeonCell* row = &CellAt(0, r);
        for (int32_t c = 0; c < kGridWidth; ++c) {
            const int32_t t = row[c].ground;
            if (t == 0) continue;
            const int32_t x = kFieldLeft + 16 * c - gScrollX;
            gTiles.Draw(view, gFieldClip, t == kGroundEntrance ? x - 8 : x, y, t);
        }
    }
    // A second pass over the same rows, because trap and corpse sprites reach into neighbouring
    // cells and ground drawn later would cover them.
    for (int32_t r = first; r <= last; ++r) {
        const int32_t y = kFieldTop + 16 * r - gScrollY;
        const DungeonCell* row = &CellAt(0, r);
        for (int32_t c = 0; c < kGridWidth; ++c) {
            const DungeonCell& cell = row[c];
            // Freezing stone stands up from the floor, so it is left to the depth-sorted list.
            if (cell.ground == 0 || cell.trapKind == kTrapFreezingStone) continue;
            const int32_t x = kFieldLeft + 16 * c - gScrollX;
            if (cell.trapKind != 0) {
                gTrapSheet.DrawCell(view, gFieldClip, x - 16, y - 16, TrapSpriteFrame(cell));
                DrawTrapGauge(view, x, y, cell);
            }
            if (cell.corpseCount != 0) gMainSheet.DrawCell(view, gFieldClip, x - 4, y - 16, 33);
        }
    }

    bool hit, cast;
    const int32_t n = BuildFieldDepthList(&hit, &cast);
    PlayFieldSounds(hit, cast);
    for (int32_t i = 0; i < n; ++i) {
        const SortRecord& rec = gFieldSortList.records[i];
        // The payload's range tells what it is: below kFieldWallPayload an actor id, below
        // kFieldTrapPayload a wall's block number, and above that a trap frame. The tests depend
        // on this order.
        if (rec.payload < kFieldWallPayload) {
            DrawActor(view, ActorAt(int32_t(rec.payload)));
            continue;
        }
        const int32_t x = rec.key2;
        if (rec.payload < kFieldTrapPayload) {
            gTiles.Draw(view, gFieldClip, x, int32_t(rec.key1) - 4, int32_t(rec.payload) - kFieldWallPayload);
            continue;
        }
        const int32_t y = int32_t(rec.key1) - 1;
        const int32_t s = int32_t(rec.payload) - kFieldTrapPayload;
        if (s < 86) {
            gTrapSheet.DrawCell(view, gFieldClip, x - 16, y - 16, s);
        } else {
            gMainSheet.DrawCellRecolor(view, gFieldClip, x - 4, y - 19, 32, gFadeTables[4]);
            gTrapSheet.DrawCell(view, gFieldClip, x - 16, y - 24, s);
        }
        // Undoes the placement to find the cell again for its charge; this is exact because x and
        // y were made from whole cells.
        const int32_t c = (x - kFieldLeft + gScrollX) / 16;
        const int32_t r = (y - kFieldTop + gScrollY) / 16;
        DrawTrapGauge(view, x, y - 4, CellAt(c, r));
    }

    // A negative column means that there is no cursor. The sprite starts 6 pixels left of and
    // above the cell, and its two frames swap every 6 frames.
    if (gCursorX >= 0) {
        const int32_t cell = 101 + int32_t((gFrameCounter / 6) & 1);
        gMainSheet.DrawCell(view, gFieldClip, 16 * gCursorX - gScrollX + 26, 16 * gCursorY - gScrollY + 54, cell);
    }

    const Actor& queen = Queen();
    if (gGameMode == 3) {
        int32_t px, py;
        WorldToScreen(queen.x, queen.y, &px, &py);
        const int32_t angle = int32_t(gQueenAim * 100.0f);
        const ActorKind& kind = gActorKinds[queen.kind < kActorKindCount ? int32_t(queen.kind) : int32_t(kKindQueen)];
        const int32_t reach = int32_t(kind.shotSpeed) * int32_t(kind.shotLife);
        // Dots every 32 pixels, starting 28 from the queen and ending before the shot's reach, its
        // speed times its life: a reach of 100 gives dots at 28, 60 and 92. Each is measured from
        // the queen anew, so rounding does not build up.
        for (int32_t d = 28; d < reach; d += 32) {
            float dx = float(px), dy = float(py);
            MoveByAngleTable(&dx, &dy, angle, float(d));
            gMainSheet.DrawCellAlpha(view, gFieldClip, int32_t(dx) - 12, int32_t(dy) - 16, 25, 0.7f);
        }
    }
    // Drawn last so that she shows through walls in front of her. The outline cells are for her
    // normal form only.
    if (!BattleHeld() && gQueenForm == 0) DrawQueen(view, queen);
}
