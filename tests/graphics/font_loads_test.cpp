// The font steps of the start-up load: six alphabet fonts, the number and kana
// fonts, the bitmap font's glyph sheet and its advance table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/resources.h"
#include "graphics/bitmap_font.h"
#include "graphics/pff_writer.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "platform/headless/headless.h"
#include "tests/archive/archive_support.h"
#include "tests/support/v12_builder.h"

using testing_support::BuildTestV12;
using testing_support::MakePalette;
using testing_support::TestCell;

namespace {

// A sheet of n cells; cell i is inked in its columns 0 .. i.
std::vector<uint8_t> InkedSheet(int n) {
    std::vector<TestCell> cells;
    // All n cells share the width n, so the last one, inked in columns 0 .. n-1, has no free
    // column left.
    for (int i = 0; i < n; ++i) cells.push_back(TestCell(n, 3).Fill(0, 1, i + 1, 1, 5));
    return BuildTestV12(cells, {MakePalette([](int i) { return uint16_t(i); })});
}

class FontLoads : public ::testing::Test {
protected:
    // Builds the archive's contents in memory without writing them, so that a test can change
    // `entries` before it calls Write().
    void SetUp() override {
        headless::Reset();
        CloseDataArchive();
        // Write() puts the archive into dt, so the folder has to exist by then.
        std::filesystem::create_directories(folder.File("dt"));
        std::strcpy(gExeDir, (folder.Path() + "/").c_str());
        const std::vector<uint8_t> empty(8, 0);
        PffTable table;
        SetPffAdvance(table, "A", 9);
        SetPffAdvance(table, "迷", 17);
        SetPffAdvance(table, " ", 3);  // replaced by the fixed space advance
        // Assigning the whole map brings back entries that an earlier case erased or cut.
        entries = {{"ver.txt", archive_test::Str("170 2")},
                   {"font_num.v12", InkedSheet(24)},
                   {"font_kana.v12", InkedSheet(3)},
                   {"FONT_PLUM3.V12", InkedSheet(4)},
                   {"pf_PLUM3.pff", EncodePff(table)},
                   {"curs.v12", empty},
                   {"mes_box.v12", empty},
                   {"trap.v12", empty},
                   {"effect.v12", empty}};
        // The cell counts run from 10 to 15, so a font loaded into the wrong slot shows up as a
        // wrong count.
        for (int i = 0; i < 6; ++i) entries["font_alf0" + std::to_string(i) + ".v12"] = InkedSheet(10 + i);
    }
    // The fonts and sheets are globals that outlive the fixture, so each is released here before
    // the next test loads its own.
    void TearDown() override {
        CloseDataArchive();
        for (CV12HF& f : gAlphaFonts) f.Release();
        gNumberFont.Release();
        gKanaFont.Release();
        gFonts[0].glyphs.Release();
        for (CV12HF* s : {&gCursorSheet, &gMesBoxSheet, &gTrapSheet, &gEffectSheet}) s->Release();
    }
    void Write() { archive_test::WriteArchiveFile(folder.File("dt/dataf.le7"), "DATAF", entries); }

    archive_test::TempFolder folder;
    std::map<std::string, std::vector<uint8_t>> entries;
};

TEST_F(FontLoads, StartUpLoadsEveryFontAndTheAdvanceTable) {
    Write();
    ASSERT_EQ(LoadBaseResources(), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gAlphaFonts[i].CellCount(), 10 + i) << i;
    EXPECT_EQ(gNumberFont.CellCount(), 24);
    EXPECT_EQ(gKanaFont.CellCount(), 3);
    const CBitmapFont& font = gFonts[0];
    EXPECT_EQ(font.glyphs.CellCount(), 4);
    EXPECT_EQ(font.advance[uint8_t('A')], 9);
    EXPECT_EQ(font.advance[TextCharAt("迷").code], 17);
    EXPECT_EQ(font.advance[uint8_t(' ')], 8);
    // The fixture sets no advance for this code, yet 16 is expected.
    EXPECT_EQ(font.advance[0x4081], 16);
    EXPECT_NE(font.defaultPalette, nullptr);
    EXPECT_EQ(font.CurrentPalette(), font.defaultPalette);
    EXPECT_FALSE(gArchive.IsOpen());
    EXPECT_TRUE(headless::Boxes().empty());

    // The widths are then measured from the loaded pixels.
    ASSERT_EQ(BuildGlyphWidths(), 0);
    // Cell 7 is inked in columns 0 .. 7 and its width is 7: the index of the last inked column,
    // not the count of 8.
    EXPECT_EQ(gAlphaFontWidths[0][7], 7);
    EXPECT_EQ(gAlphaFontWidths[2][7], 8);   // font 2 one wider
    // Font 5 has 15 cells, so index 14 is its last one.
    EXPECT_EQ(gAlphaFontWidths[5][14], 14);
}

// Each case damages one entry of an otherwise complete archive, expects -1 and checks that the
// archive is closed after the failure too.
TEST_F(FontLoads, AMissingOrShortFontFileFailsTheLoad) {
    struct Case {
        const char* name;
        bool erase;
        size_t keep;  // bytes kept when not erased
        // Message boxes expected: one when the entry is absent, none when it is present but
        // refused.
        size_t boxes;
    } cases[] = {
        {"font_alf03.v12", true, 0, 1},
        {"font_kana.v12", true, 0, 1},
        {"FONT_PLUM3.V12", true, 0, 1},
        {"pf_PLUM3.pff", true, 0, 1},
        {"pf_PLUM3.pff", false, 65535, 0},  // one byte short of the table: refused, never read past
        {"font_num.v12", false, 20, 0},     // a sheet that fails validation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has run SetUp() once already; running it again per case restores the
        // entries and starts the box count from zero.
        SetUp();
        if (c.erase)
            entries.erase(c.name);
        else
            entries[c.name].resize(c.keep);
        Write();
        EXPECT_EQ(LoadBaseResources(), -1);
        EXPECT_EQ(headless::Boxes().size(), c.boxes);
        EXPECT_FALSE(gArchive.IsOpen());
    }
}

}  // namespace
