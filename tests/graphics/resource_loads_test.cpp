// The start-up and per-screen loads of sheets and pictures from "dataf.le7".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/resources.h"
#include "gfx_support.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/vh_writer.h"
#include "platform/headless/headless.h"
#include "tests/archive/archive_support.h"

using namespace gfxtest;

namespace {

// The generator is seeded per call, so a given seed yields the same sheet bytes on every run. The
// cell count is the part the tests read back to tell which sheet was loaded.
std::vector<uint8_t> SheetOf(int cells, unsigned seed) {
    std::mt19937 rng(seed);
    return RandomSheet(rng, cells, 12, 1).bytes;
}

// The picture has a single colour, so reading one pixel is enough to tell which entry ended up in
// which slot.
std::vector<uint8_t> VhOf(int w, int h, uint16_t colour) {
    std::vector<uint8_t> out;
    WriteVh(std::vector<uint16_t>(size_t(w) * h, colour), w, h, &out);
    return out;
}

std::vector<uint8_t> VhaOf(int w, int h) {
    VhaFrame f;
    f.width = w;
    f.height = h;
    f.pixels.assign(size_t(w) * h, 0x0123);
    std::vector<uint8_t> out;
    WriteVha({f}, &out);
    return out;
}

// SetUp points the loaders at a temporary folder and fills the entry map, but writes no archive. A
// test first edits the map if it needs a damaged or missing entry, then calls Write(), then runs
// the loader.
class ResourceLoads : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        // The archive object is global, and one test ends with it open. SetUp is also called again
        // in the middle of a test, before the archive file is rewritten.
        CloseDataArchive();
        std::filesystem::create_directories(folder.File("dt"));
        const std::string dir = folder.Path() + "/";
        std::strcpy(gExeDir, dir.c_str());
        // Assigning the whole map brings back entries that a test erased or damaged. The sheets
        // checked by cell count have distinct counts from 3 to 10, and the pictures have distinct
        // colours from 0x0001 to 0x0005, so a mix-up between two entries shows as a wrong number.
        entries = {
            {"ver.txt", archive_test::Str("170 2")},
            {"font_alf00.v12", SheetOf(2, 11)},
            {"font_alf01.v12", SheetOf(2, 12)},
            {"font_alf02.v12", SheetOf(2, 13)},
            {"font_alf03.v12", SheetOf(2, 14)},
            {"font_alf04.v12", SheetOf(2, 15)},
            {"font_alf05.v12", SheetOf(2, 16)},
            {"font_num.v12", SheetOf(2, 17)},
            {"font_kana.v12", SheetOf(2, 18)},
            {"FONT_PLUM3.V12", SheetOf(2, 19)},
            {"pf_PLUM3.pff", std::vector<uint8_t>(65536, 8)},
            {"curs.v12", SheetOf(3, 1)},
            {"mes_box.v12", SheetOf(4, 2)},
            {"trap.v12", SheetOf(5, 3)},
            {"effect.v12", SheetOf(6, 4)},
            {"title01.vh", VhOf(960, 540, 0x0001)},
            {"title02.vh", VhOf(960, 540, 0x0002)},
            {"main.v12", SheetOf(7, 5)},
            {"chr.v12", SheetOf(8, 6)},
            {"KES.v12", SheetOf(9, 7)},
            {"story_bg.vh", VhOf(960, 540, 0x0003)},
            {"shop_bg.vh", VhOf(960, 540, 0x0004)},
            {"main.vha", VhaOf(960, 540)},
            {"DG03.V12", SheetOf(10, 8)},
            {"BG01.VH", VhOf(960, 540, 0x0005)},
        };
    }
    void TearDown() override {
        CloseDataArchive();
        // These sheets are globals that outlive the fixture. Left attached, they could satisfy the
        // next test's checks without a load having happened.
        for (CV12HF* s : {&gCursorSheet, &gMesBoxSheet, &gMainSheet, &gDungeonSheet, &gTrapSheet, &gChrSheet,
                          &gKesSheet, &gEffectSheet})
            s->Release();
        ReleaseScreenImages();
        gBgImage.Free();
    }
    // Packs the map as it stands at the time of the call. Later edits to the map reach the loaders
    // after another Write().
    void Write() { archive_test::WriteArchiveFile(folder.File("dt/dataf.le7"), "DATAF", entries); }

    archive_test::TempFolder folder;
    std::map<std::string, std::vector<uint8_t>> entries;
};

TEST_F(ResourceLoads, BaseResourcesAttachTheStartUpSheetsAndCloseTheArchive) {
    Write();
    ASSERT_EQ(LoadBaseResources(), 0);
    EXPECT_EQ(gCursorSheet.CellCount(), 3);
    EXPECT_EQ(gMesBoxSheet.CellCount(), 4);
    EXPECT_EQ(gTrapSheet.CellCount(), 5);
    EXPECT_EQ(gEffectSheet.CellCount(), 6);
    // The cell counts alone would not show that colours were prepared. A sheet without built
    // palettes returns null here.
    EXPECT_NE(gEffectSheet.Palette(0), nullptr);
    EXPECT_FALSE(gArchive.IsOpen());
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(ResourceLoads, BaseResourcesFailOnAMissingOrInvalidSheet) {
    for (const char* name : {"trap.v12", "effect.v12"}) {
        SCOPED_TRACE(name);
        headless::Reset();
        // Restores the full entry map, so each round lacks just the one named entry.
        SetUp();
        entries.erase(name);
        Write();
        EXPECT_EQ(LoadBaseResources(), -1);
        EXPECT_EQ(headless::Boxes().size(), 1u);  // the load-failed box
        EXPECT_FALSE(gArchive.IsOpen());
    }
    headless::Reset();
    SetUp();
    std::vector<uint8_t> bad = entries["mes_box.v12"];
    // The entry is still found in the archive, but its last three bytes are gone. The failure
    // therefore comes from checking the sheet, not from looking up the name.
    bad.resize(bad.size() - 3);
    entries["mes_box.v12"] = bad;
    Write();
    EXPECT_EQ(LoadBaseResources(), -1);
    EXPECT_FALSE(gArchive.IsOpen());
}

TEST_F(ResourceLoads, TitleImagesReplaceTheScreenPictures) {
    Write();
    // The shop load comes first so that a frame set exists for the title load to release. Without
    // it the null check below would pass trivially.
    ASSERT_EQ(LoadShopImages(), 0);
    ASSERT_NE(gMainVha.image, nullptr);
    ASSERT_EQ(LoadTitleImages(), 0);
    EXPECT_EQ(gMainVha.image, nullptr);  // released first
    EXPECT_EQ(gTitleImages[0].pixels[0], 0x0001);
    EXPECT_EQ(gTitleImages[1].pixels[0], 0x0002);
    EXPECT_EQ(gMainSheet.CellCount(), 7);
    EXPECT_EQ(gChrSheet.CellCount(), 8);
    EXPECT_EQ(gKesSheet.CellCount(), 9);
    EXPECT_FALSE(gArchive.IsOpen());
    // Removing a sheet shows that a failure among the sheets also returns -1 and still closes the
    // archive.
    entries.erase("chr.v12");
    Write();
    EXPECT_EQ(LoadTitleImages(), -1);
    EXPECT_FALSE(gArchive.IsOpen());
}

TEST_F(ResourceLoads, ShopImagesMakeAWorkPictureAndLoadTheBackdrop) {
    Write();
    // Both title slots hold pictures before the shop load, so the checks below prove that slot 0
    // was remade and slot 1 was overwritten: its pixel goes from 0x0002 to 0x0004.
    ASSERT_EQ(LoadTitleImages(), 0);
    ASSERT_EQ(LoadShopImages(), 0);
    EXPECT_EQ(gTitleImages[0].width, 960);
    // The stride is in bytes: 960 pixels of 2 bytes each make 1920.
    EXPECT_EQ(gTitleImages[0].stride, 1920u);
    EXPECT_EQ(gTitleImages[1].pixels[0], 0x0004);
    EXPECT_EQ(gMainVha.FrameCount(), 1);
    Image frame(960, 540, 0);
    DecodeVhaFrame(frame.View());
    // The bottom right pixel is the last of the frame, so a decode that stopped early would leave
    // the 0 the image was filled with.
    EXPECT_EQ(frame.At(959, 539), 0x0123);
    EXPECT_FALSE(gArchive.IsOpen());
    ReleaseScreenImages();
    for (const CVH& p : gTitleImages) EXPECT_EQ(p.pixels, nullptr);
    EXPECT_EQ(gMainVha.FrameCount(), 0);
}

TEST_F(ResourceLoads, StoryBackgroundTileSheetAndBackgroundPicture) {
    Write();
    CVH story;
    ASSERT_EQ(LoadStoryBackground(&story), 0);
    EXPECT_EQ(story.pixels[5], 0x0003);
    EXPECT_FALSE(gArchive.IsOpen());
    ASSERT_EQ(LoadDungeonTileSheet(3), 0);
    EXPECT_EQ(gDungeonSheet.CellCount(), 10);
    // Number 0 names no file: the call succeeds and empties the sheet that number 3 had just
    // loaded.
    EXPECT_EQ(LoadDungeonTileSheet(0), 0);
    EXPECT_EQ(gDungeonSheet.image, nullptr);
    ASSERT_EQ(LoadBackgroundPicture(), 0);
    EXPECT_EQ(gBgImage.pixels[0], 0x0005);
    EXPECT_FALSE(gArchive.IsOpen());
    // "DATAF\DG04.V12" is absent: the box, and the archive opened for the call stays open.
    EXPECT_EQ(LoadDungeonTileSheet(4), -1);
    EXPECT_EQ(headless::Boxes().size(), 1u);
    EXPECT_TRUE(gArchive.IsOpen());
    EXPECT_EQ(gDungeonSheet.image, nullptr);
}

}  // namespace
