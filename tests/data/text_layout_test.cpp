// The long texts fit the panels that show them, laid out with the data set's
// own font: the pages of the paged viewer (help pages and game hints) and the
// pages of the story scenes. A line that runs past the panel's edge, or a page
// with more lines than the panel holds, is cut off on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/messages.h"
#include "graphics/bitmap_font.h"
#include "shell/story_scenes.h"
#include "tests/data/loaded_data_set.h"

namespace {

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 0
#endif

struct Panel {
    int32_t maxWidth;  // pixels from the text's left edge to the panel's inner edge, less a margin
    int32_t maxLines;  // lines of the panel's line height that end above its inner bottom edge
};

// The paged viewer: text at (174, 72) in the panel (160, 50, 640 x 444), 18-pixel lines.
constexpr Panel kViewer = {612, 23};
// The story panel: cell 29 of the main sheet (682 x 190 at (139, 308)), text
// at (189, 346) with 16-pixel lines.
constexpr Panel kStory = {600, 9};

struct Pages {
    const char* name;
    std::vector<const char*> texts;
    Panel panel;
};

// Every page of a page list up to its closing empty entry.
std::vector<const char*> PageList(const char* const* list) {
    std::vector<const char*> out;
    for (int32_t i = 0; list[i][0]; ++i) out.push_back(list[i]);
    return out;
}

class TextLayout : public LoadedDataSet {};

TEST_F(TextLayout, EveryPageFitsItsPanel) {
    const std::vector<Pages> all = {
        {"gMsgHelpBattle", PageList(gMsgHelpBattle), kViewer},
        {"gMsgHelpBuild", PageList(gMsgHelpBuild), kViewer},
        {"gMsgHelpHumans", PageList(gMsgHelpHumans), kViewer},
        {"gMsgGameHints", PageList(gMsgGameHints), kViewer},
        {"prologue", {kPrologueTexts[4], kPrologueTexts[5], kPrologueTexts[6], kPrologueTexts[7]}, kStory},
        {"transformation", {kTransformationTexts[4], kTransformationTexts[5]}, kStory},
    };
    for (const Pages& p : all) {
        for (size_t i = 0; i < p.texts.size(); ++i) {
            SCOPED_TRACE(std::string(p.name) + " page " + std::to_string(i + 1));
            ASSERT_NE(p.texts[i][0], '\0');
            int32_t lines = 0;
            const int32_t width = gFonts[0].MeasureTextBlock(p.texts[i], &lines);
            EXPECT_LE(width, p.panel.maxWidth);
            EXPECT_LE(lines, p.panel.maxLines);
            // Each line on its own, so that a failure names the line that is too wide.
            for (const char* line = p.texts[i]; *line;) {
                const int32_t w = gFonts[0].MeasureTextLine(line);
                const char* next = gFonts[0].nextLine;
                EXPECT_LE(w, p.panel.maxWidth) << std::string(line, next - line);
                line = next;
            }
        }
    }
}

// The page counts the help menu and the scenes rely on.
TEST_F(TextLayout, PageCounts) {
    EXPECT_EQ(PageList(gMsgHelpBattle).size(), 2u);
    EXPECT_EQ(PageList(gMsgHelpBuild).size(), 1u);
    EXPECT_EQ(PageList(gMsgHelpHumans).size(), 1u);
    EXPECT_EQ(PageList(gMsgGameHints).size(), 2u);
    for (int32_t row = 0; row < 4; ++row) EXPECT_STREQ(kPrologueTexts[row], "") << "English rows show the Japanese ones";
    for (int32_t row : {0, 1, 2, 3, 6, 7}) EXPECT_STREQ(kTransformationTexts[row], "");
}

}  // namespace
