// System message boxes.
#pragma once

#include <cstdint>

// Button kinds and answers as the classic message box.
enum : uint32_t {
    kPlatBoxOk = 0,
    kPlatBoxOkCancel = 1,
    kPlatBoxYesNoCancel = 3,
    kPlatBoxYesNo = 4,
    kPlatBoxIconError = 0x10,
    kPlatBoxIconQuestion = 0x20,
    kPlatBoxIconWarning = 0x30,
    kPlatBoxIconInfo = 0x40,
};
enum : int { kPlatIdOk = 1, kPlatIdCancel = 2, kPlatIdYes = 6, kPlatIdNo = 7 };
// text and caption are Shift-JIS; owned says whether the main window owns it.
int PlatMessageBox(const char* text, const char* caption, uint32_t type, bool owned);
