// Blocking screen transitions on the frame buffer and the blur behind menus.
// Each transition is a modal frame loop: it sets its own frame period, clears
// the input, draws one step per frame, presents and waits, and puts the period
// back however it ends. A held mouse button ends a transition early. Every
// transition returns -1 as soon as the program must quit, else 0.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// gScreenCopy comes up from dark: seven steps of 1/8 .. 7/8 brightness, 40 ms each.
int32_t FadeInSteps();
// Nine darkening steps of the view, then a black frame that is always shown.
int32_t FadeToBlack(const SurfaceView& view, int32_t ms);
// gScreenCopy blended toward white in 15 steps of 33 ms, then a white frame.
int32_t WhiteOut();
// The new picture (gScreenCopy) sweeps over the old one (the frame) from the
// left, each row with its own ragged edge; 34 steps of 30 ms.
int32_t RaggedWipe();
// Nine interleaved phases copy every pixel of source into destination.
int32_t Dissolve3x3(const SurfaceView& destination, const SurfaceView& source, int32_t ms);
void DissolveStep(const SurfaceView& destination, const SurfaceView& source, int32_t step);
// Bands of 10 rows open from their top row down, the next four rows fading in
// ahead of the edge; 14 steps.
int32_t BlindsTransition(const SurfaceView& destination, const SurfaceView& source, uint16_t unused1,
                         uint16_t unused2, float factor, int32_t ms);
// Each pixel moves toward the source by trunc(factor * 256) / 256.
void BlendRow(uint16_t* destination, const uint16_t* source, int32_t count, float factor);
// Softens a rectangle of the view in place (a forward and a backward pass).
void BlurRect(const SurfaceView& view, const ClipRect& rect);
// After the Hard clear of the last story dungeon: opens the dungeons after it.
int32_t OnGameCleared();
// Frees the ragged wipe's row offsets (global object kGlobalWipeBuffer).
void ReleaseWipeBuffer();
