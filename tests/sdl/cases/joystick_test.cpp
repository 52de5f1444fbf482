// Joysticks, on one of SDL's virtual joysticks.
#include "support.h"

namespace {

// Drives the backend's joystick calls from a virtual SDL device with 2 axes and 12 buttons. The
// fixture attaches it once the window is open and keeps its own SDL handle, through which Set
// writes raw state. Tests then poll with PlatJoystickRead or, after PlatJoystickCapture, read
// window messages from Drain. Attaching leaves a device change queued, so tests that compare exact
// lists drain first.
class JoystickTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tests address the virtual device as index 0, so no other joystick may be there.
        ASSERT_EQ(PlatJoystickCount(), 0) << "a real joystick is plugged in";
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        handle_ = SDL_JoystickOpen(device_);
        ASSERT_NE(handle_, nullptr);
    }
    // Runs even when SetUp stopped half way, hence the two guards. The capture goes first, then
    // the handle, then the device.
    void TearDown() override {
        PlatJoystickRelease();
        if (handle_) SDL_JoystickClose(handle_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        Drain();
        WindowTest::TearDown();
    }
    // Sets the whole state: buttons not listed are released. The single update at the end makes it
    // visible at once, so a button held across two calls never looks released in between.
    void Set(int16_t x, int16_t y, std::initializer_list<int> pressed) {
        SDL_JoystickSetVirtualAxis(handle_, 0, x);
        SDL_JoystickSetVirtualAxis(handle_, 1, y);
        for (int b = 0; b < 12; ++b) SDL_JoystickSetVirtualButton(handle_, b, SDL_RELEASED);
        for (int b : pressed) SDL_JoystickSetVirtualButton(handle_, b, SDL_PRESSED);
        SDL_JoystickUpdate();
    }
    int device_ = -1;
    SDL_Joystick* handle_ = nullptr;
};

TEST_F(JoystickTest, PluggingInIsADeviceChange) {
    std::vector<PlatEvent> ev = Drain();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0], (PlatEvent{PlatMsg::DeviceChange, 0, 0, 0}));
    EXPECT_EQ(PlatJoystickCount(), 1);
    EXPECT_TRUE(PlatJoystickPlugged(0));
    EXPECT_FALSE(PlatJoystickPlugged(1));
    EXPECT_FALSE(PlatJoystickPlugged(-1));
    EXPECT_FALSE(PlatJoystickCapture(1));
}

// An axis is the raw value plus 32768: -8999 gives 23769. Button b is bit 1 << b: 3, 4, 6 and 7
// give 0xD8.
TEST_F(JoystickTest, ReadMapsAxesTo0To65535AndButtonsToBits) {
    struct {
        int16_t x, y;
        std::initializer_list<int> pressed;
        int32_t wantX, wantY;
        uint32_t wantButtons;
    } cases[] = {
        {0, 0, {}, 32768, 32768, 0},
        {-32768, 32767, {0}, 0, 65535, 0x1},
        {32767, -32768, {2, 11}, 65535, 0, 0x804},
        {-8999, 9000, {3, 4, 6, 7}, 23769, 41768, 0xD8},
    };
    for (auto& c : cases) {
        Set(c.x, c.y, c.pressed);
        int32_t x = -1, y = -1;
        uint32_t buttons = 0xFFFFFFFF;
        ASSERT_TRUE(PlatJoystickRead(0, &x, &y, &buttons));
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        EXPECT_EQ(buttons, c.wantButtons);
    }
    int32_t x, y;
    uint32_t buttons;
    EXPECT_FALSE(PlatJoystickRead(1, &x, &y, &buttons));
}

TEST_F(JoystickTest, TheCapturedJoystickReportsMovesAndChangedButtons) {
    Set(0, 0, {});
    Drain();
    // Not captured: nothing reaches the window.
    Set(-32768, 0, {1});
    EXPECT_EQ(Drain(), std::vector<PlatEvent>{});

    // Button 1 is already down here, and the next list holds no JoyButtonDown for it: only changes
    // after the capture count.
    ASSERT_TRUE(PlatJoystickCapture(0));
    Set(32767, 0, {1});
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::JoyMove, 65535, 32768, 0}}));
    Set(32767, -32768, {1});
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::JoyMove, 65535, 0, 0}}));
    Set(32767, -32768, {1, 3});
    // Only the changed button is named: 0x8 for button 3, though button 1 is held too.
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::JoyButtonDown, 0x8, 0, 0}}));
    Set(32767, -32768, {3});
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::JoyButtonUp, 0x2, 0, 0}}));

    PlatJoystickRelease();
    Set(0, 0, {});
    EXPECT_EQ(Drain(), std::vector<PlatEvent>{});
}

TEST_F(JoystickTest, UnpluggingIsADeviceChangeAndReadsFail) {
    ASSERT_TRUE(PlatJoystickCapture(0));
    Drain();
    SDL_JoystickClose(handle_);
    // Cleared, like device_ below, so that TearDown does not close or detach a second time.
    handle_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    device_ = -1;
    EXPECT_EQ(Drain(), (std::vector<PlatEvent>{{PlatMsg::DeviceChange, 0, 0, 0}}));
    int32_t x, y;
    uint32_t buttons;
    EXPECT_FALSE(PlatJoystickRead(0, &x, &y, &buttons));
    EXPECT_FALSE(PlatJoystickPlugged(0));
    EXPECT_EQ(PlatJoystickCount(), 0);
}

}  // namespace
