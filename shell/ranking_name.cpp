// Entering the web-ranking name.
#include "shell/ranking_name.h"

#include <cstdio>
#include <cstring>

#include "dungeon/messages.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "engine/base/boxes.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "shell/script_dialogs.h"
#include "sound/sound.h"

namespace {

// The lead bytes of two-byte characters in Shift-JIS.
bool IsLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

constexpr uint32_t kSavedInPlay = 0x2;  // gProgressFlags bit 1

}  // namespace

// Works in place and replaces byte for byte, so the length never changes.
int32_t SanitizeRankingName(char* name) {
    static const char kReplaced[] = " !#()*/{}`:;-+=^~|[]@?,.&%$<>\n\t\r\\\"'";
    for (size_t i = 0; name[i];) {
        const uint8_t c = uint8_t(name[i]);
        if (IsLead(c)) {
            // A lead byte with nothing after it ends the scan; stepping two bytes would jump over
            // the terminating zero.
            if (!name[i + 1]) break;
            // The second byte is skipped unseen because it may equal a listed character: in 0x83
            // 0x5C the 0x5C is no backslash.
            i += 2;
            continue;
        }
        if (std::strchr(kReplaced, c)) name[i] = '_';
        ++i;
    }
    return 0;
}

int32_t EnterRankingName(int32_t startup) {
    if (gPlayerName[0]) return 0;
    char name[kRankingNameBytes];
    for (;;) {
        PlaySe(22, 0);
        ResetInput();
        name[0] = 0;
        const int32_t r = InputRankingName(name);
        // The game's window may have been closed while the dialog was open.
        if (PumpMessages() == -1) return -1;
        if (r == 0) return 0;  // no dialog can be shown: asked again at the next start
        // Cancelling or an empty name asks again.
        if (r != 1 || name[0] == 0) continue;
        SanitizeRankingName(name);
        PlaySe(6, 0);
        char question[512];
        std::snprintf(question, sizeof question, gMsgNet[1], name);
        // An answer of 0 accepts the name; any other starts over with an empty one.
        if (AskBox(2 | 0x40, question, gMsgNet[2]) == 0) break;
        if (PumpMessages() == -1) return -1;
    }
    PlaySe(0, 0);
    std::snprintf(gPlayerName, kNameBytes, "%s", name);
    // The bit is set or cleared just for the save that follows and is cleared afterwards, so the
    // running game does not keep it.
    if (startup == 0)
        gProgressFlags |= kSavedInPlay;
    else
        gProgressFlags &= ~kSavedInPlay;
    CallWriteSaveGame();
    gProgressFlags &= ~kSavedInPlay;
    return 0;
}
