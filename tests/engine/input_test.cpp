// Keys, pointer mapping, click latches, joystick and resets.
#include <gtest/gtest.h>

#include "engine/base/system.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_window.h"
#include "platform/headless/headless.h"
#include "tests/support/main_window.h"

namespace {

using testing_support::OpenMainWindow;

// Every test here starts from a freshly opened main window, since the input state lives in globals
// that would otherwise carry over from one test to the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { OpenMainWindow(); }
    // One frame of input. Messages go first because they change the window's key and button state,
    // from which UpdateInput then derives the gHeld globals. The other way round, each event would
    // show up a frame late.
    void Frame() {
        PumpMessages();
        UpdateInput();
    }
};

TEST_F(InputTest, KeyUpClearsTheLastDirection) {
    headless::KeyDown(kVkLeft);
    headless::KeyDown(kVkUp);
    headless::KeyUp(kVkLeft);
    Frame();
    // Up is still down, so it stays in gHeldDirs, but releasing Left clears gLastDir altogether.
    // It doesn't fall back to the key that remains held.
    EXPECT_EQ(gHeldDirs, kDir8);
    EXPECT_EQ(gLastDir, 0);
}

struct KeyCase {
    int vk;
    // Bit n stands for digit n of the numeric keypad, so 5 is 0x20 and 9 is 0x200. The arrow and
    // navigation keys share the bit of the digit at their place: Home is 7, giving 0x80.
    uint16_t dirs;
    uint16_t keys;
    uint16_t fkeys;
};

// The window setup comes from InputTest and the parameter from WithParamInterface. Using
// TestWithParam here would bring in a second ::testing::Test base and make the class ambiguous.
class KeyMapTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapTest, KeyLandsInItsWord) {
    const KeyCase& c = GetParam();
    headless::KeyDown(c.vk);
    Frame();
    EXPECT_EQ(gHeldDirs, c.dirs);
    // The mask keeps the six keyboard bits; the mouse buttons live in the top bits of the same
    // word.
    EXPECT_EQ(gHeldKeys & 0x3F, c.keys);
    EXPECT_EQ(gMainWindow.fkeys, c.fkeys);
    EXPECT_EQ(gLastDir, c.dirs);
    headless::KeyUp(c.vk);
    Frame();
    EXPECT_EQ(gHeldDirs, 0);
    EXPECT_EQ(gHeldKeys & 0x3F, 0);
    EXPECT_EQ(gMainWindow.fkeys, 0);
}

// Each row expects one word to be set and the others to stay 0. The function keys start at bit 0,
// so F12 is 1 << 11 = 0x800. The last row is a key without a mapping, which must leave all three
// words empty.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(KeyCase{kVkNumpad0 + 5, 0x20, 0, 0}, KeyCase{kVkNumpad0 + 9, 0x200, 0, 0},
                      KeyCase{kVkInsert, 0x1, 0, 0}, KeyCase{kVkEnd, 0x2, 0, 0}, KeyCase{kVkDown, 0x4, 0, 0},
                      KeyCase{kVkNext, 0x8, 0, 0}, KeyCase{kVkRight, 0x40, 0, 0}, KeyCase{kVkHome, 0x80, 0, 0},
                      KeyCase{kVkPrior, 0x200, 0, 0}, KeyCase{kVkShift, 0, 0x1, 0}, KeyCase{kVkSpace, 0, 0x2, 0},
                      KeyCase{kVkReturn, 0, 0x4, 0}, KeyCase{kVkEscape, 0, 0x8, 0}, KeyCase{kVkTab, 0, 0x10, 0},
                      KeyCase{kVkControl, 0, 0x20, 0}, KeyCase{kVkF1, 0, 0, 0x1}, KeyCase{kVkF12, 0, 0, 0x800},
                      KeyCase{'A', 0, 0, 0}));

TEST_F(InputTest, ClickBetweenFramesShowsAtTheClickPosition) {
    headless::MouseMove(10, 10);
    headless::LeftDown(300, 200);
    headless::LeftUp(300, 200);
    // The pointer moves on before the frame is taken. The frame still has to report the press, at
    // the place where it happened, and the live position follows one frame later.
    headless::MouseMove(400, 400);
    Frame();
    EXPECT_TRUE(gHeldKeys & kKeyLeft);
    EXPECT_EQ(gMouseX, 300);
    EXPECT_EQ(gMouseY, 200);
    Frame();  // the latch is gone the next frame
    EXPECT_FALSE(gHeldKeys & kKeyLeft);
    EXPECT_EQ(gMouseX, 400);
}

TEST_F(InputTest, ButtonsReleasedOutsideTheWindowDoNotStayHeld) {
    headless::LeftDown(50, 50);
    headless::RightDown(50, 50);
    Frame();
    // 0xC000 covers both mouse button bits.
    EXPECT_EQ(gHeldKeys & 0xC000, 0xC000);
    // Both released outside: the window never hears of it.
    headless::SetAsyncKey(kVkLButton, false);
    // Just the physical key state changes here, without a button-up message. UpdateInput has to
    // check that state itself to let go of the buttons.
    headless::SetAsyncKey(kVkRButton, false);
    Frame();
    EXPECT_EQ(gHeldKeys & 0xC000, 0);
}

struct PointerCase {
    float scale;
    bool fullscreen;
    int screenW, screenH;
    // cx and cy are the point in the window's client area, fx and fy the expected pixel in the 960
    // by 540 frame.
    int cx, cy;
    int fx, fy;
};

class PointerTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerTest, ClientPointMapsToFramePixels) {
    const PointerCase& c = GetParam();
    headless::Machine m;
    m.screenWidth = c.screenW;
    m.screenHeight = c.screenH;
    OpenMainWindow(m);
    if (c.fullscreen) SetDisplayMode(true, 1);
    // The scale is written after the window and the display mode are set up, so the row's value is
    // the one in force when the point is mapped.
    gMainWindow.frame.scale = c.scale;
    headless::MouseMove(c.cx, c.cy);
    PumpMessages();
    UpdateInput();
    EXPECT_EQ(gMouseX, c.fx);
    EXPECT_EQ(gMouseY, c.fy);
    // The display mode is global; going back to windowed keeps a full-screen row from affecting
    // the next one.
    SetDisplayMode(true, 0);
}

// Windowed points are divided by the scale and limited to the frame: 1919 / 2 gives 959, 2500 / 2
// = 1250 is held at 959, and -40 becomes 0. A scale of 0 acts like 1 and so avoids a division by
// zero. In full screen the margins come off first: (1280 - 960) / 2 = 160 and (720 - 540) / 2 =
// 90, so (160, 90) is the frame's corner.
INSTANTIATE_TEST_SUITE_P(Mapping, PointerTest,
                         ::testing::Values(PointerCase{2.0f, false, 1920, 1080, 1919, 1079, 959, 539},
                                           PointerCase{2.0f, false, 1920, 1080, 2500, -40, 959, 0},
                                           PointerCase{3.0f, false, 3840, 2160, 5, 8, 1, 2},
                                           PointerCase{1.0f, false, 1920, 1080, -5, 600, 0, 539},
                                           PointerCase{0.0f, false, 1920, 1080, 100, 100, 100, 100},
                                           PointerCase{1.0f, true, 1280, 720, 160, 90, 0, 0},
                                           PointerCase{1.0f, true, 1280, 720, 1119, 629, 959, 539}));

TEST_F(InputTest, FullScreenPresentsTheFrameCentredUnscaled) {
    headless::Machine m;
    OpenMainWindow(m);
    SetDisplayMode(true, 1);
    gMainWindow.Present(1);
    auto r = headless::LastPresentRect();
    // The margins on a 1920 by 1080 screen: (1920 - 960) / 2 = 480 and (1080 - 540) / 2 = 270.
    // They must agree with the ones subtracted when the pointer is mapped, or clicks would land
    // beside what is drawn.
    EXPECT_EQ(r.dx, 480);
    EXPECT_EQ(r.dy, 270);
    EXPECT_EQ(r.dw, 960);
    EXPECT_EQ(r.dh, 540);
    SetDisplayMode(true, 0);
    // Back in a window the scale applies again, and the frame is drawn from the left edge at 960 *
    // 2 by 540 * 2.
    gMainWindow.frame.scale = 2.0f;
    gMainWindow.Present(1);
    r = headless::LastPresentRect();
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dw, 1920);
    EXPECT_EQ(r.dh, 1080);
    gMainWindow.frame.scale = 1.0f;
}

TEST_F(InputTest, WheelCountsWholeNotchesOnly) {
    headless::Post({PlatMsg::MouseWheel, 120, 0, 0});
    headless::Post({PlatMsg::MouseWheel, 120, 0, 0});
    headless::Post({PlatMsg::MouseWheel, -120, 0, 0});
    // The first three messages count +1, +1 and -1. A single message of 240 adds nothing, so the
    // total stays 1.
    headless::Post({PlatMsg::MouseWheel, 240, 0, 0});
    PumpMessages();
    EXPECT_EQ(gMainWindow.wheel, 1);
}

TEST_F(InputTest, SystemKeysClearInputAndAltF4DoesNotClose) {
    headless::KeyDown(kVkUp);
    PumpMessages();
    ASSERT_EQ(gMainWindow.dirKeys, kDir8);
    // Alt+F4 arrives as a system key. It drops the held direction, as the matching key-up might go
    // elsewhere, and the window stays open.
    headless::Post({PlatMsg::SysKeyDown, kVkF4, 0, 0});
    PumpMessages();
    EXPECT_EQ(gMainWindow.dirKeys, 0);
    EXPECT_TRUE(headless::Window().exists);
    // Windows reports F10 as a system key even without Alt, so its bit has to be set and cleared
    // through these messages too. It is bit 9, counting from F1 at bit 0.
    headless::Post({PlatMsg::SysKeyDown, kVkF10, 0, 0});
    PumpMessages();
    EXPECT_EQ(gMainWindow.fkeys, 1 << 9);
    headless::Post({PlatMsg::SysKeyUp, kVkF10, 0, 0});
    PumpMessages();
    EXPECT_EQ(gMainWindow.fkeys, 0);
}

TEST_F(InputTest, DeactivationClearsInput) {
    headless::KeyDown(kVkSpace);
    headless::LeftDown(1, 1);
    PumpMessages();
    // A zero parameter means the application loses the focus. Key-ups sent to another window would
    // not arrive, so held keys and buttons are dropped at once.
    headless::Post({PlatMsg::ActivateApp, 0, 0, 0});
    PumpMessages();
    EXPECT_EQ(gMainWindow.sysKeys, 0);
    EXPECT_FALSE(gMainWindow.flags & CWind::kFlagLeftHeld);
    EXPECT_FALSE(gMainWindow.state & CWindMain::kStateActive);
    UpdateInput();
    EXPECT_EQ(gHeldKeys, 0);  // nothing counts as held while inactive
}

TEST_F(InputTest, TapCountsAsALeftClickAtItsPositionAndBeatsAClick) {
    headless::LeftDown(100, 100);
    headless::LeftUp(100, 100);
    // Click and tap fall into the same frame. The tap's position wins, and the frame uses the tap
    // up, so gTouchTap is 0 afterwards.
    headless::Tap(700, 300);
    Frame();
    EXPECT_TRUE(gHeldKeys & kKeyLeft);
    EXPECT_EQ(gMouseX, 700);
    EXPECT_EQ(gMouseY, 300);
    EXPECT_EQ(gTouchTap, 0);
}

TEST_F(InputTest, HeldLeftButtonStartsARipplePerFrameAndSlotsWrap) {
    // The slots are global. Clearing them makes slot 0 the one that receives the first ripple,
    // which the position checks below rely on.
    ClearTapEffects();
    headless::LeftDown(100, 60);
    for (int i = 0; i < 3; ++i) Frame();
    int live = 0;
    // The comparison binds tighter than +=, so each slot with life 5 adds one. Input frames alone
    // don't age the ripples: all three still have their full life.
    for (const TapEffect& t : gTapEffects) live += t.life == 5;
    EXPECT_EQ(live, 3);
    // A ripple is stored by its corner, 30 pixels up and left of the point: 100 - 30 = 70 and 60 -
    // 30 = 30. Near the border this goes negative, 5 - 30 = -25, so the value has to be read as
    // signed 16-bit.
    EXPECT_EQ(int16_t(gTapEffects[0].x), 70);
    EXPECT_EQ(int16_t(gTapEffects[0].y), 30);
    for (int i = 0; i < 40; ++i) AddTapEffect(5, 5);  // all live: slot 0 is reused
    EXPECT_EQ(int16_t(gTapEffects[0].x), -25);
}

struct JoyCase {
    int32_t x, y;
    uint16_t dirs;
};

class JoystickTest : public ::testing::TestWithParam<JoyCase> {};

TEST_P(JoystickTest, AxisThresholdsGiveDirections) {
    headless::Machine m;
    // The device has to be on the machine before the window opens, because joyPresent is settled
    // during creation. The axes are set later and read by UpdateInput directly, so no messages
    // need pumping.
    m.joysticks = 1;
    OpenMainWindow(m);
    ASSERT_TRUE(gMainWindow.joyPresent);
    headless::SetJoystick(0, true, GetParam().x, GetParam().y, 0);
    UpdateInput();
    EXPECT_EQ(gHeldDirs, GetParam().dirs);
}

// The centre is 32767, and a deflection of up to 9000 counts as rest: 41767 gives nothing while
// 41768 gives right, and likewise 23767 against 23766 on the left. Y grows downward, so 0 means
// up. The axes are judged apart, which lets a corner give two directions.
INSTANTIATE_TEST_SUITE_P(Thresholds, JoystickTest,
                         ::testing::Values(JoyCase{41767, 32767, 0}, JoyCase{41768, 32767, kDir6},
                                           JoyCase{23767, 32767, 0}, JoyCase{23766, 32767, kDir4},
                                           JoyCase{32767, 41768, kDir2}, JoyCase{32767, 0, kDir8},
                                           JoyCase{65535, 65535, kDir6 | kDir2}));

TEST(JoystickButtons, NewlyPressedAndHeldButtonsMapToKeys) {
    headless::Machine m;
    m.joysticks = 1;
    testing_support::OpenMainWindow(m);
    // Button n is bit n - 1. Button 3 gives Space and Enter for the one update in which it is
    // newly pressed; button 7 gives Ctrl for as long as it is down.
    headless::SetJoystick(0, true, 32767, 32767, (1u << 2) | (1u << 6));
    UpdateInput();
    EXPECT_EQ(gHeldKeys & 0x3F, kKeySpace | kKeyEnter | kKeyCtrl);
    UpdateInput();  // button 3 is no longer new; button 7 still held
    EXPECT_EQ(gHeldKeys & 0x3F, kKeyCtrl);
    // Buttons 3 and 7 go up as 4 and 8 go down, all in one update. Ctrl has to vanish at once,
    // leaving just Esc and Shift.
    headless::SetJoystick(0, true, 32767, 32767, (1u << 3) | (1u << 7));
    UpdateInput();
    EXPECT_EQ(gHeldKeys & 0x3F, kKeyEsc | kKeyShift);
}

TEST(JoystickChoice, SecondDeviceIsUsedWhenTheFirstIsUnplugged) {
    headless::Machine m;
    m.joysticks = 2;
    headless::Reset(m);
    // The first device must be unplugged between the reset and the creation of the window, where
    // the choice is made. That is why this test creates the window by hand instead of using the
    // helper.
    headless::SetJoystick(0, false, 0, 0, 0);
    WindowClass cls;
    gMainWindow.CreateMain(cls, "Morvane2", 0, 0, 960, 540, 0);
    EXPECT_TRUE(gMainWindow.joyPresent);
    EXPECT_EQ(gMainWindow.joyId, 1);
    gMainWindow.Destroy();
}

TEST_F(InputTest, MovedFlagFollowsThePointerAndYieldsToRepeatedKeys) {
    headless::MouseMove(20, 30);
    Frame();
    EXPECT_EQ(gMouseMoved, 1);
    // The previous position is already brought up to date within the same frame.
    EXPECT_EQ(gPrevMouseX, 20);
    Frame();
    EXPECT_EQ(gMouseMoved, 1);  // standing still keeps it
    headless::KeyDown(kVkDown);
    Frame();
    EXPECT_EQ(gMouseMoved, 0);  // a repeated direction key takes over
}

TEST_F(InputTest, ResetClearsEverything) {
    headless::KeyDown(kVkUp);
    headless::LeftDown(3, 3);
    Frame();
    // No frame runs between the reset and the checks. The window's own state must be cleared along
    // with the gHeld globals, since the next UpdateInput would otherwise bring the held keys back.
    ResetInput();
    EXPECT_EQ(gHeldKeys, 0);
    EXPECT_EQ(gHeldDirs, 0);
    EXPECT_EQ(gRepeatKeys, 0);
    EXPECT_EQ(gMainWindow.dirKeys, 0);
    EXPECT_FALSE(gMainWindow.flags & CWind::kFlagLeftHeld);
}

TEST_F(InputTest, CloseCommandAndIgnoredCommand) {
    headless::Post({PlatMsg::Command, 1000, 0, 0});
    PumpMessages();
    EXPECT_TRUE(headless::Window().exists);
    // Command 0 closes the window, unlike 1000 above. PumpMessages reports the end with -1, which
    // the caller's loop has to pass on.
    headless::Post({PlatMsg::Command, 0, 0, 0});
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_FALSE(headless::Window().exists);
}

TEST(DisplayMode, WideAspectRange) {
    EXPECT_TRUE(IsWideAspect(1920, 1080));
    EXPECT_TRUE(IsWideAspect(1280, 720));
    EXPECT_FALSE(IsWideAspect(1024, 768));
    EXPECT_FALSE(IsWideAspect(1280, 1024));
    // The limits are 1.57 inclusive and 1.98 exclusive. 16:9 is about 1.78 and lies inside; 4:3
    // (1.33) and 5:4 (1.25) fall below.
    EXPECT_TRUE(IsWideAspect(1570, 1000));
    EXPECT_FALSE(IsWideAspect(1569, 1000));
    EXPECT_TRUE(IsWideAspect(1979, 1000));
    EXPECT_FALSE(IsWideAspect(1980, 1000));
}

TEST(DisplayMode, SettingTheSameModeTwiceChangesNothing) {
    testing_support::OpenMainWindow();
    SetDisplayMode(true, 1);
    EXPECT_TRUE(headless::Window().style & kPlatWindowFullscreen);
    // The style is overwritten behind the back of SetDisplayMode. If the repeated call did any
    // work, the full-screen style would return; a style still at 0 proves that it left early. The
    // change to mode 0 then does write a style.
    PlatSetWindowStyle(0);
    SetDisplayMode(true, 1);
    EXPECT_EQ(headless::Window().style, 0u);
    SetDisplayMode(true, 0);
    EXPECT_TRUE(headless::Window().style & kPlatWindowCaption);
}

}  // namespace
