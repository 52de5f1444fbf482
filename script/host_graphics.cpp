// Host command G: boxes, clears, pixels, texts, numbers and sprite cells in
// the frame buffer, the draw settings, and the end of a frame.
//
// Positions come from programs and are multiplied by the magnification: they
// are worked out in 64 bits and rectangles are cut to the frame before any
// drawing code sees them, so no value a program gives can overflow.
#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "graphics/color.h"
#include "graphics/graphics_core.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "platform/input.h"
#include "script/host_commands.h"
#include "ui/text_colors.h"

// Carries out the G command by its first argument character; anything that is not a known letter
// is taken as a sprite cell number. Operands come from the argument text or from the engine's
// memory cells, positions are scaled by the shared settings, and each draw then picks a plain or a
// blended path by the current alpha. Draws do nothing while there is no frame buffer, though their
// arguments are still checked. A malformed argument ends in ArgumentError, which stops the
// program.
ScriptGraphicsSettings gScriptGraphics = {1, 960, 540, 0, 100.0f};
char gScriptTextArgument[kHostArgumentSize];

void InitScriptGraphics() { gScriptGraphics = {1, 960, 540, 0, 100.0f}; }

// Keeps the top five bits of each channel: (255, 128, 8) gives 0x7C00 | 0x0200 | 0x0001 = 0x7E01.
// The unsigned casts keep the shifts well defined for negative input.
uint16_t ScriptRgb555(int32_t r, int32_t g, int32_t b) {
    return uint16_t(((uint32_t(r) & 0xF8) << 7) | ((uint32_t(g) & 0xF8) << 2) | ((uint32_t(b) >> 3) & 0x1F));
}

namespace {

// Widens each five-bit channel by a shift only, leaving its low three bits zero: 0x7E01 gives 248,
// 128, 8, so full white comes back as 248 and not 255.
void SplitRgb555(uint16_t c, int* r, int* g, int* b) {
    *r = (c >> 7) & 0xF8;
    *g = (c >> 2) & 0xF8;
    *b = (c * 8) & 0xFF;
}

// Call it only after the operand readers have returned: readPos is then the program's position
// again, not one inside the argument. ShowReport raises a negative result to 0.
void ArgumentError(CScriptEngine* engine) { engine->ReportError(int32_t(engine->readPos) - 4); }

// The starting alpha of 100 counts as opaque here; after "GA" the value lies between 0 and 1, and
// only 1 is opaque.
bool Opaque() { return gScriptGraphics.alpha >= 1.0f; }

// A magnified position, kept far enough off screen when it lies outside
// +-2^20 that nothing of a sprite or text drawn there is visible.
int32_t Scaled(int32_t v) {
    // With magnification 2, 600000 becomes 1200000 and is held at 1048576.
    const int64_t p = int64_t(v) * gScriptGraphics.magnification;
    constexpr int64_t kFar = int64_t(1) << 20;
    return int32_t(p < -kFar ? -kFar : p > kFar ? kFar : p);
}

// Cuts (x, y, w, h) to the frame buffer; false when nothing is left.
bool CutToFrame(int64_t x, int64_t y, int64_t w, int64_t h, int32_t out[4]) {
    // The frame's width is its pitch, counted in pixels. For x = -10 and w = 30 the right edge is
    // 20 and the left edge 0, leaving a width of 20; a zero or negative size fails the test below.
    const int64_t right = std::min<int64_t>(x + w, gScreenView.pitch);
    const int64_t bottom = std::min<int64_t>(y + h, gScreenView.height);
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    if (right <= left || bottom <= top) return false;
    out[0] = int32_t(left);
    out[1] = int32_t(top);
    out[2] = int32_t(right - left);
    out[3] = int32_t(bottom - top);
    return true;
}

void DrawBox(int64_t x, int64_t y, int64_t w, int64_t h, uint16_t colour) {
    if (!gScreenView.pixels) return;
    int32_t r[4];
    if (!CutToFrame(x, y, w, h, r)) return;
    if (Opaque())
        FillRectClipped(gScreenView, ViewClip(gScreenView), r[0], r[1], r[2], r[3], colour);
    else
        BlendRectRgb555Clipped(gScreenView, r[0], r[1], r[2], r[3], colour, gScriptGraphics.alpha);
}

int32_t Cell(const CScriptEngine* engine, char letter) { return engine->memory[ScriptCell(letter, 0)]; }

void DrawPixel(const CScriptEngine* engine) {
    const int64_t m = gScriptGraphics.magnification;
    const int64_t x = int64_t(Cell(engine, 'x')) * m;
    const int64_t y = int64_t(Cell(engine, 'y')) * m;
    if (x < 0 || x >= 960 || y < 0 || y >= 540 || !gScreenView.pixels) return;
    // The fixed 960 x 540 limit does not prove that the pixel exists in this buffer, so the real
    // dimensions are checked too before indexing.
    if (x >= gScreenView.pitch || y >= gScreenView.height) return;
    uint16_t& pixel = gScreenView.Pixels16()[y * gScreenView.pitch + x];
    const int32_t r = Cell(engine, 'r'), g = Cell(engine, 'g'), b = Cell(engine, 'b');
    // ScriptRgb555 drops the high bits itself; the blend gets masked channels so that both paths
    // read the same colour from the cells.
    if (Opaque())
        pixel = ScriptRgb555(r, g, b);
    else
        pixel = BlendPixelRgb(pixel, r & 0xFF, g & 0xFF, b & 0xFF, gScriptGraphics.alpha);
}

int32_t DrawText(CScriptEngine* engine, const char* argument) {
    int32_t pos[2];
    const char* end = nullptr;
    // Argument 10,20,"HI" leaves end on the second comma, and the text or number starts right
    // after it. An empty argument leaves end null, but the count test fails first, so it is not
    // dereferenced.
    if (engine->EvaluateOperandList(argument, pos, 2, &end) != 2 || *end != ',') {
        ArgumentError(engine);
        return 0;
    }
    const char* what = end + 1;
    const int32_t x = Scaled(pos[0]), y = Scaled(pos[1]);
    if (*what == '"') {
        CopyArgumentText(gScriptTextArgument, what + 1, '"');
        if (gScreenView.pixels) DrawTextInColor(gScreenView, x, y, gScriptTextArgument, -1, 0, 16, 0, 0);
        return 0;
    }
    int32_t value;
    if (!engine->EvaluateOperandText(what, &value)) {
        ArgumentError(engine);
        return 0;
    }
    if (gScreenView.pixels) DrawNumber(gScreenView, x, y, value, 0, 0, 0, 0, 1.0f);
    return 0;
}

int32_t DrawSheetCell(CScriptEngine* engine, const char* argument) {
    int32_t v[3];
    const int32_t count = engine->EvaluateOperandList(argument, v, 3);
    // One operand is a cell drawn at the memory position x, y; three are cell, x and y; two are an
    // error. The count is tested first because v[0] is unset when nothing was read.
    if ((count != 1 && count != 3) || v[0] < 0 || v[0] > 999) {
        ArgumentError(engine);
        return 0;
    }
    const int32_t x = Scaled(count == 3 ? v[1] : Cell(engine, 'x'));
    const int32_t y = Scaled(count == 3 ? v[2] : Cell(engine, 'y'));
    // A number up to 999 beyond the loaded sheet draws nothing and is no error, unlike one outside
    // 0 to 999.
    if (v[0] >= gKesSheet.CellCount() || !gScreenView.pixels) return 0;
    if (Opaque())
        gKesSheet.DrawCell(gScreenView, ViewClip(gScreenView), x, y, v[0]);
    else
        gKesSheet.DrawCellAlpha(gScreenView, ViewClip(gScreenView), x, y, v[0], gScriptGraphics.alpha);
    return 0;
}

int32_t EndOfFrame(CScriptEngine* engine) {
    // Holding Shift skips the wait. The key state is still the one from before this frame's
    // UpdateInput.
    if (gScriptGraphics.frameWait > 0 && !(gHeldKeys & kKeyShift)) SleepMs(uint32_t(gScriptGraphics.frameWait));
    if (PumpMessages() == -1) return -1;
    UpdateInput();
    if (EndFrame() == -1) return -1;
    if (ShowFrame(1) == -1) {
        engine->stopFlag = kScriptQuit;
        return -1;
    }
    // An exact comparison: F8 must be the only bit set, so F8 together with another function key
    // saves nothing.
    if (gMainWindow.fkeys == FunctionKeyBit(kVkF1 + 7)) {
        gMainWindow.frame.SaveScreenshot(DataPath("scr_shot.bmp", 1));
        ResetInput();
    }
    return 0;
}

}  // namespace

void BlendRectRgb555(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                     float alpha) {
    int r, g, b;
    SplitRgb555(colour, &r, &g, &b);
    BlendRect(view, x, y, w, h, r, g, b, alpha);
}

void BlendRectRgb555Clipped(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                            float alpha) {
    int r, g, b;
    SplitRgb555(colour, &r, &g, &b);
    BlendRectClipped(view, ViewClip(view), x, y, w, h, r, g, b, alpha);
}

void FillRectRgb555(const SurfaceView& view, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                    float alpha) {
    int r, g, b;
    SplitRgb555(colour, &r, &g, &b);
    BlendRectOutline(view, x, y, w, h, r, g, b, alpha);
}

// Inside the switch, break means a bad argument and leads to the error report at the end; every
// completed command returns directly.
int32_t HostGraphics(CScriptEngine* engine, const char* argument) {
    ScriptGraphicsSettings& s = gScriptGraphics;
    int32_t v[3];
    switch (argument[0]) {
    case 'A':
        if (!engine->EvaluateOperandText(argument + 1, &v[0])) break;
        // The operand is a percentage: 50 gives 0.5, 150 is held at 1.0 and a negative one at 0.
        s.alpha = float(v[0] < 0 ? 0 : v[0] > 100 ? 100 : v[0]) / 100.0f;
        return 0;
    case 'B':
        // Position magnified, size not.
        DrawBox(int64_t(Cell(engine, 'x')) * s.magnification, int64_t(Cell(engine, 'y')) * s.magnification,
                engine->memory[ScriptCell('x', 1)], engine->memory[ScriptCell('y', 1)],
                ScriptRgb555(Cell(engine, 'r'), Cell(engine, 'g'), Cell(engine, 'b')));
        return 0;
    case 'C':
        if (argument[1] == 0) {
            // Goes through DrawBox like other boxes, so with alpha below 1 a clear only fades the
            // old picture toward the colour.
            DrawBox(0, 0, s.screenWidth, s.screenHeight, 0);
            return 0;
        }
        if (engine->EvaluateOperandList(argument + 1, v, 3) != 3) break;
        DrawBox(0, 0, s.screenWidth, s.screenHeight, ScriptRgb555(v[0], v[1], v[2]));
        return 0;
    case 'D':
        if (!engine->EvaluateOperandText(argument + 1, &v[0])) break;
        return 0;
    case 'F':
        return EndOfFrame(engine);
    case 'M':
        if (!engine->EvaluateOperandText(argument + 1, &v[0])) break;
        s.magnification = v[0];
        return 0;
    case 'P':
        DrawPixel(engine);
        return 0;
    case 'S':
        return 0;
    case 'T':
        return DrawText(engine, argument + 1);
    case 'W':
        if (!engine->EvaluateOperandText(argument + 1, &v[0])) break;
        // Zero or a negative value turns the wait off, since EndOfFrame sleeps only above 0.
        s.frameWait = v[0];
        return 0;
    default:
        return DrawSheetCell(engine, argument);
    }
    ArgumentError(engine);
    return 0;
}
