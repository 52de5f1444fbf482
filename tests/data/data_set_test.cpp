// The default data set as the build makes it (build/dt/dataf.le7 and
// build/dt/data2.le7): every entry of data/manifest.txt exists and loads
// through the game's own loaders, every cell the manifest names holds
// pixels, the start-up loads succeed without a box, and the font covers the
// game's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/resources.h"
#include "graphics/bitmap_font.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave_loader.h"
#include "tools/mkdata/manifest.h"

namespace {

#ifndef MORVANE_DATA_BUILT
// Most tests walk the manifest and load the entries of one kind; the others run the game's own
// start-up loaders and inspect the global sheets they fill. The archive, the error flags, the
// sound slots and the executable's directory are global too, so the fixture points the game at the
// build folder and closes the data archive before and after each test. Character cells come in
// blocks of 12 per actor kind, which the frame comparisons at the end rely on. Without a build
// setting the macro becomes 0 and the fixture skips each test.
#define MORVANE_DATA_BUILT 0
#endif

// A read failure is recorded but does not stop the caller, which then gets whatever lines were
// read; loops over an empty manifest check nothing.
std::vector<ManifestLine> Manifest() {
    std::vector<ManifestLine> lines;
    std::string error;
    EXPECT_TRUE(ReadManifestFile(std::string(MORVANE_SOURCE_DIR) + "/data/manifest.txt", &lines, &error)) << error;
    return lines;
}

// Whether any pixel of the cell is opaque: drawn into byte images filled
// with two different values, an opaque pixel shows in one of them.
bool CellHasPixels(const CV12HF& sheet, int32_t cell) {
    const int32_t w = sheet.CellWidth(cell), h = sheet.CellHeight(cell);
    if (w <= 0 || h <= 0) return false;
    // The second fill matters only for a cell whose opaque pixels are all 0x00: these vanish on
    // the first image and show on the 0xFF one.
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF)}) {
        std::vector<uint8_t> bytes(size_t(w) * size_t(h), fill);
        SurfaceView v;
        v.pixels = bytes.data();
        v.pitch = w;
        v.height = h;
        v.stride = -1;
        sheet.DrawCellToBytes(v, 0, 0, cell);
        for (uint8_t b : bytes)
            if (b != fill) return true;
    }
    return false;
}

class DataSet : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so closing
        // must work with no archive open.
        if (!MORVANE_DATA_BUILT) GTEST_SKIP() << "the data set is not built (MORVANE_DATA is off)";
        headless::Reset();
        CloseDataArchive();
        const std::string dir = std::string(MORVANE_BINARY_DIR) + "/";
        ASSERT_TRUE(std::filesystem::exists(dir + "dt/dataf.le7"));
        // strcpy does not check the size of its target, so the length is bounded first.
        ASSERT_LT(dir.size(), 250u);
        std::strcpy(gExeDir, dir.c_str());
        gErrorFlags = 0;
    }
    void TearDown() override { CloseDataArchive(); }

    // Any name other than "dataf" selects the music archive.
    static int OpenFor(const std::string& archive) {
        return OpenDataArchive(archive == "dataf" ? kDataArchive : kMusicArchive, true);
    }
};

TEST_F(DataSet, EveryManifestEntryIsInItsArchive) {
    const std::vector<ManifestEntry> entries = ManifestEntries(Manifest());
    ASSERT_FALSE(entries.empty());
    // Only one archive is open at a time: each is opened, searched for its own entries and closed
    // before the next.
    for (const char* archive : {"dataf", "data2"}) {
        ASSERT_EQ(OpenFor(archive), 0) << archive;
        for (const ManifestEntry& e : entries) {
            if (e.archive != archive) continue;
            EXPECT_NE(ArchiveHasFile(e.entry.c_str()), -1) << e.entry;
        }
        CloseDataArchive();
    }
}

TEST_F(DataSet, EverySheetLoadsAndEveryNamedCellHasPixels) {
    for (const ManifestEntry& e : ManifestEntries(Manifest())) {
        if (e.kind != "sheet") continue;
        CV12HF sheet;
        ASSERT_EQ(LoadDataSheet(e.entry.c_str(), &sheet), 0) << e.entry;
        ASSERT_NE(sheet.palettes555, nullptr) << e.entry;
        for (int cell : e.cells) {
            // Fatal, so that a cell number beyond the sheet is never passed on to the pixel check.
            ASSERT_LT(cell, sheet.CellCount()) << e.entry;
            EXPECT_TRUE(CellHasPixels(sheet, cell)) << e.entry << " cell " << cell << " is empty";
        }
    }
    // Boxes gather over the whole loop, so a single check at the end covers every sheet.
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(DataSet, PicturesAreWholeScreens) {
    for (const ManifestEntry& e : ManifestEntries(Manifest())) {
        if (e.kind != "vh") continue;
        CVH picture;
        ASSERT_EQ(LoadDataPicture(e.entry.c_str(), &picture), 0) << e.entry;
        EXPECT_EQ(picture.width, 960) << e.entry;
        EXPECT_EQ(picture.height, 540) << e.entry;
    }
}

TEST_F(DataSet, BackdropFrameCoversTheScreen) {
    ASSERT_EQ(LoadMainVha(), 0);
    ASSERT_GE(gMainVha.FrameCount(), 1);
    // Frame 0 is drawn onto the cleared screen before everything else: every pixel must be its own.
    const uint16_t marker = 0x7C1F;
    std::vector<uint16_t> screen(960 * 540, marker);
    SurfaceView v;
    v.pixels = screen.data();
    v.pitch = 960;
    v.height = 540;
    // The pitch counts pixels and the stride bytes: 960 pixels of two bytes each make 1920.
    v.stride = 1920;
    DecodeVhaFrame(v);
    size_t untouched = 0;
    // A frame pixel that happens to have the marker's colour counts as untouched too, so the
    // backdrop must not use 0x7C1F.
    for (uint16_t p : screen) untouched += p == marker;
    EXPECT_EQ(untouched, 0u);
}

TEST_F(DataSet, TextEntriesAndAdvanceTable) {
    EXPECT_EQ(CheckDataVersion(), 0);
    CMemBuffer pff;
    ASSERT_EQ(LoadDataBytes("DATAF\\pf_PLUM3.pff", &pff), 0);
    EXPECT_GE(pff.size, kPffTableSize);
}

TEST_F(DataSet, StartUpLoadsRunWithoutABox) {
    // These loads are fatal on failure because the checks below read the widths and sheets they
    // fill.
    ASSERT_EQ(LoadBaseResources(), 0);
    ASSERT_EQ(BuildGlyphWidths(), 0);
    ASSERT_EQ(LoadTitleImages(), 0);
    ASSERT_EQ(LoadShopImages(), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(LoadDungeonTileSheet(n), 0) << n;
    EXPECT_EQ(LoadBackgroundPicture(), 0);
    EXPECT_TRUE(headless::Boxes().empty());
    // Every glyph of every alphabet font was measured (255 means a glyph without ink).
    for (int f = 0; f < kAlphaFontCount; ++f)
        for (int g = 0; g < 68; ++g) EXPECT_LT(gAlphaFontWidths[f][g], 64) << "font " << f << " glyph " << g;
    // The logo is drawn centred on the screen and the splash covers it whole.
    EXPECT_LE(gMainSheet.CellWidth(0), 960);
    EXPECT_EQ(gMainSheet.CellWidth(1), 960);
    EXPECT_EQ(gMainSheet.CellHeight(1), 540);
}

// Draws a cell of a sheet into a 64 x 64 picture for comparing.
std::vector<uint16_t> Drawn(const CV12HF& sheet, int cell) {
    // Transparent pixels keep this fixed background, so two drawings are equal exactly when their
    // visible pixels are.
    std::vector<uint16_t> px(64 * 64, 0x1234);
    SurfaceView v;
    v.pixels = px.data();
    v.pitch = 64;
    v.height = 64;
    v.stride = 128;
    // At (4, 4) a 24 x 32 character cell covers columns 4 to 27 and rows 4 to 35, well inside the
    // picture, so nothing is clipped.
    sheet.DrawCell(v, ViewClip(v), 4, 4, cell);
    return px;
}

TEST_F(DataSet, QueenOutlineFramesAreHerCharacterCells) {
    ASSERT_EQ(LoadTitleImages(), 0);
    // Cells 110 to 121 of the main sheet must match cells 0 to 11 of the character sheet, the
    // block of kind 1. Changing one sheet means changing the other.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Drawn(gMainSheet, 110 + i), Drawn(gChrSheet, i)) << "frame " << i;
}

TEST_F(DataSet, CharacterCellsFitTheActorBox) {
    ASSERT_EQ(LoadTitleImages(), 0);
    // 29 kinds of 12 cells give 348, the count that the cell arithmetic of the later tests depends
    // on.
    ASSERT_EQ(gChrSheet.CellCount(), 12 * 29);
    for (int c = 0; c < gChrSheet.CellCount(); ++c) {
        EXPECT_EQ(gChrSheet.CellWidth(c), 24) << c;
        EXPECT_EQ(gChrSheet.CellHeight(c), 32) << c;
    }
}

TEST_F(DataSet, SoundsLoadIntoSlots) {
    // Sound state outlives a test, so slots and flags are cleared before InitSound and again at
    // the end.
    ReleaseAllSound();
    gSoundFlags = 0;
    gLoadVolume = 100;
    ASSERT_EQ(InitSound(nullptr), 0);
    int slot = 0;
    for (const ManifestEntry& e : ManifestEntries(Manifest())) {
        if (e.kind != "wav" && e.kind != "ogg") continue;
        const char* archive = e.archive == "dataf" ? kDataArchive : kMusicArchive;
        ASSERT_EQ(LoadSoundFile(slot, e.entry.c_str(), archive), 0) << e.entry;
        const WaveSlot& s = gWaveSlots[slot];
        ASSERT_NE(s.format, nullptr) << e.entry;
        // The format block follows the wave format layout, little-endian: the channel count at
        // bytes 2 and 3, the sample rate at bytes 4 to 7.
        const uint16_t channels = uint16_t(s.format[2] | s.format[3] << 8);
        const uint32_t rate = uint32_t(s.format[4] | s.format[5] << 8 | s.format[6] << 16 | s.format[7] << 24);
        // Both values are divisors below, so zero has to stop the test here.
        ASSERT_GT(channels, 0) << e.entry;
        ASSERT_GT(rate, 0u) << e.entry;
        // The 2.0 is the bytes of a 16-bit sample. At 44100 Hz in stereo a second takes 176400
        // bytes, so the 30-second minimum for music means 5292000 bytes.
        const double seconds = double(s.size) / (2.0 * channels * rate);
        if (e.archive == "data2") {
            EXPECT_GE(seconds, 30.0) << e.entry;
            EXPECT_LE(seconds, 90.0) << e.entry;
        } else {
            EXPECT_GT(seconds, 0.01) << e.entry;
            EXPECT_LT(seconds, 5.0) << e.entry;
        }
        // Slots 0 to 59 are used in turn; a 61st sound is loaded over the first one in slot 0.
        slot = (slot + 1) % 60;
    }
    ReleaseAllSound();
    gSoundFlags = 0;
    headless::ResetAudio();
}

TEST_F(DataSet, ManifestNamesTheSoundTablesOfTheGame) {
    std::set<std::string> named;
    // Archive, entry and kind are joined into one key, so an entry listed in the wrong archive or
    // with the wrong kind counts as missing.
    for (const ManifestEntry& e : ManifestEntries(Manifest())) named.insert(e.archive + ":" + e.entry + ":" + e.kind);
    for (int i = 0; i < kSeFileCount; ++i) EXPECT_TRUE(named.count(std::string("dataf:") + gSeFileTable[i] + ":ogg")) << gSeFileTable[i];
    for (int i = 0; i < kBgmTrackCount; ++i)
        EXPECT_TRUE(named.count(std::string("data2:") + gBgmFileTable[i] + ":ogg")) << gBgmFileTable[i];
    for (int n = 0; n < kSeBankSlots; ++n) {
        char name[32];
        // Bank numbers are padded to two digits: 7 gives "dataf:DATAF\se07.wav:wav", which is 24
        // characters and fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "dataf:DATAF\\se%02d.wav:wav", n);
        EXPECT_TRUE(named.count(name)) << name;
    }
}

}  // namespace

namespace {

// Actors must be told apart at a glance: the standing frame facing down of
// every kind differs from every other kind's in a good part of its pixels.
TEST_F(DataSet, EveryActorKindLooksDifferent) {
    ASSERT_EQ(LoadTitleImages(), 0);
    std::vector<std::vector<uint16_t>> fronts;
    // Each facing has three cells, so cell 7 of a block is the middle one of facing 2. Kind 1 uses
    // cell 7 and kind 29 cell 343.
    for (int kind = 1; kind <= 29; ++kind) fronts.push_back(Drawn(gChrSheet, 12 * (kind - 1) + 7));
    for (size_t a = 0; a < fronts.size(); ++a)
        for (size_t b = a + 1; b < fronts.size(); ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < fronts[a].size(); ++i) differ += fronts[a][i] != fronts[b][i];
            // Only the 768 pixels of a 24 x 32 cell can differ, so at least 61 of them is about 8
            // percent.
            EXPECT_GT(differ, 60u) << "kinds " << a + 1 << " and " << b + 1 << " look alike";
        }
}

// Each kind's four facings and its two steps are distinct pictures, so that
// actors turn and walk visibly.
TEST_F(DataSet, FacingsAndStepsOfAKindDiffer) {
    ASSERT_EQ(LoadTitleImages(), 0);
    for (int kind = 1; kind <= 29; ++kind) {
        const int base = 12 * (kind - 1);
        for (int f = 0; f < 4; ++f) {
            // Cells 0 and 2 of a facing are the two steps, with the standing frame between them.
            // The highest index, 336 + 9 + 2 = 347, is the last cell of the sheet.
            EXPECT_NE(Drawn(gChrSheet, base + 3 * f), Drawn(gChrSheet, base + 3 * f + 2)) << "kind " << kind << " facing " << f;
            // Facings are compared by their standing frames, each of the six pairs once.
            for (int g = f + 1; g < 4; ++g)
                EXPECT_NE(Drawn(gChrSheet, base + 3 * f + 1), Drawn(gChrSheet, base + 3 * g + 1))
                    << "kind " << kind << " facings " << f << " and " << g;
        }
    }
}

}  // namespace
