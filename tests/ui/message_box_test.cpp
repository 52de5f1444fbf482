// The message box: size and placement, what it draws, its answers to keys,
// clicks and the right button, its sounds, the armed rule and its flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/message_box.h"

namespace {

using uitest::CopyPixel;
using uitest::FramePixel;
using uitest::HoverCalls;
using uitest::PlayedSounds;
using uitest::UiTest;

// Opens ShowMessageBox under scripted input, then checks the answer, the sounds, the pixels and
// gMessageBoxState, which keeps the box's geometry after closing. The call blocks until the box is
// answered, so input has to be scripted first. The answer is 0 for the first button, 1 for the
// second or a cancel, even in OK mode with its single button, and -1 when the window is closed.
// Input counts only once the box is armed; one test calls MessageBoxFrame itself to watch that
// step.
std::string Lines(int lines, int chars) {
    std::string s;
    for (int l = 0; l < lines; ++l) {
        if (l) s += '\n';
        s += std::string(size_t(chars), 'M');
    }
    return s;
}

class MessageBox : public UiTest {
protected:
    // Esc on the first frame after opening, unless the test scripts otherwise.
    int32_t Show(int32_t yOffset, const char* text, int32_t mode, int32_t background = 0, int32_t first = 11,
                 int32_t second = 12) {
        headless::ClearAudioLog();
        // The sounds belong to the first and the second button; 11 and 12 differ from each other
        // and from the move sound 2, so a list shows which one was chosen.
        return ShowMessageBox(yOffset, text, mode, background, first, second);
    }
    void EscAtFirstFrame() {
        script.Set({{1, [] { headless::KeyDown(kVkEscape); }}});
    }
};

struct GeometryCase {
    int lines, chars;  // 0 lines: no text
    int32_t yOffset;
    int x, y, w, h;
};

TEST_F(MessageBox, SizeAndPlacement) {
    // Width is the longest line at 8 a glyph plus 44, between 460 and 944; height is 22 a line
    // plus 80, between 200 and 524; the box is centred, then moved by yOffset. Six lines: 6 * 22 +
    // 80 = 212, y (540 - 212) / 2 = 164. Offset 300 would give 470 and is held at 540 - 200 - 8 =
    // 332, while at the top the limit is 0, not 8.
    const GeometryCase cases[] = {
        {0, 0, 0, 250, 170, 460, 200},     // no text
        {30, 4, 0, 250, 8, 460, 524},      // 30 lines: 740 high, limited
        {1, 60, 0, 218, 170, 524, 200},    // 480 wide: 44 more
        {1, 120, 0, 8, 170, 944, 200},     // 960 wide: limited
        {6, 10, 0, 250, 164, 460, 212},    // 6 lines of 22
        {0, 0, 300, 250, 332, 460, 200},   // pushed up from the bottom edge
        {0, 0, -300, 250, 0, 460, 200},    // no negative y
        {2, 20, 40, 250, 210, 460, 200},
    };
    const uint16_t background = 0x7FFF;
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " x " << c.chars << " at " << c.yOffset);
        uitest::FillFrame(background);
        EscAtFirstFrame();
        const std::string text = Lines(c.lines, c.chars);
        ASSERT_EQ(Show(c.yOffset, c.lines ? text.c_str() : nullptr, kBoxOk), 1);
        const MessageBoxState& s = gMessageBoxState;
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.w, c.w);
        EXPECT_EQ(s.h, c.h);
        // The band across the screen, the box's two bars, its inside, its shadow.
        const uint16_t band = BlendRgb555(background, 120, 104, 8, 256 - int(0.64f * 256.0f));
        EXPECT_EQ(CopyPixel(c.x + 5, c.y + 1), 0x7884);
        EXPECT_EQ(CopyPixel(c.x + 5, c.y + c.h - 2), 0x7884);
        // The inside is the band seen through a fade table, not a colour of its own, so it depends
        // on the background too.
        EXPECT_EQ(CopyPixel(c.x + 5, c.y + 3), gFadeTables[2][band]);
        // The band begins 20 rows above the box; row c.y - 21 exists only when y is at least 21,
        // which leaves out the boxes at y 8 and 0.
        if (c.y >= 21) {
            EXPECT_EQ(CopyPixel(2, c.y - 20), band);
            EXPECT_EQ(CopyPixel(2, c.y - 21), background);
        }
        if (c.x + c.w + 3 < 960 && c.y + c.h + 3 < 540) {
            EXPECT_EQ(CopyPixel(c.x + c.w + 3, c.y + c.h + 3), gFadeTables[6][band]);
            // Near the corner two layers of the shadow overlap, so the table applies twice; two
            // pixels further out only one is left.
            EXPECT_EQ(CopyPixel(c.x + c.w + 1, c.y + c.h + 1), gFadeTables[6][gFadeTables[6][band]]);
        }
        if (c.lines) {
            EXPECT_EQ(CopyPixel(c.x + 23, c.y + 16 + 8), uitest::kGlyphColour);  // the text's first glyph
        }
        // The last frame shown is the box.
        EXPECT_EQ(FramePixel(c.x + 5, c.y + 1), 0x7884);
    }
}

TEST_F(MessageBox, ButtonsAndLabelsByMode) {
    // The box without text: x 250, y 170, 460 x 200.
    struct Case {
        int32_t mode;
        int first, second;  // x of the buttons, -1 not shown
    };
    // A single button is centred: 250 + (460 - 140) / 2 = 410. Two stand 70 from the sides with 40
    // between them: 250 + 70 = 320 and 320 + 140 + 40 = 500.
    const Case cases[] = {{kBoxOk, 410, -1}, {kBoxOkCancel, 320, 500}, {kBoxYesNo, 320, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        uitest::FillFrame(0);
        EscAtFirstFrame();
        Show(0, nullptr, c.mode);
        const int y = 170 + 142;
        for (int bx : {c.first, c.second}) {
            if (bx < 0) continue;
            EXPECT_EQ(CopyPixel(bx, y + 20), 0x35AD);
            EXPECT_EQ(CopyPixel(bx + 1, y + 20), 0x35AD);
            EXPECT_EQ(CopyPixel(bx + 139, y + 39), 0x35AD);
            EXPECT_EQ(CopyPixel(bx + 10, y + 30), 0x18C6);
            EXPECT_EQ(CopyPixel(bx + 66, y + 18), uitest::kLabelColour);  // the label, centred at x + 70
            EXPECT_NE(CopyPixel(bx - 1, y + 20), 0x35AD);
        }
        if (c.second < 0) {
            // x 500 lies inside the OK button, 410 to 549, away from its border; the border colour
            // here would mean that a second button was drawn over it.
            EXPECT_NE(CopyPixel(500, y + 20), 0x35AD);
        }
        const UiButton* b = gMessageBoxState.buttons;
        EXPECT_EQ(b[0].x, c.first);
        EXPECT_EQ(b[0].y, y);
        EXPECT_EQ(b[0].w, 140);
        EXPECT_EQ(b[0].h, 40);
        EXPECT_EQ(b[1].state != kButtonDisabled || c.second < 0, true);
    }
}

// The number of text pixels (the test font's glyph colour) of the screen copy
// inside the rectangle.
int TextPixelsIn(int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(540, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(960, x0 + w); ++x) n += CopyPixel(x, y) == uitest::kGlyphColour;
    return n;
}

TEST_F(MessageBox, ButtonsStandOnTheBoxBottomBelowTheText) {
    struct Case {
        int lines;
        int32_t mode;
    };
    // 6 and 7 lines make boxes taller than 200; 20 lines are the most that fit
    // in the tallest box, 30 lines run past it.
    const Case cases[] = {{1, kBoxOk}, {6, kBoxOk}, {7, kBoxYesNo}, {12, kBoxOkCancel}, {20, kBoxYesNo}, {30, kBoxYesNo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines");
        uitest::FillFrame(0);
        EscAtFirstFrame();
        const std::string text = Lines(c.lines, 10);
        ASSERT_EQ(Show(0, text.c_str(), c.mode), 1);
        const MessageBoxState& s = gMessageBoxState;
        const int shown = c.mode == kBoxOk ? 1 : 2;
        for (int i = 0; i < shown; ++i) {
            const UiButton& b = s.buttons[i];
            // 40 rows of button and 18 below it, measured from the bottom, so the buttons move
            // with the box height.
            EXPECT_EQ(b.y, s.y + s.h - 58);
            EXPECT_EQ(CopyPixel(b.x + 10, b.y + 30), 0x18C6);
            EXPECT_EQ(TextPixelsIn(b.x, b.y, b.w, b.h), 0) << "button " << i;
        }
        // Every line that fits above the buttons is drawn whole; nothing of the text shows below them.
        const int fitting = std::min(c.lines, 20);
        const int lastTop = s.y + 16 + 22 * (fitting - 1);
        EXPECT_EQ(TextPixelsIn(s.x + 22, lastTop + uitest::kBarTop, 7, uitest::kBarBottom - uitest::kBarTop + 1),
                  7 * (uitest::kBarBottom - uitest::kBarTop + 1));
        EXPECT_EQ(TextPixelsIn(0, s.buttons[0].y, 960, 540), 0);
    }
}

TEST_F(MessageBox, LongLinesWrapInsideTheBoxMargin) {
    struct Case {
        int chars;
        int lines;  // lines drawn
    };
    // 60 glyphs set the box width (their line fills it to the margin
    // exactly); 130 are wider than the widest box and wrap.
    const Case cases[] = {{60, 1}, {130, 2}, {230, 3}};
    // The widest box, 944, leaves 900 for text, which is 112 whole glyphs a line: 130 split into
    // 112 and 18, 230 into 112, 112 and 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chars << " glyphs");
        uitest::FillFrame(0);
        EscAtFirstFrame();
        const std::string text = Lines(1, c.chars);
        ASSERT_EQ(Show(0, text.c_str(), kBoxOk), 1);
        const MessageBoxState& s = gMessageBoxState;
        const int inner = s.x + s.w - 22;  // first column of the right margin
        EXPECT_EQ(TextPixelsIn(inner, s.y, 960 - inner, s.h), 0);
        EXPECT_EQ(TextPixelsIn(0, s.y, s.x + 22, s.h), 0);
        // All glyphs are drawn: each line's bars are 7 pixels of a glyph's 8.
        EXPECT_EQ(TextPixelsIn(0, s.y, 960, s.h), c.chars * 7 * (uitest::kBarBottom - uitest::kBarTop + 1));
        for (int line = 0; line < 4; ++line) {
            const int top = s.y + 16 + 22 * line + uitest::kBarTop;
            EXPECT_EQ(TextPixelsIn(s.x + 22, top, 7, 1) == 7, line < c.lines) << "line " << line;
        }
        if (c.lines == 1) {
            // The last glyph's cell ends at inner - 1, and its bar covers 7 of the 8 columns, so
            // inner - 2 is the last coloured one.
            EXPECT_EQ(CopyPixel(inner - 2, s.y + 16 + uitest::kBarTop), uitest::kGlyphColour);
        }
    }
}

struct AnswerCase {
    const char* name;
    int32_t mode;
    std::map<int, std::function<void()>> steps;
    int32_t result;
    std::vector<int> sounds;
};

// Buttons of the box without text: modes 1 and 2 at x 320 and 500, mode 0 at 410; y 312, 140 x 40.
const int kFirstX = 390, kSecondX = 570, kOkX = 480, kButtonY = 332;

TEST_F(MessageBox, AnswersAndSounds) {
    // The focus starts on the first button: Enter at once gives 0, and one step right is enough
    // for the second. In OK mode the other cell is disabled, so the step comes back to OK but
    // still plays 2. The case that releases on YES stays open until Esc at frame 6, which supplies
    // its 12.
    const AnswerCase cases[] = {
        {"Esc in OK mode: 1 with the first sound", kBoxOk, {{1, [] { headless::KeyDown(kVkEscape); }}}, 1, {11}},
        {"Esc in OK/CANCEL mode", kBoxOkCancel, {{1, [] { headless::KeyDown(kVkEscape); }}}, 1, {12}},
        {"Esc in YES/NO mode answers NO", kBoxYesNo, {{1, [] { headless::KeyDown(kVkEscape); }}}, 1, {12}},
        {"the right button cancels OK/CANCEL", kBoxOkCancel, {{1, [] { headless::RightDown(5, 5); }}}, 1, {12}},
        {"the right button does nothing in YES/NO", kBoxYesNo,
         {{1, [] { headless::RightDown(5, 5); }}, {3, [] { headless::RightUp(5, 5); }},
          {4, [] { headless::KeyDown(kVkReturn); }}},
         0, {11}},
        {"Enter at once chooses the first button", kBoxOkCancel, {{1, [] { headless::KeyDown(kVkReturn); }}}, 0,
         {11}},
        {"Space chooses too", kBoxYesNo, {{1, [] { headless::KeyDown(kVkSpace); }}}, 0, {11}},
        {"right arrow, then Enter chooses the second", kBoxOkCancel,
         {{1, [] { headless::KeyDown(kVkRight); }}, {2, [] { headless::KeyUp(kVkRight); }},
          {3, [] { headless::KeyDown(kVkReturn); }}},
         1, {2, 12}},
        {"right arrow in OK mode stays on OK", kBoxOk,
         {{1, [] { headless::KeyDown(kVkRight); }}, {2, [] { headless::KeyUp(kVkRight); }},
          {3, [] { headless::KeyDown(kVkReturn); }}},
         0, {2, 11}},
        {"a click on the second button", kBoxYesNo,
         {{1, [] { headless::MouseMove(kSecondX, kButtonY); }}, {2, [] { headless::LeftDown(kSecondX, kButtonY); }},
          {3, [] { headless::LeftUp(kSecondX, kButtonY); }}},
         1, {12}},
        {"a click on OK", kBoxOk,
         {{1, [] { headless::LeftDown(kOkX, kButtonY); }}, {2, [] { headless::LeftUp(kOkX, kButtonY); }}}, 0,
         {11}},
        {"pressed on NO and released on YES clicks nothing", kBoxYesNo,
         {{1, [] { headless::LeftDown(kSecondX, kButtonY); }}, {2, [] { headless::MouseMove(kFirstX, kButtonY); }},
          {3, [] { headless::LeftUp(kFirstX, kButtonY); }}, {6, [] { headless::KeyDown(kVkEscape); }}},
         1, {12}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        script.Set(c.steps);
        EXPECT_EQ(Show(0, nullptr, c.mode), c.result);
        EXPECT_EQ(PlayedSounds(), c.sounds);
    }
}

TEST_F(MessageBox, NegativeSoundsAreSilent) {
    EscAtFirstFrame();
    EXPECT_EQ(Show(0, nullptr, kBoxOkCancel, 0, -1, -5), 1);
    EXPECT_TRUE(PlayedSounds().empty());
    Fresh();
    script.Set({{1, [] { headless::KeyDown(kVkReturn); }}});
    // The second sound stays valid to show that it is not played in place of the silent first.
    EXPECT_EQ(Show(0, nullptr, kBoxOk, 0, -1, 12), 0);
    EXPECT_TRUE(PlayedSounds().empty());
}

TEST_F(MessageBox, TheReleaseOfTheOpeningClickAnswersNothing) {
    PointAt(kOkX, kButtonY);
    headless::LeftDown(kOkX, kButtonY);
    PumpMessages();
    UpdateInput();
    ASSERT_TRUE(gHeldKeys & kKeyLeft);
    script.Set({{2, [] { headless::LeftUp(kOkX, kButtonY); }}, {5, [] { headless::KeyDown(kVkEscape); }}});
    // A release taken as a click on OK would give 0; the 1 comes from Esc at frame 5.
    EXPECT_EQ(Show(0, nullptr, kBoxOk), 1);
    EXPECT_GE(script.Presented(), 6);
}

TEST_F(MessageBox, ItArmsOnlyOnceTheLeftButtonAloneIsReleased) {
    CMenuGrid grid;
    ASSERT_EQ(grid.Allocate(2, 1), 0);
    // The state points at a local grid, so the pointer is taken back at the end. The checks in
    // between are EXPECT, which go on after a failure, so that line is reached.
    gMessageBoxState.grid = &grid;
    gMessageBoxState.armed = 0;
    headless::LeftDown(100, 100);
    PumpMessages();
    EXPECT_EQ(MessageBoxFrame(1), 0);
    EXPECT_EQ(gMessageBoxState.armed, 0);
    EXPECT_EQ(MessageBoxFrame(2), 0);
    EXPECT_EQ(gMessageBoxState.armed, 0);
    headless::LeftUp(100, 100);
    PumpMessages();
    EXPECT_EQ(MessageBoxFrame(3), 0);
    EXPECT_EQ(gMessageBoxState.armed, 1);
    // Anything else held arms at once, and is dropped.
    gMessageBoxState.armed = 0;
    headless::KeyDown(kVkReturn);
    PumpMessages();
    EXPECT_EQ(MessageBoxFrame(4), 0);
    EXPECT_EQ(gMessageBoxState.armed, 1);
    // The held Enter is removed in the frame that arms, so a key still down from before cannot
    // answer the box.
    EXPECT_EQ(gHeldKeys, 0);
    gMessageBoxState.grid = nullptr;
}

TEST_F(MessageBox, TheFirstUpdateHoversSilentlyThenTheHookApplies) {
    // The pointer is on YES before the box opens, so its first update finds a hovered button at
    // once; the hook must be back in place by frame 1 without having been called.
    PointAt(kFirstX, kButtonY);
    bool checked = false;
    script.Set({{1,
                 [&] {
                     EXPECT_TRUE(HoverCalls().empty());
                     EXPECT_EQ(gButtonHoverHook, uitest::RecordHover);
                     checked = true;
                     headless::MouseMove(kSecondX, kButtonY);
                 }},
                {3, [] { headless::KeyDown(kVkEscape); }}});
    EXPECT_EQ(Show(0, nullptr, kBoxYesNo), 1);
    EXPECT_TRUE(checked);
    // Calling back() on an empty vector is undefined, so this check has to stop the test.
    ASSERT_FALSE(HoverCalls().empty());
    EXPECT_EQ(HoverCalls().back(), 1);
}

TEST_F(MessageBox, FlagsAreClearedWhileItRunsAndPutBack) {
    gEditorFlags = kEditorBattle | 0x100;
    gScreenFlags = 0x39;
    bool checked = false;
    script.Set({{1, [&] {
                     // Only kEditorBattle is taken out; the unrelated bit 0x100 shows that the
                     // rest of the word is kept.
                     EXPECT_EQ(gEditorFlags, 0x100u);
                     EXPECT_EQ(gScreenFlags & 0x39u, 0u);
                     checked = true;
                     headless::KeyDown(kVkEscape);
                 }}});
    EXPECT_EQ(Show(0, nullptr, kBoxOk), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(gEditorFlags, kEditorBattle | 0x100u);
    EXPECT_EQ(gScreenFlags, 0x38u);  // the pointer stays shown
}

TEST_F(MessageBox, DimmedBackground) {
    struct Case {
        int32_t background;
        int presentsBefore;
        uint16_t at50, at40;  // pixels (5, 5) and (4, 5) of the copy
    };
    const uint16_t w = 0x7FFF;
    const RecolorTable& f6 = gFadeTables[6];
    const Case cases[] = {{0, 0, w, w}, {1, 2, f6[f6[f6[w]]], f6[f6[w]]}};
    for (const Case& c : cases) {
        Fresh();
        uitest::FillFrame(w);
        int presentsAtOpen = -1;
        gMessageBoxState.armed = 0;
        // Presents are counted from base, taken before the box opens. With background 1 the first
        // armed present is the third, so 3 - 1 = 2 came before it; the test for a negative value
        // keeps later presents from changing the number.
        headless::OnPresent([&, base = headless::PresentCount()](int n) {
            // The loop's first present: the frame before it is the box's first.
            if (presentsAtOpen < 0 && gMessageBoxState.grid && gMessageBoxState.armed) presentsAtOpen = n - base - 1;
            if (gMessageBoxState.armed) headless::KeyDown(kVkEscape);
        });
        EXPECT_EQ(Show(0, nullptr, kBoxOk, c.background), 1);
        EXPECT_EQ(presentsAtOpen, c.presentsBefore);
        EXPECT_EQ(CopyPixel(5, 5), c.at50);
        EXPECT_EQ(CopyPixel(4, 5), c.at40);
    }
}

TEST_F(MessageBox, ClosingTheWindowQuits) {
    script.Set({{2, [] { headless::CloseWindow(); }}});
    // Closing gives -1 even where a cancel would give 1, so the caller can tell quitting from an
    // answer.
    EXPECT_EQ(Show(0, "bye", kBoxOkCancel), -1);
}

}  // namespace
