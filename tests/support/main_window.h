// Opens the main window on a fresh headless machine without the whole start-up.
#pragma once

#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "graphics/surface.h"
#include "platform/headless/headless.h"

namespace testing_support {

inline void OpenMainWindow(const headless::Machine& machine = headless::Machine()) {
    headless::Reset(machine);
    ResetFrameClock();
    SetDisplayMode(true, 0);
    gMainWindow.state = 0;
    gMainWindow.frame.scale = 1.0f;
    gMainWindow.frame.Create(960, 540);
    gMainWindow.frame.GetView(gScreenView);
    gMainWindow.joyPresent = 0;
    gMainWindow.joyPrevButtons = 0;
    WindowClass cls;
    gMainWindow.CreateMain(cls, "Morvane2", machine.screenWidth / 2 - 480, machine.screenHeight / 2 - 270, 960, 540,
                           0);
    gMainWnd = 1;  // as the start-up sets it once the window exists
    PumpMessages();  // activation and first paint
    ResetInput();
    gPrevMouseX = gPrevMouseY = 0;
    gMouseMoved = 0;
}

}  // namespace testing_support
