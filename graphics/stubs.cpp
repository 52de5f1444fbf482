// Placeholders for graphics operations not built yet; each goes when its real one lands.
#include "graphics/graphics_core.h"
#include "graphics/surface.h"

RecolorTable gFadeTables[7];
RecolorTable gTintRed;
RecolorTable gTintBlue;
uint32_t gScreenFlags = 0;
void BuildBlendTable(RecolorTable*, int, int, int, float) {}
void BuildFadeTables() {}
uint16_t BlendRgb555(uint16_t pixel, int, int, int, int) { return pixel; }
void DrawMouseCursor() {}
void DrawTapEffects() {}
int BuildGlyphWidths() { return 0; }
int32_t DrawNumber(const SurfaceView&, int32_t x, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float) {
    return x;
}
int32_t DrawSpriteText(const SurfaceView&, const ClipRect&, int32_t x, int32_t, const char*, int32_t, int32_t,
                       int32_t) {
    return x;
}
ClipRect gFieldClip;

// Sheets and pictures: placeholders until their real operations land.
#include "graphics/picture.h"
#include "graphics/sheet.h"

CV12::~CV12() {}
void CV12::Release() { FreeData(); }
void CV12::FreeData() {}
int32_t CV12::Attach(uint8_t*, uint32_t) { return -1; }
int32_t CV12::CellCount() const { return 0; }
int32_t CV12::PaletteCount() const { return 0; }
bool CV12::GetCell(int32_t, V12Cell*) const { return false; }
int32_t CV12::CellWidth(int32_t) const { return 0; }
int32_t CV12::CellHeight(int32_t) const { return 0; }
void CV12::DrawCellToBytes(const SurfaceView&, int32_t, int32_t, int32_t) const {}
CV12HF::~CV12HF() {}
void CV12HF::Release() { FreeData(); }
void CV12HF::FreeData() {}
int32_t CV12HF::AttachAndConvert(uint8_t*, uint32_t) { return -1; }
int32_t CV12HF::BuildPalettes555() { return -1; }
void CV12HF::SetPalette(const uint16_t*, int32_t) {}
void CV12HF::DrawCell(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) const {}
void CV12HF::DrawCellSoft(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) const {}
void CV12HF::DrawCellRecolor(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t,
                             const RecolorTable&) const {}
void CV12HF::DrawCellAlpha(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t, float) const {}
void CV12HF::DrawCellAdd(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) const {}
const uint16_t* CV12HF::Palette(int32_t) const { return nullptr; }
CV12HF gCursorSheet, gMesBoxSheet, gMainSheet, gDungeonSheet, gTrapSheet, gChrSheet, gKesSheet, gEffectSheet;
void DrawMainCellMirrored(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
void DrawMainCellFlipped(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
void DrawMainReflection(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t, float) {}
void DrawEffectCellMultiply(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t, int32_t, int32_t,
                            int32_t) {}
void DrawMainGlowCell(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
void DrawMainSilhouette(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
void DrawChrCellScaled(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
void DrawChrCellFitted(const SurfaceView&, const ClipRect&, int32_t, int32_t, int32_t) {}
uint16_t* TintPalette(uint16_t* palette, uint16_t, float) { return palette; }

CVH::~CVH() {}
int32_t CVH::Create(int32_t, int32_t) { return -1; }
int32_t CVH::AttachVh(uint8_t*, uint32_t) { return -1; }
void CVH::Free() {}
void CVH::GetView(SurfaceView& v) const { v = SurfaceView(); }
void CVH::Clear() {}
void CVH::CopyTo(const SurfaceView&) const {}
void CVH::CopyFrom(const SurfaceView&) {}
void CVH::BlitClipped(const SurfaceView&, const ClipRect&) const {}
void CVH::BlitToView(const SurfaceView&) const {}
CVHA::~CVHA() {}
void CVHA::Release() { FreeData(); }
void CVHA::FreeData() {}
int32_t CVHA::FrameCount() const { return 0; }
CVH gTitleImages[8];
CVHA gMainVha;
CVH gBgImage, gScreenCopy;
int32_t AttachMainVha(uint8_t*, uint32_t) { return -1; }
void DecodeVhaFrame(const SurfaceView&) {}
void RecolorScreenCopy(const SurfaceView&, const RecolorTable&) {}
void BlendScreenCopy(const SurfaceView&, int, int, int, float) {}
