// Sprite sheets (.v12 files) and the family of operations that draws their cells.
//
// A sheet holds up to 65,535 cells of 8-bit palette indices, each stored row by
// row as runs of opaque pixels between transparent gaps, and any number of
// 256-colour RGB palettes. The file image stays in memory as loaded and is
// validated once when it is attached, so the draw operations can walk it
// without further checks.
#pragma once

#include <cstdint>

#include "graphics/color.h"
#include "graphics/surface.h"

// The header of one cell, as the draw operations use it.
struct V12Cell {
    int32_t width;
    int32_t height;
    int32_t palette;  // palette index
    int32_t top;      // blank rows at the top
    int32_t bottom;   // blank rows at the bottom
    const uint8_t* rows;  // the first row record (row `top`)
};

class CV12 {
public:
    CV12() = default;
    virtual ~CV12();
    CV12(const CV12&) = delete;
    CV12& operator=(const CV12&) = delete;

    virtual void Release();   // calls FreeData
    virtual void FreeData();  // frees the image

    // Takes ownership of a .v12 file image (a MemAlloc block; the old content is
    // freed first). A null image changes nothing and gives 0. An image that
    // fails validation is freed, the old content is kept, and the result is -1.
    int32_t Attach(uint8_t* image, uint32_t size);

    int32_t CellCount() const;
    int32_t PaletteCount() const;
    // False when cell is not below the cell count (or no image is attached).
    bool GetCell(int32_t cell, V12Cell* out) const;
    int32_t CellWidth(int32_t cell) const;   // 0 for a missing cell
    int32_t CellHeight(int32_t cell) const;  // 0 for a missing cell

    // Copies the cell's palette indices into an 8-bit view with its top-left
    // corner at (0, 0); transparent pixels are left as they are. The position
    // arguments are not used. Nothing is written outside the view.
    void DrawCellToBytes(const SurfaceView& view, int32_t x, int32_t y, int32_t cell) const;

    uint8_t* image = nullptr;              // the file image (owned)
    const uint8_t* offsets = nullptr;      // cell offset table (image + 8)
    const uint8_t* rgbPalettes = nullptr;  // RGB palettes (image + 8 + 4N)
    uint32_t size = 0;                     // image size in bytes
};

// The sheet class of the game: adds the palettes converted to RGB555.
class CV12HF : public CV12 {
public:
    CV12HF() = default;
    ~CV12HF() override;

    void Release() override;
    void FreeData() override;  // frees the image and the RGB555 palettes

    // Attach, then BuildPalettes555; -1 when the image is refused.
    int32_t AttachAndConvert(uint8_t* image, uint32_t size);
    // -1 without an image, or when the palettes cannot be allocated (bit 0 of
    // gErrorFlags); 0.
    int32_t BuildPalettes555();

    // Points the draws at other colours (count palettes of 256 entries each);
    // a cell naming a palette at or past count is drawn with palette 0. A null
    // pointer goes back to the sheet's own palettes.
    void SetPalette(const uint16_t* colours, int32_t count);

    // The draw family: view, clip, the cell's top-left corner in view pixels,
    // the cell number. Nothing is drawn outside the clip, which must lie inside
    // the view; a cell number not below the cell count draws nothing.
    void DrawCell(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const;
    // The first and last pixel of every visible run are blended (destination
    // weight 0.4), the pixels between them copied.
    void DrawCellSoft(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const;
    // Only the cell's shape is used: each covered pixel d becomes table[d].
    void DrawCellRecolor(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                         const RecolorTable& table) const;
    // alpha is the sprite's share.
    void DrawCellAlpha(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                       float alpha) const;
    // Per channel min(d8 + s8, 255).
    void DrawCellAdd(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell) const;

    const uint16_t* Palette(int32_t index) const;  // the 256 colours a cell of that palette index uses

    uint16_t* palettes555 = nullptr;      // owned, PaletteCount() x 256 entries
    const uint16_t* palette = nullptr;    // current palette pointer
    int32_t paletteLimit = 0;             // palettes reachable through `palette`
    // Owned, built with the palettes: for every palette index the cells' rows
    // hold, its colour under its cell's palette, at the index byte's offset in
    // the image, so that draws with the sheet's own palettes (all of them
    // reachable) read colours directly. Null when cells sharing row bytes would need two colours.
    uint16_t* colours555 = nullptr;

private:
    void BuildColours555();
};

// The game's sheets, in the order they are built (torn down in reverse).
extern CV12HF gCursorSheet;
extern CV12HF gMesBoxSheet;
extern CV12HF gMainSheet;
extern CV12HF gDungeonSheet;
extern CV12HF gTrapSheet;
extern CV12HF gChrSheet;
extern CV12HF gKesSheet;
extern CV12HF gEffectSheet;

// The play-field clip rectangle (32, 60, 896, 480).
extern ClipRect gFieldClip;

// Members of the family bound to one sheet.
// gMainSheet, soft edges, mirrored left-right (cell column p at x + w - 1 - p).
void DrawMainCellMirrored(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);
// gMainSheet, soft edges, upside down (cell row r at y + h - 1 - r).
void DrawMainCellFlipped(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);
// gMainSheet cell 23 upside down at (48, 60), blended with alpha; x, y and cell are not used.
void DrawMainReflection(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                        float alpha);
// gEffectSheet, per channel d8 * s8 / divisor (255 or more gives 31), clipped to gFieldClip.
void DrawEffectCellMultiply(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell,
                            int32_t dr, int32_t dg, int32_t db);
// gMainSheet cell 37 at (x, -2), per channel clamp(d8 + s8 - (120, 50, 20)).
void DrawMainGlowCell(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);
// gMainSheet, clipped to gFieldClip: where the destination no longer shows the
// sprite's colour it becomes 0x7BEC (the outline of a hidden figure).
void DrawMainSilhouette(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);
// gChrSheet cell scaled to 8 x 49 pixels into gScreenView (view and clip not used).
void DrawChrCellScaled(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);
// DrawChrCellScaled centred on the cell's own box.
void DrawChrCellFitted(const SurfaceView& view, const ClipRect& clip, int32_t x, int32_t y, int32_t cell);

// Tints a 256-entry RGB555 palette in place toward colour by the factor f
// (bright entries up to f of the way, dark ones less); returns the palette.
uint16_t* TintPalette(uint16_t* palette, uint16_t colour, float f);
