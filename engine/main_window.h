// The main window: the window base class, the main window object with its
// frame buffer and raw input words, and the display modes.
#pragma once

#include <cstdint>

#include "engine/base/window_state.h"
#include "graphics/surface.h"

struct PlatEvent;

// What the program puts into its window class.
struct WindowClass {
    bool hasProcedure = false;
    int icon = 0;
    const char* name = nullptr;
};

// Window base class: one window per object, messages turned into virtual calls.
// Destroy closes the window; the destructor leaves the system alone (the
// shutdown closes the main window: ReleaseMainWindowObject).
class CWind {
public:
    enum : uint32_t {
        kFlagHover = 0x10,
        kFlagPointerIn = 0x20,
        kFlagModal = 0x40,
        kFlagPopup = 0x80,
        kFlagClipped = 0x100,
        kFlagLeftHeld = 0x200,
        kFlagRightHeld = 0x400,
        kFlagLeftReleased = 0x8000,
        kFlagRightReleased = 0x10000,
    };

    CWind() = default;
    virtual ~CWind();

    virtual int Create(void* parent, uint32_t param, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
                       const char* title);                                                        // 0
    virtual int CreateWithClass(const char* className, void* parent, uint32_t param, int32_t x, int32_t y,
                                int32_t w, int32_t h, uint32_t flags, const char* title);        // 1
    virtual void Destroy();                                                                      // 2
    virtual int WindowProc(const PlatEvent& ev);                                                 // 3
    virtual void OnActivateApp();                                                                // 4
    virtual void OnPaint(int32_t x, int32_t y, int32_t w, int32_t h);                            // 5
    virtual void OnMouseMove(int32_t x, int32_t y);                                              // 6
    virtual void OnLButtonDown(int32_t x, int32_t y);                                            // 7
    virtual void OnLButtonUp(int32_t x, int32_t y);                                              // 8
    virtual void OnRButtonDown(int32_t x, int32_t y);                                            // 9
    virtual void OnRButtonUp(int32_t x, int32_t y);                                              // 10
    virtual int OnNcHitTest();                                                                   // 11
    virtual int OnSetCursor();                                                                   // 12
    virtual void OnKeyDown(int vk);                                                              // 13
    virtual void OnKeyUp(int vk);                                                                // 14
    virtual void OnCommand(int id);                                                              // 15
    virtual int OnCtlColorEdit();                                                                // 16
    virtual void OnTimer();                                                                      // 17
    virtual void OnMouseWheel(int32_t delta);                                                    // 18
    virtual void Present(int flag);                                                              // 19
    virtual void ClearMouseState();                                                              // 20
    virtual void TrackHover();                                                                   // 21
    virtual int DefNcHitTest();                                                                  // 22
    virtual int DefSetCursor();                                                                  // 23

    bool HasWindow() const { return window != 0; }

    int window = 0;  // 1 while the system window exists
    void* parent = nullptr;
    uint32_t param = 0;
    uint32_t flags = 0;
    int32_t pointerX = 0, pointerY = 0;
    int32_t leftPressX = 0, leftPressY = 0;
    int32_t rightPressX = 0, rightPressY = 0;
};

class CWindMain : public CWind {
public:
    enum : uint32_t {
        kStateActive = 0x1,
        kStateClosing = 0x2,
        kStateMinimized = 0x4,
        kStateLeftLatched = 0x8,
        kStateRightLatched = 0x10,
        kStateJoyError = 0x20,
    };

    CWindMain();
    ~CWindMain() override;

    int WindowProc(const PlatEvent& ev) override;
    void OnPaint(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnKeyDown(int vk) override;
    void OnKeyUp(int vk) override;
    void OnMouseWheel(int32_t delta) override;
    void Present(int flag) override;
    virtual int CreateMain(const WindowClass& cls, const char* title, int32_t x, int32_t y, int32_t w, int32_t h,
                           int forcePopup);  // 24

    void RequestClose();
    void ClearInput();
    uint32_t PollJoystick();
    int CheckJoystick();

    uint32_t state = 0;
    CDibSurface frame;
    uint32_t displayDepth = 0;
    uint32_t screenWidth = 0, screenHeight = 0;
    uint16_t fkeys = 0;
    uint16_t sysKeys = 0;
    uint16_t dirKeys = 0;
    uint16_t lastDirKey = 0;
    int32_t leftClickX = 0, leftClickY = 0;
    int32_t rightClickX = 0, rightClickY = 0;
    int32_t wheel = 0;
    uint32_t joyWord = 0;
    uint32_t joyHeld = 0;
    uint32_t joyPrevButtons = 0;
    uint8_t joyPresent = 0;
    uint16_t joyId = 0;
    int32_t joyX = 0, joyY = 0;
};

extern CWindMain gMainWindow;
extern uint8_t gFullscreen;

// Hands a message taken from the queue to the main window.
void DispatchWindowMessage(const PlatEvent& ev);

// The main window object's part of the start-up and of the shutdown (global
// object kGlobalMainWindow). Init reads the screen size, clears the input and
// makes DispatchWindowMessage the pump's message procedure; Release releases
// the joystick capture, frees the frame buffer and destroys a window still open.
void InitMainWindowObject();
void ReleaseMainWindowObject();
// The start values of the main window object and the display mode.
void ResetMainWindowState();

void SetDisplayMode(bool window, uint8_t fullscreen);
bool IsWideAspect(int32_t width, int32_t height);
void RefitToDisplay();
int ResizeClientArea(int32_t width, int32_t height);
int DisableIme();
