// System message boxes.
#include "engine/base/boxes.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/window_state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"

// Formats and shows message boxes through the platform layer; BoxType turns the game's flags into
// system ones and MapBoxAnswer turns the system's answer back, for both Ask functions.
const char* gBoxCaption = "Box";
char gErrorBoxText[3136];

int ErrorBox(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // Longer text is cut to fit the shared buffer, which the next ErrorBox overwrites.
    vsnprintf(gErrorBoxText, sizeof gErrorBoxText, format, ap);
    va_end(ap);
    return PlatMessageBox(gErrorBoxText, gBoxCaption, kPlatBoxOk, gMainWnd != 0);
}

int MapBoxAnswer(int systemAnswer) {
    if (systemAnswer == kPlatIdOk || systemAnswer == kPlatIdYes) return 0;
    if (systemAnswer == kPlatIdNo) return 1;
    return -1;
}

static uint32_t BoxType(uint32_t flags) {
    uint32_t type;
    switch (flags & 15) {
        case 0: type = kPlatBoxOk; break;
        case 1: type = kPlatBoxYesNo; break;
        case 2: type = kPlatBoxOkCancel; break;
        case 3: type = kPlatBoxYesNoCancel; break;
        default: type = flags & 15; break;
    }
    // Tested first because 0x60 also contains the 0x40 and 0x20 bits: flags 0x61 give Yes/No with
    // the warning icon.
    if ((flags & 0x60) == 0x60 || (flags & 0x80))
        type |= kPlatBoxIconWarning;
    else if (flags & 0x40)
        type |= kPlatBoxIconQuestion;
    else if (flags & 0x20)
        type |= kPlatBoxIconError;
    return type;
}

int AskBox(uint32_t flags, const char* text, const char* caption) {
    return MapBoxAnswer(PlatMessageBox(text, caption, BoxType(flags), gMainWnd != 0));
}

// The owner is an open dialog (platform/dialogs.h), or nullptr for the main window.
int AskBoxOwned(void* owner, uint32_t flags, const char* text) {
    if (owner) return MapBoxAnswer(PlatDialogMessageBox(static_cast<PlatDialog*>(owner), text, "Morvane2", BoxType(flags)));
    // Unlike AskBox, this asks for the main window as owner without looking at gMainWnd.
    return MapBoxAnswer(PlatMessageBox(text, "Morvane2", BoxType(flags), true));
}
