// The story scenes: the prologue before the first story game, with the pact
// the player accepts or refuses, and the queen's transformation.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

class CVH;

enum : int32_t { kStoryPrologue = 0, kStoryTransformation = 1 };

// 0 done, 1 the prologue was refused (the boot scene is installed again), -1 quit.
int32_t PlayStoryScene(int32_t kind);
// One page of a story table over the background; 0 or -1.
int32_t ShowStoryPage(const CVH& background, const SurfaceView& work, int32_t row, const char* const* table);
// The short ending after a refusal, back to the title; 0 or -1.
int32_t PlayRefusalEnding();

// The two text tables, row = page + 4 x (1 for Japanese, 0 otherwise).
extern const char* const kPrologueTexts[8];
extern const char* const kTransformationTexts[8];
