// Turns RGBA pictures into the cells and palettes of a .v12 sheet, written
// with the project's sheet writer. Cells are added in sheet order; each cell
// belongs to a palette group, and every group gets one 256-colour palette:
// the exact colours when the group has at most 256 (in RGB555, the precision
// the game converts palettes to), otherwise a median-cut reduction.
#pragma once

#include <string>
#include <vector>

#include "graphics/v12_writer.h"
#include "tools/mkdata/canvas.h"

class SheetAssembler {
public:
    // A new palette group; returns its id.
    int NewGroup();
    // A palette given whole (for cells that must match another sheet's exactly).
    int FixedPalette(const V12Palette& palette);
    void Add(int group, const Image& img);
    // A cell already in palette indices of a fixed palette group.
    void AddIndexed(int group, const IndexedCell& cell);
    size_t Count() const { return cells_.size(); }
    // Builds the palettes and the sheet. Also returns the palettes and cells.
    bool Build(std::vector<uint8_t>* out, std::string* error, std::vector<V12Palette>* palettes = nullptr,
               std::vector<IndexedCell>* cells = nullptr);

private:
    struct Pending {
        int group;
        Image img;
        IndexedCell indexed;
        bool isIndexed;
    };
    struct Group {
        bool fixed = false;
        V12Palette palette{};
    };
    std::vector<Group> groups_;
    std::vector<Pending> cells_;
};

// The palette for a set of pictures (opaque pixels: alpha >= 128).
V12Palette PaletteFor(const std::vector<const Image*>& images);
// The picture in indices of the palette (nearest colour), palette number `paletteIndex`.
IndexedCell IndexCell(const Image& img, const V12Palette& palette, int paletteIndex);
