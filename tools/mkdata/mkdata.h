// The data-set builder's shared state and its generators. Each generator
// makes a group of archive entries; main.cpp runs them, checks the result
// against the manifest and writes both archives.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/v12_writer.h"
#include "tools/mkdata/canvas.h"
#include "tools/mkdata/unifont.h"

struct DataContext {
    std::string dataDir;  // the data/ folder
    Unifont font;

    // Generated entries by full path ("DATAF\...", "Data2\...").
    void Put(const std::string& entry, std::vector<uint8_t> bytes);
    bool Has(const std::string& entry) const;
    std::map<std::string, std::vector<uint8_t>> entries;
    mutable std::mutex lock;

    // The character sheet's palette and cells, which the main sheet repeats
    // for the queen's outline and the Kestrel sheet borrows.
    V12Palette chrPalette{};
    std::vector<IndexedCell> chrCells;
    std::vector<Image> chrImages;
};

// A text file of data/ (false when unreadable).
bool ReadDataFile(const DataContext& ctx, const std::string& name, std::string* out);

bool BuildVersionStamp(DataContext& ctx, std::string* error);
bool BuildFonts(DataContext& ctx, std::string* error);
bool BuildTileSheets(DataContext& ctx, std::string* error);
bool BuildCharacterSheet(DataContext& ctx, std::string* error);
bool BuildTrapSheet(DataContext& ctx, std::string* error);
bool BuildEffectSheet(DataContext& ctx, std::string* error);
bool BuildMainSheet(DataContext& ctx, std::string* error);     // after the character sheet
bool BuildInterfaceSheets(DataContext& ctx, std::string* error);  // pointer, message box, Kestrel
bool BuildPictures(DataContext& ctx, std::string* error);
bool BuildSoundEffects(DataContext& ctx, std::string* error);
bool BuildMusic(DataContext& ctx, std::string* error);
bool BuildStoryDungeons(DataContext& ctx, std::string* error);
// One story dungeon (0-based index) from its source text: the DG file, or
// false with the reason.
bool BuildStoryDungeon(const std::string& text, int32_t dungeon, std::vector<uint8_t>* file, std::string* error);

// Tiles of the three dungeon kinds for other sheets: per kind floor, floor
// with pebbles, wall top, wall face, entrance.
std::vector<Image> DungeonTileImages(const DataContext& ctx);
// The trap sheet's cells in order (for icons and the Kestrel sheet).
std::vector<Image> TrapImages();
// The effect sheet's cells in order.
std::vector<Image> EffectImages();
