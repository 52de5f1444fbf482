// The options file: defaults for a missing or wrongly sized file, repair of
// bad fields, the write and its failure.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/shell/shell_fixture.h"

namespace shell_test {
namespace {

// Checks how the options file is read, repaired and written. Record lays out the 12 bytes of a
// file by hand: flags at 0, launch count at 4, the two volumes at 8 and 9 and two zero bytes at
// the end. The tests put such bytes in opt.sys, call ReadOptions and look at the global gOptions,
// or go the other way through WriteOptions and read the file back.
Bytes Record(uint32_t flags, uint32_t launches, uint8_t music, uint8_t sound, uint8_t z0 = 0, uint8_t z1 = 0) {
    Bytes b(12, 0);
    PutAt(&b, 0, flags);
    PutAt(&b, 4, launches);
    b[8] = music;
    b[9] = sound;
    b[10] = z0;
    b[11] = z1;
    return b;
}

class OptionsTest : public PlayerFileTest {
protected:
    // The default flags hold save slot 0 in the field at bit 3 and window scale 1 at bit 17, the
    // 0x20000 in 0x26403.
    void ExpectDefaults(const char* what) {
        EXPECT_EQ(gOptions.flags, 0x26403u) << what;
        EXPECT_EQ(gOptions.launchCount, 0u) << what;
        EXPECT_EQ(gOptions.musicVolume, 84) << what;
        EXPECT_EQ(gOptions.soundVolume, 100) << what;
    }
};

TEST_F(OptionsTest, AMissingFileGivesTheDefaultsAndWritesThem) {
    // The fill pattern makes any field that ReadOptions leaves unset differ from its default.
    std::memset(&gOptions, 0x5A, sizeof gOptions);
    ReadOptions();
    ExpectDefaults("missing file");
    EXPECT_EQ(ReadAll(Path("opt.sys")), Record(0x26403, 0, 84, 100));
}

TEST_F(OptionsTest, AFileOfAnotherSizeGivesTheDefaults) {
    const Bytes good = Record(0x6401, 9, 50, 60);
    // 11 and 13 lie on either side of the right size. The longer files begin with a valid record
    // and are still refused as a whole.
    for (size_t size : {size_t(0), size_t(1), size_t(11), size_t(13), size_t(24)}) {
        Bytes file = good;
        file.resize(size, 0);
        WriteAll(Path("opt.sys"), file);
        std::memset(&gOptions, 0x5A, sizeof gOptions);
        ReadOptions();
        ExpectDefaults(("a file of " + std::to_string(size) + " bytes").c_str());
    }
}

TEST_F(OptionsTest, BadFieldsTakeTheirDefaultsAndTheOthersStay) {
    const uint32_t slot2 = 2u << 3, scale3 = 3u << 17, lang0 = 0;
    // Each row gives a file and the fields expected after reading it. Slots 3 and 15 fall back to
    // 0, a volume above 100 to its own default, and scale 0 to 1, while the neighbouring fields
    // keep the file's values.
    const struct {
        const char* what;
        Bytes file;
        uint32_t flags;
        uint8_t music, sound;
    } kCases[] = {
        {"all in range", Record(0x1 | slot2 | scale3 | lang0, 7, 0, 100), 0x1 | slot2 | scale3, 0, 100},
        {"save slot 3", Record(0x3 | (3u << 3) | scale3, 7, 10, 20), 0x3 | scale3, 10, 20},
        {"save slot 15", Record(0x3 | (15u << 3) | scale3, 7, 10, 20), 0x3 | scale3, 10, 20},
        {"music volume 101", Record(0x3 | slot2 | scale3, 7, 101, 20), 0x3 | slot2 | scale3, 84, 20},
        {"sound volume 255", Record(0x3 | slot2 | scale3, 7, 10, 255), 0x3 | slot2 | scale3, 10, 100},
        {"window scale 0", Record(0x3 | slot2, 7, 10, 20), 0x3 | slot2 | (1u << 17), 10, 20},
        {"zero bytes set", Record(0x3 | slot2 | scale3, 7, 10, 20, 1, 2), 0x3 | slot2 | scale3, 10, 20},
    };
    for (const auto& c : kCases) {
        WriteAll(Path("opt.sys"), c.file);
        ReadOptions();
        EXPECT_EQ(gOptions.flags, c.flags) << c.what;
        EXPECT_EQ(gOptions.launchCount, 7u) << c.what;
        EXPECT_EQ(gOptions.musicVolume, c.music) << c.what;
        EXPECT_EQ(gOptions.soundVolume, c.sound) << c.what;
        // The OR is 0 just when both bytes are 0, so the last case must have its 1 and 2 cleared.
        EXPECT_EQ(gOptions.zero[0] | gOptions.zero[1], 0) << c.what;
        EXPECT_EQ(OptionSaveSlot(gOptions.flags), OptionSaveSlot(c.flags)) << c.what;
    }
}

TEST_F(OptionsTest, WrittenOptionsReadBack) {
    // Every field is in range (slot 1, scale 2, volumes up to 100), so reading must repair nothing
    // and the bytes can be compared whole.
    gOptions = {0x1 | (1u << 3) | (2u << 17) | 0x2000, 41, 12, 34, {0, 0}};
    ASSERT_EQ(WriteOptions(), 0);
    EXPECT_FALSE(Exists("opt.sys.tmp"));
    const OptionsRecord written = gOptions;
    // Cleared so that the match below can come just from the file.
    gOptions = {};
    ReadOptions();
    EXPECT_EQ(std::memcmp(&gOptions, &written, sizeof written), 0);
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(OptionsTest, AFailedWriteShowsTheBoxAndKeepsTheOldFile) {
    WriteAll(Path("opt.sys"), Record(0x26403, 3, 84, 100));
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(Path("opt.sys.tmp"));
    // Memory now says 4 and the file 3, which shows below whether the file was touched.
    gOptions.launchCount = 4;
    EXPECT_EQ(WriteOptions(), -1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, headless::ToUtf8("Save failed.\nSAVEに失敗しました。"));
    EXPECT_EQ(GetAt<uint32_t>(ReadAll(Path("opt.sys")), 4), 3u);
}

}  // namespace
}  // namespace shell_test
