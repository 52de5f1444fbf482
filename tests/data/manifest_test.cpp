// The manifest parser that drives the data set and its tests: expansion of
// {a..b}, cell lists, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mkdata/manifest.h"

namespace {

// One text the parser must accept. The entries are compared in order with the parsed lines, while
// cellsOfFirst is compared with the first line only and stays empty where the cells column is "-".
struct GoodCase {
    const char* text;
    std::vector<std::string> entries;
    std::vector<int> cellsOfFirst;
};

TEST(Manifest, ExpandsEntriesAndCells) {
    // A range keeps the zeros of its bounds, so {00..02} gives 00, 01, 02, while {8..10} grows
    // from one digit to two. With two ranges the right one runs fastest: v8_1, v8_2, then v9_1.
    const GoodCase cases[] = {
        {"dataf DATAF\\ver.txt text - stamp", {"DATAF\\ver.txt"}, {}},
        {"dataf DATAF\\se{00..02}.wav wav - bank", {"DATAF\\se00.wav", "DATAF\\se01.wav", "DATAF\\se02.wav"}, {}},
        {"dataf DATAF\\v{8..10}_{1..2}.ogg ogg -",
         {"DATAF\\v8_1.ogg", "DATAF\\v8_2.ogg", "DATAF\\v9_1.ogg", "DATAF\\v9_2.ogg", "DATAF\\v10_1.ogg", "DATAF\\v10_2.ogg"},
         {}},
        {"dataf DATAF\\a.v12 sheet 0,3-5,12 cells", {"DATAF\\a.v12"}, {0, 3, 4, 5, 12}},
        {"# comment\n\n  \ndata2 Data2\\m.ogg ogg - music\r\n", {"Data2\\m.ogg"}, {}},
    };
    for (const GoodCase& c : cases) {
        std::vector<ManifestLine> lines;
        std::string error;
        ASSERT_TRUE(ParseManifest(c.text, &lines, &error)) << c.text << ": " << error;
        // Must stop the test on a mismatch, because the loop indexes the expected entries by the
        // parsed lines and lines[0] is read after it.
        ASSERT_EQ(lines.size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].entry, c.entries[i]) << c.text;
        EXPECT_EQ(lines[0].cells, c.cellsOfFirst) << c.text;
    }
}

TEST(Manifest, RefusesMalformedLines) {
    const char* const bad[] = {
        "dataf DATAF\\a.v12 sheet",              // no cells column
        "datax DATAF\\a.v12 sheet 0",            // unknown archive
        "dataf DATAF\\a.bin blob -",             // unknown kind
        "dataf Data2\\a.ogg ogg -",              // wrong root for the archive
        "dataf DATAF\\a.v12 sheet 5-3",          // reversed range
        "dataf DATAF\\a.v12 sheet 1,x",          // not a number
        "dataf DATAF\\a.ogg ogg 3",              // cells on an entry without cells
        "dataf DATAF\\se{05..01}.wav wav -",     // reversed expansion
        "dataf DATAF\\se{00..}.wav wav -",       // incomplete expansion
    };
    for (const char* text : bad) {
        // Fresh for every text, so a message found below belongs to this refusal and not to an
        // earlier one.
        std::vector<ManifestLine> lines;
        std::string error;
        EXPECT_FALSE(ParseManifest(text, &lines, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(Manifest, EntriesMergeTheCellsOfTheirLines) {
    std::vector<ManifestLine> lines;
    std::string error;
    ASSERT_TRUE(ParseManifest("dataf DATAF\\a.v12 sheet 4-5 x\n"
                              "dataf DATAF\\b.vh vh - y\n"
                              "dataf DATAF\\a.v12 sheet 0,5 z\n",
                              &lines, &error))
        << error;
    const std::vector<ManifestEntry> entries = ManifestEntries(lines);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry, "DATAF\\a.v12");
    // The cells 4-5 and 0,5 come from separate lines and merge in ascending order, with the shared
    // 5 kept once. The entry keeps the place of its first line, ahead of b.vh.
    EXPECT_EQ(entries[0].cells, (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(entries[1].entry, "DATAF\\b.vh");
}

}  // namespace
