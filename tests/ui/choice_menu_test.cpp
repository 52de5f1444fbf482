// The choice menu: layout, answers to keys, clicks and the right button,
// disabled items, the menu that cannot be cancelled, the click outside, the
// input delay and its limit of 16 items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/choice_menu.h"

namespace {

using uitest::CopyPixel;
using uitest::PlayedSounds;
using uitest::UiTest;

// Runs ShowChoiceMenu under scripted input and checks what it leaves behind. A test first gives
// script a map from frame number to input action, then calls Show, which returns only once the
// menu is answered, so the script must hold an answer unless the menu cannot open. The result is
// the item counted from 1, 0 for a cancel or -1 for a closed window. Sounds, pixels of the screen
// copy and gChoiceMenuState are read after the return.
const char* const kTexts[] = {"Ab", "Cd", "Ef"};

class ChoiceMenu : public UiTest {
protected:
    // The default sounds differ from each other and from 2, the sound of a move, so a sound list
    // tells how the menu ended. Bit i of mask disables item i, counted from 0.
    int32_t Show(int16_t confirm = 7, int16_t cancel = 5, uint32_t mask = 0, int32_t delay = 0,
                 const char* const* texts = kTexts, int32_t count = 3, int32_t xOffset = 0, int32_t yOffset = 0) {
        headless::ClearAudioLog();
        return ShowChoiceMenu(xOffset, yOffset, texts, count, 0, confirm, cancel, mask, delay);
    }
};

TEST_F(ChoiceMenu, Layout) {
    struct Case {
        int32_t xOffset, yOffset;
        int x, y;
    };
    const char* const texts[] = {"Ab", "A\nB", "Ef"};
    // The box is centred on the 960 x 540 screen before the offsets are added: (960 - 438) / 2 =
    // 261 and (540 - 174) / 2 = 183; offsets 10 and -20 give 271 and 163.
    for (const Case& c : {Case{0, 0, 261, 183}, Case{10, -20, 271, 163}}) {
        SCOPED_TRACE(c.x);
        uitest::FillFrame(0);
        script.Set({{1, [] { headless::KeyDown(kVkEscape); }}});
        ASSERT_EQ(Show(7, 5, 0, 0, texts, 3, c.xOffset, c.yOffset), 0);
        const ChoiceMenuState& s = gChoiceMenuState;
        EXPECT_EQ(s.box.x, c.x);
        EXPECT_EQ(s.box.y, c.y);
        EXPECT_EQ(s.box.w, 438);
        EXPECT_EQ(s.box.h, 174);
        EXPECT_EQ(CopyPixel(c.x, c.y - 4), 0x3CBD);
        EXPECT_EQ(CopyPixel(c.x, c.y + 174 + 1), 0x3CBD);
        for (int i = 0; i < 3; ++i) {
            // Items repeat every 58 rows, 54 for the item and 4 between, so three need 3 * 58 =
            // 174, the box height.
            const int iy = c.y + 2 + 58 * i;
            const UiButton& b = s.items[i];
            EXPECT_EQ(b.x, c.x + 5);
            EXPECT_EQ(b.y, iy);
            EXPECT_EQ(b.w, 428);
            EXPECT_EQ(b.h, 54);
            EXPECT_EQ(b.draw, DrawMenuItem);
            EXPECT_EQ(CopyPixel(c.x + 4, iy + 20), 0x35AD);
            EXPECT_EQ(CopyPixel(c.x + 5, iy + 20), 0x35AD);
            EXPECT_EQ(CopyPixel(c.x + 40, iy + 40), 0x18C6);
        }
        // One line: 18 below the item's top; two lines: 8 below; centred at x + 219.
        const int mid = c.x + 219;
        // The test font's glyphs are 8 wide: "Ab" takes 16 pixels and starts at mid - 8, while the
        // one-glyph lines of item 1 are each centred and start at mid - 4.
        EXPECT_EQ(CopyPixel(mid - 8 + 1, c.y + 2 + 18 + uitest::kBarTop), uitest::kGlyphColour);
        EXPECT_NE(CopyPixel(mid - 8 + 1, c.y + 2 + 18 + uitest::kBarTop - 1), uitest::kGlyphColour);
        EXPECT_NE(CopyPixel(mid - 8 - 1, c.y + 2 + 18 + uitest::kBarTop), uitest::kGlyphColour);
        const int iy1 = c.y + 2 + 58;
        EXPECT_EQ(CopyPixel(mid - 4 + 1, iy1 + 8 + uitest::kBarTop), uitest::kGlyphColour);
        EXPECT_EQ(CopyPixel(mid - 4 + 1, iy1 + 8 + 22 + uitest::kBarTop), uitest::kGlyphColour);
        for (int i = 3; i < kMenuItemMax; ++i) EXPECT_EQ(s.items[i].state, kButtonDisabled);
    }
}

struct AnswerCase {
    const char* name;
    int16_t cancel;
    uint32_t mask;
    std::map<int, std::function<void()>> steps;
    int32_t result;
    std::vector<int> sounds;
};

// Items of the 3-item menu: x 266 .. 693, y 185, 243, 301 (54 high).
void Key(int vk) { headless::KeyDown(vk); }
void Release(int vk) { headless::KeyUp(vk); }

TEST_F(ChoiceMenu, AnswersAndSounds) {
    // The focus starts on the first item without a sound. Arrow keys are let go before Enter,
    // because a key added to a held direction makes a new combination and would pass the direction
    // again. The click at y 320 falls in rows 301 to 354 of the third item; y 260 is in the
    // second, which mask 0x2 disables.
    const AnswerCase cases[] = {
        {"Enter at once chooses the first item", 5, 0, {{1, [] { Key(kVkReturn); }}}, 1, {7}},
        {"down, then Enter", 5, 0, {{1, [] { Key(kVkDown); }}, {2, [] { Release(kVkDown); }}, {3, [] { Key(kVkReturn); }}},
         2, {2, 7}},
        {"up from the first item wraps to the last", 5, 0,
         {{1, [] { Key(kVkUp); }}, {2, [] { Release(kVkUp); }}, {3, [] { Key(kVkSpace); }}}, 3, {2, 7}},
        {"a click on the third item", 5, 0,
         {{1, [] { headless::LeftDown(400, 320); }}, {2, [] { headless::LeftUp(400, 320); }}}, 3, {7}},
        {"Esc cancels with the cancel sound", 5, 0, {{1, [] { Key(kVkEscape); }}}, 0, {5}},
        {"the right button cancels", 5, 0, {{1, [] { headless::RightDown(400, 200); }}}, 0, {5}},
        {"a negative cancel sound is silent", -1, 0, {{1, [] { Key(kVkEscape); }}}, 0, {}},
        {"a menu that cannot be cancelled plays sound 2 and stays", kMenuNoCancel, 0,
         {{1, [] { Key(kVkEscape); }}, {2, [] { Release(kVkEscape); }}, {3, [] { headless::RightDown(5, 5); }},
          {4, [] { headless::RightUp(5, 5); }}, {5, [] { Key(kVkReturn); }}},
         1, {2, 2, 7}},
        {"down passes over a disabled item", 5, 0x2,
         {{1, [] { Key(kVkDown); }}, {2, [] { Release(kVkDown); }}, {3, [] { Key(kVkReturn); }}}, 3, {2, 7}},
        {"a click on a disabled item does nothing", 5, 0x2,
         {{1, [] { headless::LeftDown(400, 260); }}, {2, [] { headless::LeftUp(400, 260); }},
          {4, [] { Key(kVkEscape); }}},
         0, {5}},
        {"Enter on a disabled first item does nothing", 5, 0x1,
         {{1, [] { Key(kVkReturn); }}, {2, [] { Release(kVkReturn); }}, {3, [] { Key(kVkDown); }},
          {4, [] { Release(kVkDown); }}, {5, [] { Key(kVkReturn); }}},
         2, {2, 7}},
        {"a click outside in the first 16 frames does not cancel", 5, 0,
         {{5, [] { headless::LeftDown(50, 50); }}, {6, [] { headless::LeftUp(50, 50); }},
          {15, [] { headless::LeftDown(50, 50); }}, {16, [] { headless::LeftUp(50, 50); }},
          {18, [] { Key(kVkReturn); }}},
         1, {7}},
        {"a click outside from frame 16 on cancels", 5, 0,
         {{16, [] { headless::LeftDown(50, 50); }}, {20, [] { headless::LeftUp(50, 50); }}}, 0, {5}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        script.Set(c.steps);
        EXPECT_EQ(Show(7, c.cancel, c.mask), c.result);
        EXPECT_EQ(PlayedSounds(), c.sounds);
    }
}

TEST_F(ChoiceMenu, TheClickOutsideEndsOnlyAfterTheRelease) {
    script.Set({{16, [] { headless::LeftDown(50, 50); }}, {25, [] { headless::LeftUp(50, 50); }}});
    EXPECT_EQ(Show(), 0);
    // The press comes at frame 16, when a click outside already counts, so only a menu still open
    // at the release can have presented 25 frames.
    EXPECT_GE(script.Presented(), 25);
}

TEST_F(ChoiceMenu, DisabledItemsAreDarkened) {
    uitest::FillFrame(0);
    script.Set({{1, [] { Key(kVkEscape); }}});
    Show(7, 5, 0x2);
    const int iy = 183 + 2 + 58;  // item 1 at x 266
    const RecolorTable& f3 = gFadeTables[3];
    const RecolorTable& f6 = gFadeTables[6];
    // The halftone pattern is counted from the item's corner, not the screen's: 30 + 34 is even
    // and takes the second table too, the next column is odd and gets only the first.
    EXPECT_EQ(CopyPixel(300, iy + 30), f6[f3[0x18C6]]);  // halftone: row 30, column 34 of the item
    EXPECT_EQ(CopyPixel(301, iy + 30), f3[0x18C6]);
    EXPECT_EQ(CopyPixel(300, iy - 58 + 30), 0x18C6);  // item 0
    EXPECT_EQ(gChoiceMenuState.items[1].state, kButtonDisabled);
}

TEST_F(ChoiceMenu, InputDelayDiscardsEarlyKeys) {
    struct Case {
        int32_t delay;
        int pressAt;
        int32_t result;
    };
    for (const Case& c : {Case{8, 3, 0}, Case{8, 7, 0}, Case{8, 8, 1}, Case{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.delay << " " << c.pressAt);
        Fresh();
        // Enter stays down after the delay has run out, yet must not answer late. Esc at frame 14
        // ends the menu when Enter was dropped, so 0 stands for a discarded key and 1 for an
        // accepted one.
        script.Set({{c.pressAt, [] { Key(kVkReturn); }}, {14, [] { Key(kVkEscape); }}});
        EXPECT_EQ(Show(7, 5, 0, c.delay), c.result);
    }
}

TEST_F(ChoiceMenu, MoreThanSixteenItemsAreCutToSixteen) {
    char texts[20][8];
    std::vector<const char*> ptrs;
    for (int i = 0; i < 20; ++i) {
        snprintf(texts[i], sizeof texts[i], "I%d", i);
        ptrs.push_back(texts[i]);
    }
    // Up from the first item wraps to the last one, so the answer is the number of items kept: 16,
    // not 20.
    script.Set({{1, [] { Key(kVkUp); }}, {2, [] { Release(kVkUp); }}, {3, [] { Key(kVkReturn); }}});
    EXPECT_EQ(Show(7, 5, 0, 0, ptrs.data(), 20), 16);
    EXPECT_EQ(gChoiceMenuState.count, 16);
    // That is 928 rows, more than the screen has: the height is not limited to the screen.
    EXPECT_EQ(gChoiceMenuState.box.h, 16 * 58);
}

TEST_F(ChoiceMenu, WithoutAScreenCopyItIsCancelledAtOnce) {
    gScreenCopy.Free();
    const int before = headless::PresentCount();
    // No script is needed, as the call returns before it presents a frame; the missing cancel
    // sound sets this apart from a cancel by the user.
    EXPECT_EQ(Show(), 0);
    EXPECT_EQ(headless::PresentCount(), before);
    EXPECT_TRUE(PlayedSounds().empty());
}

TEST_F(ChoiceMenu, FlagsWhileItRuns) {
    gScreenFlags = 0x39;
    gEditorFlags = kEditorBattle;
    bool checked = false;
    script.Set({{1, [&] {
                     EXPECT_EQ(gScreenFlags & 0x39u, 0u);
                     EXPECT_EQ(gEditorFlags, kEditorBattle);  // left alone
                     checked = true;
                     Key(kVkReturn);
                 }}});
    EXPECT_EQ(Show(), 1);
    EXPECT_TRUE(checked);
    // Of the four bits cleared during the menu, 0x38 comes back and bit 0 stays clear.
    EXPECT_EQ(gScreenFlags, 0x38u);
}

TEST_F(ChoiceMenu, DimAndQuit) {
    uitest::FillFrame(0x7FFF);
    script.Set({{4, [] { headless::CloseWindow(); }}});
    headless::ClearAudioLog();
    EXPECT_EQ(ShowChoiceMenu(0, 0, kTexts, 3, 1, 7, 5, 0, 0), -1);
    const RecolorTable& f6 = gFadeTables[6];
    EXPECT_EQ(CopyPixel(5, 5), f6[f6[f6[0x7FFF]]]);  // darkened twice, then the halftone
    EXPECT_EQ(CopyPixel(4, 5), f6[f6[0x7FFF]]);
}

}  // namespace
