// The field renderer: the depth list of a fixture field, equal keys in the
// order they were added, pixels of the drawn fixture, the sprite cells and
// the battle sounds started from the actors' one-shot bits.
#include <algorithm>
#include <vector>

#include "engine/main_loop.h"
#include "graphics/color.h"
#include "tests/dungeon/play_fixture.h"

namespace {

using ptest::PlayTest;
using testing_support::TestCell;
using uitest::PlayedSounds;

// Palette indexes of the test sheets and the colours they show.
enum : int {
    kGround = 2,   // 0x03E0
    kWall = 3,     // 0x7C00
    kEntrance = 4, // 0x001F
    kTrap = 5,     // 0x7FE0
    kTrapAlt = 6,  // 0x7C1F
    kChr = 7,      // 0x03FF
    kCorpse = 8,   // 0x4210
};
uint16_t Colour(int index) { return uitest::kColours[index]; }

TestCell Filled(int w, int h, int index, int fx = 0, int fy = 0, int fw = -1, int fh = -1) {
    TestCell c(w, h);
    c.Fill(fx, fy, fw < 0 ? w : fw, fh < 0 ? h : fh, index);
    return c;
}

// The field's sheets: ground and walls, traps covering exactly their cell
// (the land mine's second frame only its left half), characters 24 x 40.
class Field : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        std::vector<TestCell> dungeon(11, Filled(16, 16, kGround));
        for (int b = 4; b <= 6; ++b) dungeon[size_t(b)] = Filled(16, 20, kWall);
        dungeon[10] = Filled(32, 16, kEntrance);
        uitest::Attach(gDungeonSheet, dungeon);
        std::vector<TestCell> traps(90, Filled(48, 48, kTrap, 16, 16, 16, 16));
        traps[82] = Filled(48, 48, kTrapAlt, 16, 16, 8, 16);
        uitest::Attach(gTrapSheet, traps);
        uitest::Attach(gChrSheet, std::vector<TestCell>(12 * 29, Filled(24, 40, kChr)));
        std::vector<TestCell> main(126, TestCell(1, 1));
        main[32] = Filled(24, 8, kGround);  // the shadow: only its shape is used
        main[33] = Filled(8, 20, kCorpse);
        uitest::Attach(gMainSheet, main);
        uitest::Attach(gEffectSheet, std::vector<TestCell>(1, TestCell(1, 1)));
        BuildBlendTable(&gTintRed, 246, 32, 18, 0.4f);
        BuildBlendTable(&gTintBlue, 32, 48, 255, 0.4f);
    }
    void TearDown() override {
        gDungeonSheet.FreeData();
        gTrapSheet.FreeData();
        gChrSheet.FreeData();
        gEffectSheet.FreeData();
        std::memset(&gTintRed, 0, sizeof gTintRed);
        std::memset(&gTintBlue, 0, sizeof gTintBlue);
        gTickCounter = 0;
        gFrameCounter = 0;
        PlayTest::TearDown();
    }
    static uint16_t Pixel(int x, int y) { return gScreenView.Pixels16()[size_t(y) * 960 + size_t(x)]; }
};

// Columns 4..11 of rows 4..7: a wall arrow facing right at (4, 5), a zombie
// at (6, 5) with a wall in front of it at (6, 6), a land mine at (5, 6) and
// a freezing stone at (10, 5).
const std::vector<std::string> kFixture = {
    "########",
    "A.z...F#",
    "#L#....#",
    "########",
};
const dtest::Legend kLegend = {{'A', dtest::WallTrap(kTrapWallArrow, 2)},
                               {'L', dtest::Trap(kTrapLandMine)},
                               {'F', dtest::Trap(kTrapFreezingStone)}};

struct Record {
    uintptr_t payload;
    int32_t key1, key2;
    bool operator==(const Record& o) const { return payload == o.payload && key1 == o.key1 && key2 == o.key2; }
};
std::ostream& operator<<(std::ostream& os, const Record& r) {
    return os << "{" << r.payload << ", " << r.key1 << ", " << r.key2 << "}";
}

std::vector<Record> DepthList(int n) {
    std::vector<Record> out;
    for (int i = 0; i < n; ++i) {
        const SortRecord& r = gFieldSortList.records[i];
        out.push_back({r.payload, int32_t(r.key1), r.key2});
    }
    return out;
}

TEST_F(Field, TheDepthListOfAFixtureField) {
    dtest::LoadMap(kFixture, kLegend, 4, 4);
    gTickCounter = 7;  // the mine's animation step ((7 + 5) >> 2) & 1 = 1, the stone's ((7 + 10) >> 2) & 3 = 0
    const int zombie = dtest::ActorIn(6, 5).index;
    auto wall = [](int x, int y) { return uintptr_t(6000 + CellAt(x, y).block); };
    // Rows 4..7 lie at screen y 124, 140, 156, 172; columns 4..11 at x 96..208.
    std::vector<Record> expected;
    for (int x = 4; x <= 11; ++x) expected.push_back({wall(x, 4), 124, 32 + 16 * x});
    expected.push_back({wall(4, 5), 140, 96});
    expected.push_back({wall(11, 5), 140, 208});
    expected.push_back({7000 + 13, 141, 96});   // the wall arrow facing right, one below its wall
    expected.push_back({7000 + 86, 141, 192});  // the freezing stone
    expected.push_back({uintptr_t(zombie), 148, 0});
    expected.push_back({wall(4, 6), 156, 96});
    expected.push_back({wall(6, 6), 156, 128});
    expected.push_back({wall(11, 6), 156, 208});
    expected.push_back({7000 + 82, 157, 112});  // the land mine's second frame
    for (int x = 4; x <= 11; ++x) expected.push_back({wall(x, 7), 172, 32 + 16 * x});
    bool hit = true, cast = true;
    const int n = BuildFieldDepthList(&hit, &cast);
    EXPECT_EQ(DepthList(n), expected);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(cast);
}

TEST_F(Field, EqualKeysKeepTheOrderTheyWereAddedIn) {
    dtest::LoadMap({"......", "..zz..", "......"}, {}, 10, 10);
    // Two actors in one cell at one height, then a third entered beside them:
    // the occupants come in slot order.
    Actor& a = dtest::ActorIn(12, 11);
    Actor& b = dtest::ActorIn(13, 11);
    LeaveCell(b);
    b.x = a.x;
    EnterCell(b, CellAt(12, 11));
    ASSERT_EQ(CellAt(12, 11).occupants[1], b.index);
    bool hit, cast;
    const int n = BuildFieldDepthList(&hit, &cast);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(gFieldSortList.records[0].payload, a.index);
    EXPECT_EQ(gFieldSortList.records[1].payload, b.index);
}

TEST_F(Field, ALargeFieldSortsLikeAStableSortOfTheCellOrder) {
    dtest::GenerateBattlefield(7, 150, 150);
    dtest::MapRandom rnd(3);
    // Actors anywhere in their cells, many on equal heights.
    for (int i = 2; i < gActorEnd; ++i) {
        Actor& a = ActorAt(i);
        if (a.index == 0) continue;
        const int cy = int(a.y) / 16;
        a.y = float(cy * 16 + rnd.Below(4) * 5);
    }
    gScrollY = 160;
    // The records in the order the pass adds them: rows, columns, occupants, wall, trap.
    std::vector<Record> added;
    for (int r = 160 / 16 - 3; r <= 160 / 16 - 3 + 38 && r < kGridHeight; ++r)
        for (int c = 0; c < kGridWidth; ++c) {
            const DungeonCell& cell = CellAt(c, r);
            const int cx = 32 + 16 * c, cy = 60 + 16 * r - gScrollY;
            for (uint16_t o : cell.occupants)
                if (o != 0) added.push_back({o, int32_t(ActorAt(o).y) + 60 - gScrollY, 0});
            if (cell.block == 0) {
                const uint32_t t = gTickCounter + uint32_t(c);
                if (cell.trapKind == kTrapFreezingStone) added.push_back({7000 + 86 + ((t >> 2) & 3), cy + 1, cx});
                else if (cell.trapKind == kTrapLandMine) added.push_back({7000 + 81 + ((t >> 2) & 1), cy + 1, cx});
            } else {
                added.push_back({uintptr_t(6000 + cell.block), cy, cx});
                if (cell.trapKind != 0) added.push_back({uintptr_t(7000 + TrapSpriteFrame(cell)), cy + 1, cx});
            }
        }
    std::stable_sort(added.begin(), added.end(), [](const Record& a, const Record& b) {
        return a.key1 != b.key1 ? a.key1 < b.key1 : a.key2 < b.key2;
    });
    bool hit, cast;
    const int n = BuildFieldDepthList(&hit, &cast);
    ASSERT_GT(n, 500);
    EXPECT_EQ(DepthList(n), added);
    gScrollY = 0;
}

TEST_F(Field, PixelsOfTheDrawnFixture) {
    dtest::LoadMap(kFixture, kLegend, 4, 4);
    SetCellTrap(CellAt(9, 5), 0, 0);
    CellAt(9, 5).corpseCount = 1;   // a corpse on plain floor is drawn
    CellAt(10, 5).corpseCount = 1;  // on the freezing stone it is not
    Actor& dead = *SpawnActor(7, 6, kKindFighter, 0);
    dead.hp = 0;
    SetActorStatus(dead, kStatusFrozen);
    dead.flash = 3;
    gTickCounter = 7;
    gCursorX = -1;
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    DrawField(gScreenView);
    // Ground of the floor cell (5, 5) at (112, 140).
    EXPECT_EQ(Pixel(118, 150), Colour(kGround));
    // The zombie at (136, 148) is drawn over the wall of its own row and under
    // the wall in front of it, which covers its lower part (rows 152 on).
    EXPECT_EQ(Pixel(136, 130), Colour(kChr));
    EXPECT_EQ(Pixel(136, 150), Colour(kChr));
    EXPECT_EQ(Pixel(136, 156), Colour(kWall));
    // The land mine: the animated frame's left half over the flat frame.
    EXPECT_EQ(Pixel(113, 165), Colour(kTrapAlt));
    EXPECT_EQ(Pixel(124, 165), Colour(kTrap));
    // The corpse on the floor at (172, 124); none on the freezing stone.
    EXPECT_EQ(Pixel(174, 141), Colour(kCorpse));
    EXPECT_NE(Pixel(190, 141), Colour(kCorpse));
    // Nothing of the field outside its clip.
    EXPECT_EQ(Pixel(31, 150), 0);
    // The dead Fighter at (152, 164): squeezed to 8 pixels, neither blue nor red.
    EXPECT_EQ(Pixel(151, 166), Colour(kChr));
    EXPECT_NE(Pixel(143, 166), Colour(kChr));
    EXPECT_NE(Pixel(160, 166), Colour(kChr));
    const uint16_t blue = gTintBlue[Colour(kChr)], red = gTintRed[Colour(kChr)];
    for (int y = 130; y < 185; ++y)
        for (int x = 150; x < 190; ++x) {
            ASSERT_NE(Pixel(x, y), blue) << x << "," << y;
            ASSERT_NE(Pixel(x, y), red) << x << "," << y;
        }
}

TEST_F(Field, AFrozenLiveActorIsTintedBlueAndAFlashingOneRed) {
    dtest::LoadMap({"...", ".z.", "..."}, {}, 10, 10);
    Actor& z = dtest::ActorIn(11, 11);
    SetActorStatus(z, kStatusFrozen);
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    DrawField(gScreenView);
    EXPECT_EQ(Pixel(32 + 11 * 16 + 8, 60 + 11 * 16), gTintBlue[Colour(kChr)]);
    SetActorStatus(z, kStatusNormal);
    z.flash = 2;
    DrawField(gScreenView);
    EXPECT_EQ(Pixel(32 + 11 * 16 + 8, 60 + 11 * 16), gTintRed[Colour(kChr)]);
}

struct SpriteCase {
    int kind, direction, index, status;
    uint32_t frame;
    int queenForm, cell;
};

TEST_F(PlayTest, ActorSpriteCells) {
    const SpriteCase cases[] = {
        {kKindFighter, 4, 0, 0, 0, 0, 3 * (2 + 44)},          // 12 x 11 + 3 x 2, frame 0
        {kKindFighter, 4, 0, 0, 4, 0, 3 * (2 + 44) + 1},      // (t / 4) mod 4 = 1
        {kKindFighter, 4, 0, 0, 12, 0, 3 * (2 + 44) + 1},     // phase 3 shows frame 1
        {kKindFighter, 4, 0, 0, 8, 0, 3 * (2 + 44) + 2},
        {kKindBat, 0, 2, 0, 0, 0, 3 * 12 + 2},                // the bat steps every frame
        {kKindEvilEye, 2, 0, 0, 6, 0, 3 * (1 + 16) + 2},      // (t / 3) mod 4
        {kKindDragon, 6, 0, 0, 21, 0, 3 * (3 + 28) + 1},      // (t / 7) mod 4 = 3: frame 1
        {kKindFighter, 4, 0, kStatusFrozen, 8, 0, 3 * (2 + 44)},  // frozen: frame 0
        {kKindQueen, 4, 1, 0, 3, 1, 3 * (2 + 4 * 28 - 4) + 1},    // her second form is kind 28
        {kKindQueen, 4, 1, 0, 3, 0, 3 * 2 + 1},
    };
    for (const SpriteCase& c : cases) {
        gFrameCounter = c.frame;
        gQueenForm = uint8_t(c.queenForm);
        EXPECT_EQ(ActorSpriteIndex(c.kind, c.direction, c.index, c.status), c.cell) << c.kind << " " << c.frame;
    }
    gFrameCounter = 0;
    gQueenForm = 0;
}

TEST_F(PlayTest, HitSoundsEveryThirdTickOfARunAndNeverTheSameTwice) {
    std::vector<int> ticksWithSound;
    for (int tick = 10; tick <= 15; ++tick) {
        gBattleTick = tick;
        headless::ClearAudioLog();
        PlayFieldSounds(true, false);
        const std::vector<int> s = PlayedSounds();
        if (!s.empty()) {
            ticksWithSound.push_back(tick);
            EXPECT_GE(s[0], 29);
            EXPECT_LE(s[0], 32);
        }
    }
    EXPECT_EQ(ticksWithSound, (std::vector<int>{10, 12, 15}));
    EXPECT_EQ(gHitSoundRun, 6);
    PlayFieldSounds(false, false);
    EXPECT_EQ(gHitSoundRun, 0);
    // A draw of 32 after a 32 plays 29.
    uint32_t seed = 0;
    for (;; ++seed) {
        SeedRandom(seed);
        if (RandomBetween(29, 32) == 32) break;
    }
    SeedRandom(seed);
    gLastHitSound = 32;
    headless::ClearAudioLog();
    PlayFieldSounds(true, false);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{29});
    EXPECT_EQ(gLastHitSound, 29);
}

TEST_F(PlayTest, CastVoicesWaitForTheirCooldown) {
    gNextCastVoice = 2;
    headless::ClearAudioLog();
    PlayFieldSounds(false, true);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{52});
    EXPECT_GE(gCastVoiceCooldown, 7);  // 8..10, lowered once already
    EXPECT_LE(gCastVoiceCooldown, 9);
    const int wait = gCastVoiceCooldown;
    headless::ClearAudioLog();
    for (int i = 0; i < wait; ++i) PlayFieldSounds(false, true);
    EXPECT_EQ(PlayedSounds(), std::vector<int>{});
    PlayFieldSounds(false, true);
    EXPECT_EQ(PlayedSounds().size(), 1u);
}

TEST_F(Field, TheDepthPassTakesTheOneShotBits) {
    dtest::LoadMap({"...", ".zz", "..."}, {}, 10, 10);
    Actor& a = dtest::ActorIn(11, 11);
    Actor& b = dtest::ActorIn(12, 11);
    a.flags |= kActorHitPose | kActorCastPose;
    b.flags |= kActorCastPose | kActorPoseSpare;  // both cast bits: cleared, no cast noted
    bool hit, cast;
    BuildFieldDepthList(&hit, &cast);
    EXPECT_TRUE(hit);
    EXPECT_FALSE(cast);
    EXPECT_EQ(a.flags & kActorHitPose, 0);
    EXPECT_NE(a.flags & kActorCastPose, 0);  // a hit leaves the cast bits for the next frame
    EXPECT_EQ(b.flags & (kActorCastPose | kActorPoseSpare), 0);
    BuildFieldDepthList(&hit, &cast);
    EXPECT_FALSE(hit);
    EXPECT_TRUE(cast);
    EXPECT_EQ(a.flags & kActorCastPose, 0);
}

}  // namespace

namespace {

TEST_F(Field, ATileSheetLoadedAnewIsDrawnWithItsOwnColours) {
    dtest::LoadMap({"...", "..."}, {}, 10, 10);
    FillRect(gScreenView, 0, 0, 960, 540, 0);
    DrawField(gScreenView);
    EXPECT_EQ(Pixel(32 + 10 * 16 + 4, 60 + 10 * 16 + 4), Colour(kGround));
    // The same layout in other colours (the new image may take the old one's place).
    for (int round = 0; round < 3; ++round) {
        const int index = round % 2 ? kGround : kCorpse;
        std::vector<TestCell> dungeon(11, Filled(16, 16, index));
        for (int b = 4; b <= 6; ++b) dungeon[size_t(b)] = Filled(16, 20, kWall);
        dungeon[10] = Filled(32, 16, kEntrance);
        uitest::Attach(gDungeonSheet, dungeon);
        DrawField(gScreenView);
        EXPECT_EQ(Pixel(32 + 10 * 16 + 4, 60 + 10 * 16 + 4), Colour(index)) << round;
    }
}

}  // namespace
