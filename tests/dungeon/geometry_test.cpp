// Angles, directions, the trig tables and the world, screen and pointer conversions.
#include "tests/dungeon/dungeon_fixture.h"

#include <cmath>

namespace dtest {
namespace {

using GeometryTest = DungeonTest;

// Zero points down (+y) and the angle grows toward +x, so it acts like atan2(dx, dy) wrapped to
// 0..2 pi. Two equal points give 0.
TEST_F(GeometryTest, AngleBetweenFollowsTheDownIsZeroConvention) {
    struct Case {
        float dx, dy, angle;
    } cases[] = {
        {0, 0, 0.0f}, {0, 5, 0.0f}, {0, -5, kPiF}, {5, 0, kPiF / 2}, {-5, 0, kPiF * 1.5f},
        {3, 3, kPiF / 4}, {3, -3, kPiF * 0.75f}, {-3, -3, kPiF * 1.25f}, {-3, 3, kPiF * 1.75f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AngleBetween(10, 20, 10 + c.dx, 20 + c.dy), c.angle, 1e-5) << c.dx << "," << c.dy;
    // Moving along the angle leads to the point.
    float x = 10, y = 20;
    // A 3-4-5 triangle: 5 units along the angle must land on (13, 24). The 1e-4 tolerance is too
    // tight for a lookup in the 0.01-step trig tables.
    MoveByAngle(&x, &y, AngleBetween(10, 20, 13, 24), 5.0f);
    EXPECT_NEAR(x, 13.0f, 1e-4);
    EXPECT_NEAR(y, 24.0f, 1e-4);
}

// Directions run clockwise from 0 = up, against the angle, and sectors are cut, not rounded:
// direction = 4 - floor(angle / (pi / 4)), modulo 8. For 6.0 the floor is 7, and 4 - 7 = -3 wraps
// to 5.
TEST_F(GeometryTest, AngleToDirectionSectors) {
    struct Case {
        float a;
        int dir;
    } cases[] = {
        {0.0f, 4},         {kPiF / 4, 3}, {kPiF / 2, 2}, {kPiF, 0},     {kPiF - 0.01f, 1}, {6.0f, 5},
        {kPiF * 1.5f, 6}, {kPiF * 1.25f, 7}, {kTwoPi - 0.0001f, 5}, {kPiF * 0.75f, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(AngleToDirection(c.a), c.dir) << c.a;
    // Each direction's angle is the very start of its sector, so a value rounded slightly low
    // would come back as the next direction.
    for (int d = 0; d < 8; ++d) EXPECT_EQ(AngleToDirection(DirectionToAngle(d)), d) << d;
    EXPECT_EQ(DirectionToAngle(9), DirectionToAngle(1));
    EXPECT_EQ(DirectionToAngle(-2), DirectionToAngle(6));
}

TEST_F(GeometryTest, NormalizeAngleAndTableIndexes) {
    // Exactly 2 pi is left as it is, so table indexes reach 628.
    float a = kTwoPi;
    NormalizeAngle(&a);
    EXPECT_EQ(a, kTwoPi);
    a = -0.5f;
    NormalizeAngle(&a);
    EXPECT_FLOAT_EQ(a, kTwoPi - 0.5f);
    a = 3.0f * kTwoPi + 1.0f;
    NormalizeAngle(&a);
    EXPECT_NEAR(a, 1.0f, 1e-5);
    // A negative angle indexes the table after normalising, never entry 65535.
    EXPECT_EQ(AngleTableIndex(-0.5f), uint16_t((kTwoPi - 0.5f) * 100.0f));
    EXPECT_EQ(AngleTableIndex(kTwoPi), 628);
    EXPECT_EQ(AngleTableIndex(1.234f), 123);
    EXPECT_EQ(AngleTableIndex(NAN), 0);
    EXPECT_FLOAT_EQ(gSinTable[157], float(std::sin(1.57)));
    EXPECT_FLOAT_EQ(gCosTable[629], float(std::cos(6.29)));
    float dx, dy;
    // Pi / 2 becomes entry 157, that is 1.57, whose cosine times 10 is about 0.008; hence the
    // looser bound on dy.
    PolarOffset(AngleTableIndex(kPiF / 2), &dx, &dy, 10.0f);
    EXPECT_NEAR(dx, 10.0f, 1e-3);
    EXPECT_NEAR(dy, 0.0f, 1e-2);
}

TEST_F(GeometryTest, RadiusAndScreenConversions) {
    EXPECT_TRUE(WithinRadius(0, 0, 3, 4, 5));
    EXPECT_FALSE(WithinRadius(0, 0, 3, 5, 5));
    EXPECT_TRUE(WithinRadius(100000, 0, -100000, 0, 200000));  // no 32-bit overflow
    gScrollX = 0;
    gScrollY = 96;
    int32_t sx, sy;
    // Screen is world plus (32, 60) minus the scroll, fraction dropped: 200 + 60 - 96 = 164.
    WorldToScreen(100.7f, 200.9f, &sx, &sy);
    EXPECT_EQ(sx, 132);
    EXPECT_EQ(sy, 164);
    float fx, fy;
    WorldToScreenF(100.5f, 200.5f, &fx, &fy);
    EXPECT_FLOAT_EQ(fx, 132.5f);
    EXPECT_FLOAT_EQ(fy, 164.5f);
    gMouseX = 132;
    gMouseY = 164;
    int32_t wx, wy;
    MouseToWorld(&wx, &wy);
    EXPECT_EQ(wx, 100);
    EXPECT_EQ(wy, 200);
}

TEST_F(GeometryTest, StickAngleNeedsAPushAndTheJoystickWord) {
    // The marker -1 shows that a refused reading leaves the output untouched.
    float a = -1.0f;
    gMainWindow.joyWord = 1;
    EXPECT_EQ(StickAngle(127 << 8, 127 << 8, &a), 0);  // centred, a button newly pressed
    EXPECT_EQ(a, -1.0f);
    EXPECT_EQ(StickAngle(65535, 65535, &a), 1);  // lower right corner
    EXPECT_FLOAT_EQ(a, kPiF / 4);
    gMainWindow.joyWord = 0;
    EXPECT_EQ(StickAngle(65535, 65535, &a), 0);
}

TEST_F(GeometryTest, BuildTrigTablesResetsTheFieldScroll) {
    gScrollX = 16;
    gScrollY = 320;
    // Building the tables also zeroes the scroll, so a test must set its scroll afterwards.
    BuildTrigTables();
    EXPECT_EQ(gScrollX, 0);
    EXPECT_EQ(gScrollY, 0);
}

}  // namespace
}  // namespace dtest
