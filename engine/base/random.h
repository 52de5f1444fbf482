// The game's one random number generator (state * 214013 + 2531011).
#pragma once

#include <cstdint>

// Seeds from the calendar time: the first build of the generator
// (global object kGlobalRandom); InitGame reseeds it (ReseedRandom).
void SeedRandomFromClock();
void ReseedRandom();
void SeedRandom(uint32_t seed);
int32_t RandomNext();
int32_t RandomDraw(int32_t ignored = 0);
int32_t RandomBelow(int32_t n);
int32_t RandomBetween(int32_t a, int32_t b);
uint32_t RandomWide();
uint32_t RandomState();  // for tests and replays
