// The global hot keys, the version box and the play-time box.
#include "shell/hot_keys.h"

#include <cstdio>

#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/input_state.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_window.h"
#include "platform/input.h"
#include "shell/play_time.h"
#include "shell/save_block.h"
#include "shell/shell.h"

#ifndef MORVANE_PRESENTED_BY
// Polls the hot keys once per frame and builds the texts of the boxes they open.
// HandleGlobalHotKeys tries the keys in turn, and a Ctrl box ends the call. Each action finishes
// with ResetInput, so the key press does not carry on into the screen below.
#define MORVANE_PRESENTED_BY "Presented by Quenlow"
#endif

const char* gPresentedBy = MORVANE_PRESENTED_BY;

namespace {
constexpr uint16_t kF8 = 1u << 7;  // bit of F8 in the main window's function-key word
}

const char* GetVersionString() { return "1.21F"; }

// 3725 seconds give 1:02:05. Hours are not wrapped at 24, and a text longer than size is cut.
void FormatPlayTime(uint32_t s, char* out, size_t size) {
    std::snprintf(out, size, "PlayTime = %d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
}

void ShowPlayTime() {
    UpdatePlayTime();
    char text[64];
    FormatPlayTime(gPlaySeconds, text, sizeof text);
    ErrorBox("%s", text);
    ResetInput();
}

int HandleGlobalHotKeys() {
    const bool ctrl = (gHeldKeys & kKeyCtrl) != 0;
    if (ctrl && AsyncKeyWhenActive('V')) {
        char text[512];
        std::snprintf(text, sizeof text, "Game Version : %s\n\n%s\n%s", GetVersionString(), gPresentedBy,
                      gWebsiteUrl);
        AskBox(0, text, "Morvane2");
        ResetInput();
        return 0;
    }
    // Tests the total as last updated, so no box opens while it is still 0.
    if (ctrl && gPlaySeconds != 0 && AsyncKeyWhenActive('T')) {
        ShowPlayTime();
        return 0;
    }
    // An equality, not a bit test: F8 together with another function key does nothing.
    if (gMainWindow.fkeys == kF8) {
        gMainWindow.frame.SaveScreenshot(DataPath("scr_shot.bmp", 1));
        ResetInput();
    }
    return 0;
}
