// The long texts fit the panels that show them, laid out with the data set's
// own font: the pages of the paged viewer (help pages and game hints) and the
// pages of the story scenes, the build toolbar's tooltips and the message
// panels of the tutorials and notes, the class tooltips and the logo
// screen's calendar line. A line that runs past the panel's edge, or a page
// with more lines than the panel holds, is cut off on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/messages.h"
#include "graphics/bitmap_font.h"
#include "shell/special_days.h"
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

// The build toolbar's tooltips: a box of the text's width + 20 starts at its
// button's left edge and must end on the screen (960). Each is formatted as
// the toolbar does, with the longest names and three-digit figures.
TEST_F(TextLayout, BuildToolTooltipsEndOnTheScreen) {
    struct Case {
        int32_t button;
        int32_t x;  // the button's left edge
    };
    std::vector<Case> cases;
    for (int32_t b = 2; b <= 16; ++b) cases.push_back({b, 50 * (b - 1)});
    cases.push_back({20, 100});
    for (int32_t b = 21; b <= 27; ++b) cases.push_back({b, 50 * (b - 18)});
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        char text[512];
        const char* f = gMsgBuildTooltips[c.button];
        if (c.button <= 16) {
            std::snprintf(text, sizeof text, f, "火炎放射", 999, 999, 999);
        } else if (c.button == 20) {
            std::snprintf(text, sizeof text, f, "ヴェネディア", 999, 999, 999, 999, 999, 999, 999,
                          "シューティングスター", 999, 999, 999, "Flame", 999);
        } else {
            std::snprintf(text, sizeof text, f, "スライムの子供", 999, 999, 999, 999, 999, 999, 999);
        }
        int32_t lines = 0;
        const int32_t w = gFonts[0].MeasureTextBlock(text, &lines);
        EXPECT_LE(c.x + w + 20, 960) << text;
        EXPECT_LE(19 * lines + 20, 456 - 60) << text;  // above the tool row, below the title bar
    }
}

// The message panel (the tutorial balloons, the tips and the notes) is the
// text's size + (40, 14) with 20-pixel lines, centred on the screen and moved
// by the balloon's offset: it must stay on the 960 x 540 screen.
TEST_F(TextLayout, MessagePanelsStayOnTheScreen) {
    struct Case {
        const char* name;
        const char* text;
        int32_t dx, dy;
    };
    char wallArrow[512];
    std::snprintf(wallArrow, sizeof wallArrow, gMsgBuildHints[3], gMsgTrapNames[0], gMsgTrapNames[0]);
    std::vector<Case> cases = {
        {"gMsgBattleTips[0]", gMsgBattleTips[0], 0, -80},     {"gMsgBattleTips[1]", gMsgBattleTips[1], 0, 0},
        {"gMsgBattleTips[2]", gMsgBattleTips[2], 0, -20},     {"gMsgTutorialHints[0]", gMsgTutorialHints[0], 0, 8},
        {"gMsgTutorialHints[1]", gMsgTutorialHints[1], 60, -80}, {"gMsgTutorialHints[2]", gMsgTutorialHints[2], 100, -120},
        {"gMsgTutorialHints[3]", gMsgTutorialHints[3], 0, -20}, {"gMsgTutorialHints[4]", gMsgTutorialHints[4], 0, -20},
        {"gMsgTutorialHints[5]", gMsgTutorialHints[5], 0, 0},  {"gMsgSelectTips[2]", gMsgSelectTips[2], 90, 24},
        {"gMsgSelectTips[3]", gMsgSelectTips[3], 0, 120},     {"gMsgProgrammingNote", gMsgProgrammingNote, 0, 0},
        {"gMsgBuildHints[3]", wallArrow, 0, 0},
    };
    for (int32_t i : {0, 1, 4, 5}) cases.push_back({"gMsgSelectTips", gMsgSelectTips[i], 0, 0});
    for (int32_t i : {0, 1, 2, 4, 5, 6, 7, 8, 9}) cases.push_back({"gMsgBuildHints", gMsgBuildHints[i], 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.text);
        int32_t lines = 0;
        const int32_t w = gFonts[0].MeasureTextBlock(c.text, &lines) + 40;
        const int32_t h = lines * 20 + 14;
        const int32_t x = (960 - w) / 2 + c.dx, y = (540 - h) / 2 + c.dy;
        EXPECT_GE(x, 0);
        EXPECT_LE(x + w, 960);
        EXPECT_GE(y, 0);
        EXPECT_LE(y + h, 540);
    }
}

// The logo screen's calendar line, drawn from x 4 with a 16-pixel font,
// stays on the screen on every day of a year with anniversary counts of two
// digits (the widest).
TEST_F(TextLayout, SpecialDayLinesStayOnTheScreen) {
    const int32_t days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int32_t month = 1; month <= 12; ++month) {
        for (int32_t day = 1; day <= days[month - 1]; ++day) {
            char line[256];
            if (!FormatSpecialDay(2099, month, day, line, sizeof line)) continue;
            SCOPED_TRACE(line);
            int32_t lines = 0;
            EXPECT_LE(4 + gFonts[0].MeasureTextBlock(line, &lines), 956);
            EXPECT_EQ(lines, 1);
        }
    }
}

// The class tooltip: the description, the goals line (caption and the first
// three goal names) and the happiness note, in a panel 24 wider than the
// widest, drawn from x 274 in the per-human dialog (200 in the new-human
// notice): it must end on the screen for every class.
TEST_F(TextLayout, ClassTooltipsEndOnTheScreen) {
    for (int32_t kind = kKindFirstHuman; kind <= kKindLastClass; ++kind) {
        const char* description = gMsgClassDescriptions[kind - kKindFirstHuman];
        SCOPED_TRACE(description);
        std::string goals = gMsgGoalCaption;
        for (int32_t b = 0, named = 0; b < 11 && named < 3; ++b) {
            if (!(gActorKinds[kind].goals & (1u << b))) continue;
            if (named++) goals += " , ";
            goals += gMsgHumanGoals[b];
        }
        int32_t lines = 0;
        int32_t w = gFonts[0].MeasureTextBlock(description, &lines);
        w = std::max(w, gFonts[0].MeasureTextLine(goals.c_str()));
        w = std::max(w, gFonts[0].MeasureTextLine(gMsgHappinessNote));
        EXPECT_EQ(lines, 1);
        EXPECT_LE(274 + w + 24, 960) << goals;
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
