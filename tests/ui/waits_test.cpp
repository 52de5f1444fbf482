// Waits for a click, waits while keys are held, the message panel with its
// reveal and wait, and the panel hit test of the selection screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/game_message.h"

namespace {

using uitest::FramePixel;
using uitest::PlayedSounds;
using uitest::UiTest;

// Runs the click waits, the held-key waits and the message panel from start to end and checks what
// they show, return and put back. These functions block until input arrives, so a test hands its
// steps to Script or to the present hook before the call, and the steps press keys or read pixels
// as frames go by. A step for frame n runs after that frame is presented, so the wait can meet its
// input only on the next pass. State that exists only during a wait is checked inside a step, the
// rest after the call.
class Waits : public UiTest {};

// Press and release are separate calls so that the script can put them on different frames.
struct ClickKeyCase {
    const char* name;
    std::function<void()> press, release;
};

// The key goes down after frame 2 and up after frame 5. A count of 5 shows both that the press
// alone did not end the wait and that no sixth frame followed the release.
TEST_F(Waits, EveryClickKeyEndsTheWaitOnItsRelease) {
    const ClickKeyCase cases[] = {
        {"left", [] { headless::LeftDown(5, 5); }, [] { headless::LeftUp(5, 5); }},
        {"right", [] { headless::RightDown(5, 5); }, [] { headless::RightUp(5, 5); }},
        {"space", [] { headless::KeyDown(kVkSpace); }, [] { headless::KeyUp(kVkSpace); }},
        {"enter", [] { headless::KeyDown(kVkReturn); }, [] { headless::KeyUp(kVkReturn); }},
        {"esc", [] { headless::KeyDown(kVkEscape); }, [] { headless::KeyUp(kVkEscape); }},
        {"tab", [] { headless::KeyDown(kVkTab); }, [] { headless::KeyUp(kVkTab); }},
    };
    for (const ClickKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Script::Set takes the present count of this moment as its base, so every case counts its
        // frames from zero again.
        Fresh();
        script.Set({{2, c.press}, {5, c.release}});
        EXPECT_EQ(WaitForClick(0), 0);
        EXPECT_EQ(script.Presented(), 5);  // the release frame ends it before it is shown
        EXPECT_EQ(gClickWaitPhase, 2);
    }
}

// Control is released after frame 2 and Down after frame 4. If either ended the wait, the count
// would be 2 or 4 instead of the 7 that Enter's release gives.
TEST_F(Waits, OtherKeysDoNotEndTheWait) {
    script.Set({{1, [] { headless::KeyDown(kVkControl); }}, {2, [] { headless::KeyUp(kVkControl); }},
                {3, [] { headless::KeyDown(kVkDown); }}, {4, [] { headless::KeyUp(kVkDown); }},
                {6, [] { headless::KeyDown(kVkReturn); }}, {7, [] { headless::KeyUp(kVkReturn); }}});
    EXPECT_EQ(WaitForClick(0), 0);
    EXPECT_EQ(script.Presented(), 7);
}

// The system repeats a held key; the first repeat counts as the press.
TEST_F(Waits, AKeyHeldAtTheStartEndsTheWaitWhenReleased) {
    // The key must already be in gHeldKeys when the wait begins, so its message is pumped and
    // taken into the input state before the call.
    headless::KeyDown(kVkSpace);
    PumpMessages();
    UpdateInput();
    ASSERT_TRUE(gHeldKeys & kKeySpace);
    script.Set({{1, [] { headless::KeyDown(kVkSpace); }}, {2, [] { headless::KeyDown(kVkSpace); }},
                {3, [] { headless::KeyUp(kVkSpace); }}});
    EXPECT_EQ(WaitForClick(0), 0);
    EXPECT_EQ(script.Presented(), 3);
}

TEST_F(Waits, ThePointerShowsAsTheWaitingPointerUnlessHidden) {
    for (int32_t hide : {0, 1}) {
        SCOPED_TRACE(hide);
        Fresh();
        PointAt(200, 200);
        // With the frame and the copy both black, a pixel that is not zero in the sampled area can
        // only come from the pointer.
        uitest::FillFrame(0);
        gScreenCopy.CopyFrom(gScreenView);
        int pointerPixels = -1;
        // 99 is a mode the test does not expect, so the check for mode 2 also fails if the step
        // never ran.
        uint16_t mode = 99;
        script.Set({{1,
                     [&] {
                         // Mode 2 puts cell 2 at (x - 33, y - 25 + bob), bob 0 .. 5.
                         pointerPixels = 0;
                         // The pointer is at (200, 200), so the 2 x 2 cell starts at x = 167 and
                         // at y = 175 to 180. Columns 167 and 168 and rows 175 to 181 cover it at
                         // every bob.
                         for (int y = 175; y < 182; ++y)
                             for (int x = 167; x < 169; ++x) pointerPixels += FramePixel(x, y) != 0;
                         mode = gCursorMode;
                         headless::KeyDown(kVkReturn);
                     }},
                    {2, [] { headless::KeyUp(kVkReturn); }}});
        EXPECT_EQ(WaitForClick(hide), 0);
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(pointerPixels > 0, hide == 0);
        EXPECT_EQ(gCursorMode, 0);
        // Bit 0 stays set after a hidden wait and is clear after one that showed the pointer.
        EXPECT_EQ(gScreenFlags & 1u, uint32_t(hide));
    }
}

// The wait drops the battle flag and all screen flags while it runs, keeps the editor's 0x100, and
// restores both words on return. The lowered values can only be seen from inside a step.
TEST_F(Waits, FlagsOfTheWaitForAClick) {
    gEditorFlags = kEditorBattle | 0x100;
    gScreenFlags = 0x28;
    bool checked = false;
    script.Set({{1,
                 [&] {
                     EXPECT_EQ(gEditorFlags, 0x100u);
                     EXPECT_EQ(gScreenFlags, 0u);
                     EXPECT_EQ(gModalBackground, &gScreenCopy);
                     checked = true;
                     headless::KeyDown(kVkEscape);
                 }},
                {2, [] { headless::KeyUp(kVkEscape); }}});
    EXPECT_EQ(WaitForClick(0), 0);
    // Without this, a step that never ran would let the checks inside it pass unnoticed.
    EXPECT_TRUE(checked);
    EXPECT_EQ(gEditorFlags, kEditorBattle | 0x100u);
    EXPECT_EQ(gScreenFlags, 0x28u);
}

TEST_F(Waits, TheWaitShowsItsBackgroundEveryFrame) {
    // The copy gets 0x1234 and the frame is then cleared, so the colour seen at (600, 400) must
    // have been drawn from the copy by the wait.
    uitest::FillFrame(0x1234);
    gScreenCopy.CopyFrom(gScreenView);
    uitest::FillFrame(0);
    std::vector<uint16_t> seen;
    script.Set({{1, [&] { seen.push_back(FramePixel(600, 400)); }},
                {2,
                 [&] {
                     seen.push_back(FramePixel(600, 400));
                     headless::KeyDown(kVkTab);
                 }},
                {3, [] { headless::KeyUp(kVkTab); }}});
    EXPECT_EQ(WaitForClick(0), 0);
    EXPECT_EQ(seen, (std::vector<uint16_t>{0x1234, 0x1234}));
}

// Closing the window gives -1, which tells the caller to stop, where a click gives 0.
TEST_F(Waits, ClosingTheWindowEndsTheWait) {
    script.Set({{3, [] { headless::CloseWindow(); }}});
    EXPECT_EQ(WaitForClick(0), -1);
}

TEST_F(Waits, WaitWhileKeysHeld) {
    const int before = headless::PresentCount();
    EXPECT_EQ(WaitWhileKeysHeld(0xC006), 0);  // nothing held: at once
    EXPECT_EQ(headless::PresentCount(), before);
    headless::LeftDown(10, 10);
    PumpMessages();
    UpdateInput();
    uitest::FillFrame(0x0421);
    gScreenCopy.CopyFrom(gScreenView);
    // WaitWhileKeysHeld shows whatever gModalBackground points to, so the test sets it here.
    // WaitForKeyRelease, tested below, sets it itself.
    gModalBackground = &gScreenCopy;
    uitest::FillFrame(0);
    // No script is set yet, so nothing would release the left button if this call did wait for it.
    EXPECT_EQ(WaitWhileKeysHeld(kKeyRight), 0);  // a key outside the mask is not waited for
    std::vector<uint16_t> seen;
    script.Set({{1, [&] { seen.push_back(FramePixel(600, 400)); }}, {3, [] { headless::LeftUp(10, 10); }}});
    EXPECT_EQ(WaitWhileKeysHeld(kKeyLeft), 0);
    EXPECT_EQ(script.Presented(), 3);
    EXPECT_EQ(seen, std::vector<uint16_t>{0x0421});
    EXPECT_FALSE(gHeldKeys & kKeyLeft);
}

// The picture on the screen at the call becomes the background: the wait copies the frame to
// gScreenCopy and points gModalBackground there, which SetUp had left null.
TEST_F(Waits, WaitForKeyReleaseWaitsOnTheFrameAsItWas) {
    uitest::FillFrame(0x0C63);
    headless::KeyDown(kVkReturn);
    PumpMessages();
    UpdateInput();
    std::vector<uint16_t> seen;
    script.Set({{1, [&] { seen.push_back(FramePixel(10, 10)); }}, {2, [] { headless::KeyUp(kVkReturn); }}});
    EXPECT_EQ(WaitForKeyRelease(0xC006), 0);
    EXPECT_EQ(seen, std::vector<uint16_t>{0x0C63});
    EXPECT_EQ(uitest::CopyPixel(10, 10), 0x0C63);
    EXPECT_EQ(gModalBackground, &gScreenCopy);
    EXPECT_EQ(gHeldKeys, 0);
}

TEST_F(Waits, PickSelectPanel) {
    struct Case {
        int x, y, result;
    };
    // The cases touch both sides of the edges. Panel 0 covers x 126 to 305 and y 92 to 291, edges
    // included, and panel 1 lies 542 pixels to the right, at x 668 to 847. The gap between them,
    // as at x = 480, gives -1.
    const Case cases[] = {{200, 100, 0}, {126, 92, 0}, {305, 291, 0}, {306, 100, -1}, {125, 100, -1},
                          {200, 292, -1}, {668, 92, 1},  {847, 291, 1},  {848, 100, -1}, {480, 200, -1}};
    for (const Case& c : cases) {
        gMouseX = c.x;
        gMouseY = c.y;
        EXPECT_EQ(PickSelectPanel(), c.result) << c.x << "," << c.y;
    }
}

// ---------------------------------------------------------------------------
// The message panel.

class GameMessage : public UiTest {};

TEST_F(GameMessage, PanelPlaceTextRevealAndWait) {
    // 25 glyphs of 8: one line 200 wide, a 240 x 34 panel at (360, 253).
    const std::string text(25, 'M');
    uitest::FillFrame(0x7FFF);
    std::vector<int> changedAt;  // frames where the text's first glyph pixel showed
    // Enter goes down after frame 20, well past the nine frames of the dissolve, so the press
    // falls in the wait.
    script.Set({{20, [] { headless::KeyDown(kVkReturn); }}, {21, [] { headless::KeyUp(kVkReturn); }}});
    headless::ClearAudioLog();
    EXPECT_EQ(ShowGameMessage(gScreenView, text.c_str(), 0, 0, 0x2C9F, 0), 0);
    EXPECT_EQ(script.Presented(), 21);
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{43, 2}));
    // The panel's outer frame and the text in the copy the wait showed.
    EXPECT_EQ(uitest::CopyPixel(359, 270), 0x0440);
    // The frame lies one pixel outside the panel's rectangle: column 359 beside x = 360 and row
    // 252 above y = 253. Column 358 must keep the background.
    EXPECT_EQ(uitest::CopyPixel(420, 252), 0x0440);
    EXPECT_EQ(uitest::CopyPixel(358, 270), 0x7FFF);
    // The text starts 20 pixels inside the panel, at x = 380, so column 381 falls in the first
    // glyph's bar, whose top row is 262 + 4 = 266.
    EXPECT_EQ(uitest::CopyPixel(381, 262 + uitest::kBarTop), uitest::kGlyphColour);
    // x = 580 is just past the 25th glyph. Its pixel in the bar's row must match the one in the
    // glyph's empty top row, which shows that no further bar was drawn.
    EXPECT_EQ(uitest::CopyPixel(380 + 25 * 8, 262 + uitest::kBarTop), uitest::CopyPixel(380 + 25 * 8, 262));
    EXPECT_EQ(FramePixel(381, 262 + uitest::kBarTop), uitest::kGlyphColour);
}

TEST_F(GameMessage, TheDissolveRevealsThePanelOverNineFrames) {
    const std::string text(25, 'M');
    uitest::FillFrame(0x7FFF);
    // Three pixels of the panel's left frame in three different rows of a 3 x 3 square.
    std::vector<int> firstShown(3, -1);
    int frames = 0;
    // This hook replaces the one a Script would set, so the 600 frame limit does not apply and the
    // hook itself must end the wait.
    headless::OnPresent([&](int) {
        for (int k = 0; k < 3; ++k) {
            const bool shown = FramePixel(359, 270 + k) == 0x0440;
            if (shown && firstShown[size_t(k)] < 0) firstShown[size_t(k)] = frames;
            // A pixel that has appeared must stay: the dissolve only adds to the picture.
            if (!shown && firstShown[size_t(k)] >= 0) ADD_FAILURE() << "pixel " << k << " hidden again";
        }
        // The pixels above are tested before the count goes up, so firstShown counts from 0 and
        // the nine steps are 0 to 8. The key lines below see the count from 1.
        ++frames;
        if (frames == 12) headless::KeyDown(kVkSpace);
        if (frames == 13) headless::KeyUp(kVkSpace);
    });
    EXPECT_EQ(ShowGameMessage(gScreenView, text.c_str(), 0, 0, 0x2C9F, 0), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(firstShown[size_t(k)], 0) << k;
        EXPECT_LT(firstShown[size_t(k)], 9) << k;  // within the nine steps
    }
    // The three pixels lie in one column, so three different values show that the rows of a square
    // appear in different steps.
    EXPECT_NE(firstShown[0], firstShown[1]);
    EXPECT_NE(firstShown[1], firstShown[2]);
    EXPECT_NE(firstShown[0], firstShown[2]);
}

TEST_F(GameMessage, WithShiftHeldThePanelShowsAtOnce) {
    // Shift is set as an asynchronous key state, not sent as a key message, and must be down
    // before the call because the first frame is already tested.
    headless::SetAsyncKey(kVkShift, true);
    int firstShown = -1;
    headless::OnPresent([&, n = 0](int) mutable {
        ++n;
        if (firstShown < 0 && FramePixel(359, 270) == 0x0440) firstShown = n;
        if (n == 3) headless::KeyDown(kVkReturn);
        if (n == 4) headless::KeyUp(kVkReturn);
    });
    EXPECT_EQ(ShowGameMessage(gScreenView, "MMMMMMMMMMMMMMMMMMMMMMMMM", 0, 0, 0x2C9F, 0), 0);
    EXPECT_EQ(firstShown, 1);
    // The Shift state belongs to the headless platform and not to the fixture, so the test puts it
    // back itself.
    headless::SetAsyncKey(kVkShift, false);
}

// The dissolve shows nine frames; the wait's first frame follows the delay.
TEST_F(GameMessage, ADelayPassesBeforeTheWait) {
    for (int32_t delay : {0, 300}) {
        Fresh();
        uint64_t at9 = 0, at10 = 0;
        script.Set({{9, [&] { at9 = headless::NowMs(); }},
                    {10, [&] { at10 = headless::NowMs(); }},
                    {12, [] { headless::KeyDown(kVkEscape); }},
                    {13, [] { headless::KeyUp(kVkEscape); }}});
        EXPECT_EQ(ShowGameMessage(gScreenView, "M", 40, -30, 0x2C9F, delay), 0);
        EXPECT_EQ(script.Presented(), 13);
        EXPECT_GE(at10 - at9, uint64_t(delay)) << delay;
        // The 60 ms on top leave room for the time between two frames, so a delay of 300 must
        // measure 300 to 360 ms.
        EXPECT_LE(at10 - at9, uint64_t(delay) + 60u) << delay;
    }
}

TEST_F(GameMessage, WithoutTextNothingIsDrawnButItStillWaits) {
    uitest::FillFrame(0x7FFF);
    script.Set({{12, [] { headless::KeyDown(kVkReturn); }}, {13, [] { headless::KeyUp(kVkReturn); }}});
    headless::ClearAudioLog();
    EXPECT_EQ(ShowGameMessage(gScreenView, nullptr, 0, 0, 0x2C9F, 0), 0);
    EXPECT_EQ(script.Presented(), 13);
    // Samples 37 and 23 pixels apart cannot miss a panel as large as the 240 x 34 one above.
    for (int x = 0; x < 960; x += 37)
        for (int y = 0; y < 540; y += 23) ASSERT_EQ(uitest::CopyPixel(x, y), 0x7FFF);
    EXPECT_EQ(PlayedSounds(), (std::vector<int>{43, 2}));
}

TEST_F(GameMessage, FlagsAndQuit) {
    gEditorFlags = kEditorBattle;
    gScreenFlags = 0x10;
    bool checked = false;
    // Frame 11 lies after the nine dissolve frames, so this step sees the flags and the pointer
    // mode of the wait.
    script.Set({{11,
                 [&] {
                     EXPECT_EQ(gEditorFlags, 0u);
                     EXPECT_EQ(gScreenFlags, 0u);
                     EXPECT_EQ(gCursorMode, 2);
                     checked = true;
                     headless::KeyDown(kVkReturn);
                 }},
                {12, [] { headless::KeyUp(kVkReturn); }}});
    EXPECT_EQ(ShowGameMessage(gScreenView, "M", 0, 0, 0x2C9F, 0), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(gEditorFlags, kEditorBattle);
    EXPECT_EQ(gScreenFlags, 0x10u);
    EXPECT_EQ(gCursorMode, 0);
    Fresh();
    // The window closes once during the dissolve, at frame 4, and once during the wait, at frame
    // 14. Both must give -1.
    script.Set({{4, [] { headless::CloseWindow(); }}});
    EXPECT_EQ(ShowGameMessage(gScreenView, "M", 0, 0, 0x2C9F, 0), -1);
    Fresh();
    script.Set({{14, [] { headless::CloseWindow(); }}});
    EXPECT_EQ(ShowGameMessage(gScreenView, "M", 0, 0, 0x2C9F, 0), -1);
}

}  // namespace
