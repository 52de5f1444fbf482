// Sheets, pictures and frame sets on arbitrary bytes: an image is attached only
// when it is valid, and every draw of an attached one stays inside its block
// and inside the view.
//
// Input: a kind byte (0 .v12 sheet, 1 .vh picture, 2 .vha frame set), a
// position byte pair, then the file.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/memory.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"

namespace {

// Returns a fresh MemAlloc copy for one attach call; nothing here frees it directly. The four
// extra bytes keep the request above zero when no file bytes follow the header. They are not
// filled here, and callers pass the size without them.
uint8_t* Block(const uint8_t* data, size_t size) {
    uint8_t* p = static_cast<uint8_t*>(MemAlloc(size + 4));
    if (size) memcpy(p, data, size);
    return p;
}

constexpr int32_t kW = 72, kH = 56;

void DrawSheet(int32_t px, int32_t py) {
    std::vector<uint16_t> pixels(size_t(kW) * kH, 0x1234);
    SurfaceView v;
    v.pixels = pixels.data();
    v.pitch = kW;
    v.height = kH;
    ClipRect clip;
    // The clip is inset on each side: columns 3 to 67 of 72 and rows 2 to 52 of 56, so clipping is
    // tested apart from the view's own edges.
    clip.x = 3;
    clip.y = 2;
    clip.width = kW - 7;
    clip.height = kH - 5;
    // The global view will point into the local pixel vector, so it must be put back before
    // returning or it would dangle.
    const SurfaceView saved = gScreenView;
    gScreenView = v;
    gFieldClip = clip;
    static RecolorTable table;
    const int32_t cells = gMainSheet.CellCount();
    // The cap of 64 cells bounds the work one input can cause.
    for (int32_t c = 0; c < cells && c < 64; ++c) {
        gMainSheet.DrawCell(v, clip, px, py, c);
        gMainSheet.DrawCellSoft(v, clip, px - 5, py, c);
        gMainSheet.DrawCellRecolor(v, clip, px, py - 7, c, table);
        gMainSheet.DrawCellAlpha(v, clip, -px, py, c, 0.5f);
        gMainSheet.DrawCellAdd(v, clip, px, -py, c);
        DrawMainCellMirrored(v, clip, px, py, c);
        DrawMainCellFlipped(v, clip, px, py, c);
        DrawMainSilhouette(v, clip, px, py, c);
        DrawMainGlowCell(v, clip, px, py, c);
        DrawChrCellScaled(v, clip, px, py, c);
        DrawChrCellFitted(v, clip, px, py, c);
        DrawEffectCellMultiply(v, clip, px, py, c, 256, 200, 0);
        // The extra byte keeps the buffer non-empty when a cell has zero width or height.
        std::vector<uint8_t> bytes(size_t(gMainSheet.CellWidth(c)) * gMainSheet.CellHeight(c) + 1, 0xFF);
        SurfaceView b;
        b.pixels = bytes.data();
        b.pitch = gMainSheet.CellWidth(c);
        b.height = gMainSheet.CellHeight(c);
        gMainSheet.DrawCellToBytes(b, 0, 0, c);
    }
    DrawMainReflection(v, clip, 0, 0, 0, 0.3f);
    gScreenView = saved;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int kind = data[0] % 3;
    // The remainder keeps its sign, so px runs from -79 to 79 and py from -63 to 63, past both
    // edges of the view. Byte 200 reads as -56 and stays -56.
    const int32_t px = int8_t(data[1]) % 80, py = int8_t(data[2]) % 64;
    data += 3;
    size -= 3;
    std::vector<uint16_t> frame(size_t(kW) * kH, 0);
    SurfaceView v;
    v.pixels = frame.data();
    v.pitch = kW;
    v.height = kH;
    if (kind == 0) {
        if (gMainSheet.AttachAndConvert(Block(data, size), uint32_t(size)) == 0) {
            // The same image serves as the character and effect sheets.
            gChrSheet.AttachAndConvert(Block(data, size), uint32_t(size));
            gEffectSheet.AttachAndConvert(Block(data, size), uint32_t(size));
            DrawSheet(px, py);
        }
        // The sheets are globals, so they are released after a refused attach too, before the next
        // input.
        gMainSheet.Release();
        gChrSheet.Release();
        gEffectSheet.Release();
    } else if (kind == 1) {
        CVH picture;
        if (picture.AttachVh(Block(data, size), uint32_t(size)) == 0) {
            picture.CopyTo(v);
            picture.BlitToView(v);
            ClipRect clip;
            // Masking makes negative positions usable: -1 becomes 31. The clip then ends at column
            // 61 and row 51 at most, inside the view.
            clip.x = px & 31;
            clip.y = py & 31;
            clip.width = 30;
            clip.height = 20;
            picture.BlitClipped(v, clip);
            picture.CopyFrom(v);
            picture.Clear();
        }
    } else {
        if (AttachMainVha(Block(data, size), uint32_t(size)) == 0) {
            DecodeVhaFrame(v);
            for (int32_t f = 0; f < gMainVha.FrameCount() && f < 16; ++f) DrawVhaFrame(gMainVha, f, v);
        }
        gMainVha.FreeData();
    }
    return 0;
}
