// The game's linear congruential generator.
#include "engine/base/random.h"

#include "platform/clock.h"

// Draws from one shared 32-bit state, so each draw moves the sequence for all later callers, and
// an equal seed repeats it.
static uint32_t gRandomState = 1;

void SeedRandomFromClock() { gRandomState = uint32_t(PlatCalendarTime()); }

void ReseedRandom() {
    SeedRandom(uint32_t(PlatCalendarTime()));
    SeedRandom(RandomWide());
}

void SeedRandom(uint32_t seed) { gRandomState = seed; }

int32_t RandomNext() {
    gRandomState = gRandomState * 214013u + 2531011u;
    // Seed 1 gives state 2745024, whose upper bits yield 41.
    return int32_t((gRandomState >> 16) & 0x7FFF);
}

int32_t RandomDraw(int32_t) { return RandomNext(); }

int32_t RandomBelow(int32_t n) {
    // Zero returns without a draw, leaving the state alone.
    if (n == 0) return 0;
    int32_t r = RandomNext();
    return r % n;
}

int32_t RandomBetween(int32_t a, int32_t b) {
    int32_t lo = a < b ? a : b;
    int32_t hi = a < b ? b : a;
    // Both ends count: 3 and 1 give a width of 3, so 1 to 3.
    return RandomBelow(int32_t(uint32_t(hi) - uint32_t(lo) + 1u)) + lo;
}

uint32_t RandomWide() {
    uint32_t r1 = uint32_t(RandomNext());
    uint32_t r2 = uint32_t(RandomNext());
    uint32_t r3 = uint32_t(RandomNext());
    return (r1 * 512u + r2) * 256u + r3;
}

uint32_t RandomState() { return gRandomState; }
