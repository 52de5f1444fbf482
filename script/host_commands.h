// The base host commands of every engine: D shows a value or a text, G draws
// into the frame buffer and ends frames, K reads keys and the pointer, S plays
// sounds and music.
#pragma once

#include <cstdint>

#include "script/script_engine.h"

struct SurfaceView;

// Settings of G, shared by all engines and kept for the whole program.
struct ScriptGraphicsSettings {
    int32_t magnification;  // positions of G draws are multiplied by it
    int32_t screenWidth;    // the area cleared by "GC"
    int32_t screenHeight;
    int32_t frameWait;      // milliseconds slept by "GF"
    float alpha;            // opaque at 1.0 and above, else the blend weight
};

extern ScriptGraphicsSettings gScriptGraphics;
extern char gScriptTextArgument[kHostArgumentSize];  // the quoted text of "GT"

// Magnification 1, 960 x 540, no frame wait, alpha 100.
void InitScriptGraphics();

int32_t HostPrint(CScriptEngine* engine, const char* argument);
int32_t HostGraphics(CScriptEngine* engine, const char* argument);
int32_t HostKeys(CScriptEngine* engine, const char* argument);
int32_t HostSound(CScriptEngine* engine, const char* argument);

// RGB555 of 8-bit channels (only their low 8 bits count).
uint16_t ScriptRgb555(int32_t r, int32_t g, int32_t b);

// Blends a rectangle toward an RGB555 colour with alpha (the colour's share);
// the clipped form cuts the rectangle to the view first.
void BlendRectRgb555(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                     float alpha);
void BlendRectRgb555Clipped(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                            float alpha);
// Blends the one-pixel outline of the rectangle toward an RGB555 colour.
void FillRectRgb555(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                    float alpha);
