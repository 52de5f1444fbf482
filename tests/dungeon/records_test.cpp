// Stored records read from and written to their byte images: the cell, the
// actor and the arrival row sit at the offsets the files use.
#include <gtest/gtest.h>

#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"

namespace {

// Stores the low byte first, so 0x1234 becomes 0x34, 0x12. The tests then memcpy these bytes
// straight into a struct, which gives the same number back only on a little-endian host.
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Every byte not set here stays 0, so a field that moved would read 0 or a neighbour's value and
// fail its check. The image is 22 bytes and the copy takes sizeof cell, so the struct must not
// grow beyond that.
TEST(DungeonRecords, CellFieldsComeFromTheirFileOffsets) {
    uint8_t bytes[22] = {};
    bytes[0] = 2;
    bytes[1] = 5;
    Put16(bytes + 2, 0x1234);
    Put16(bytes + 4, 5999);
    bytes[6] = 2;
    bytes[7] = 14;
    bytes[8] = 27;
    bytes[9] = 0xF6;  // -10: active
    bytes[11] = 6;
    // The flags word 0x0301 has three bits set, and the check below expects exactly the three
    // named flags.
    Put16(bytes + 12, 0x0301);
    Put16(bytes + 14, 65535);
    bytes[16] = 255;
    bytes[17] = 150;
    DungeonCell cell;
    std::memcpy(&cell, bytes, sizeof cell);
    EXPECT_EQ(cell.ground, 2);
    EXPECT_EQ(cell.block, 5);
    EXPECT_EQ(cell.occupants[0], 0x1234);
    EXPECT_EQ(cell.occupants[1], 5999);
    EXPECT_EQ(cell.occupantCount, 2);
    EXPECT_EQ(cell.trapKind, 14);
    EXPECT_EQ(cell.trapParam, 27);
    EXPECT_EQ(cell.trapCharge, -10);
    EXPECT_EQ(cell.trapDirection, 6);
    EXPECT_EQ(cell.flags, kCellSolid | kCellPreset | kCellBaseSolid);
    EXPECT_EQ(cell.reach, kReachUnreached);
    EXPECT_EQ(cell.corpseCount, 255);
    EXPECT_EQ(cell.corpseTimer, 150);
}

// A cell's place is x + 56 * y, at 22 bytes a cell: (3, 2) is cell 115, so byte 2530. Column 55 is
// the last of a row, and (55, 63) gives 55 + 3528 = 3583.
TEST(DungeonRecords, GridIsRowMajor) {
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&CellAt(3, 2)) - reinterpret_cast<uint8_t*>(&gDungeonGrid),
              (3 + 56 * 2) * 22);
    EXPECT_EQ(CellIndexOf(&CellAt(55, 63)), 3583);
}

TEST(DungeonRecords, ActorFieldsComeFromTheirFileOffsets) {
    uint8_t bytes[76] = {};
    float x = 24.5f, heading = 1.5f;
    std::memcpy(bytes + 0, &x, 4);
    std::memcpy(bytes + 8, &heading, 4);
    Put16(bytes + 16, 77);
    Put16(bytes + 20, kActorHuman | kActorHealer);
    // Stored as 0xFFFD. It reads back as -3 only while hp is a signed 16-bit field; mp below must
    // be unsigned to hold 250.
    Put16(bytes + 22, uint16_t(-3));
    Put16(bytes + 24, 300);
    bytes[34] = 30;
    bytes[40] = 24;
    bytes[42] = 27;
    Put32(bytes + 52, 0xC0000000u);
    Put32(bytes + 56, 0x00000003u);
    bytes[60] = 17;
    bytes[65] = 250;
    Put16(bytes + 70, 0x601);
    bytes[72] = 3;
    Actor a;
    std::memcpy(&a, bytes, sizeof a);
    EXPECT_EQ(a.x, 24.5f);
    EXPECT_EQ(a.heading, 1.5f);
    EXPECT_EQ(a.index, 77);
    EXPECT_EQ(a.flags, kActorHuman | kActorHealer);
    EXPECT_EQ(a.hp, -3);
    EXPECT_EQ(a.maxHp, 300);
    EXPECT_EQ(a.level, 30);
    EXPECT_EQ(a.kind, 24);
    EXPECT_EQ(a.item, 27);
    EXPECT_EQ(a.path.high, 0xC0000000u);  // high word first
    EXPECT_EQ(a.path.low, 3u);
    EXPECT_EQ(a.pathSteps, 17);
    EXPECT_EQ(a.mp, 250);
    EXPECT_EQ(a.goalsMet, 0x601);
    EXPECT_EQ(a.happiness, 3);
}

// The offsets chain together: 128 rows of 44 bytes after a 4-byte head end at 5636, and 128
// scripts of 3136 bytes from there end at 407044, where the time limit sits. A change to either
// size or count moves everything behind it.
TEST(DungeonRecords, HumanBlockRowsAndScriptsSitAtTheirOffsets) {
    // Static storage keeps this block of over 400 KB off the stack. It outlives the test, hence
    // the memset before use.
    static HumanBlock block;
    std::memset(&block, 0, sizeof block);
    uint8_t* base = reinterpret_cast<uint8_t*>(&block);
    base[4 + 44 * 2 + 0] = 13;  // row 2 class
    base[4 + 44 * 2 + 5] = 9;   // row 2 script slot
    base[5636 + 3136 * 9] = 'R';
    Put32(base + 407044, 12000);
    EXPECT_EQ(block.rows[2].kind, 13);
    EXPECT_EQ(block.rows[2].scriptSlot, 9);
    EXPECT_EQ(block.scripts[9].text[0], 'R');
    EXPECT_EQ(block.timeLimit, 12000);
}

TEST(DungeonRecords, KindTableRowsByKind) {
    // Spot rows that the rules single out: the three queen forms, the healers' classes, flyers' rows.
    struct Case {
        int kind, hp, mp, attack, hit, defence, magicAttack, speed, eye, shotSpeed, shotLife, goals;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 100, 10, 4, 94, 1, 12, 8, 8, 23, 10, 0},
        {8, 300, 6, 20, 85, 8, 20, 4, 5, 18, 10, 0},
        {11, 100, 0, 5, 85, 1, 0, 4, 5, 0, 0, 0},
        {18, 90, 7, 9, 92, 2, 5, 5, 7, 9, 10, 0x281},
        {25, 140, 7, 18, 96, 5, 0, 5, 9, 0, 0, 0x501},
        {27, 100, 5, 5, 85, 1, 0, 4, 8, 0, 0, 0x001},
        {28, 320, 0, 22, 95, 6, 0, 4, 8, 20, 10, 0},
        {29, 80, 10, 2, 90, 1, 16, 9, 8, 20, 10, 0},
    };
    // Each check prints the kind, because all rows share the same lines and a failure would not
    // otherwise tell which row is wrong.
    for (const Case& c : cases) {
        const ActorKind& k = gActorKinds[c.kind];
        EXPECT_EQ(k.hp, c.hp) << c.kind;
        EXPECT_EQ(k.mp, c.mp) << c.kind;
        EXPECT_EQ(k.attack, c.attack) << c.kind;
        EXPECT_EQ(k.hit, c.hit) << c.kind;
        EXPECT_EQ(k.defence, c.defence) << c.kind;
        EXPECT_EQ(k.magicAttack, c.magicAttack) << c.kind;
        EXPECT_EQ(k.speed, c.speed) << c.kind;
        EXPECT_EQ(k.eye, c.eye) << c.kind;
        EXPECT_EQ(k.shotSpeed, c.shotSpeed) << c.kind;
        EXPECT_EQ(k.shotLife, c.shotLife) << c.kind;
        EXPECT_EQ(k.goals, c.goals) << c.kind;
    }
}

}  // namespace
