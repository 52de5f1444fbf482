// Opens one of the game's dialogs through the real backend, owned by a game
// window, and writes what it gave back: the result on the first line, then
// the text bytes as the game holds them (Shift-JIS). After the dialog it keeps
// the window for a moment and notes whether the window got the keyboard back.
// Usage: dialog_probe editor|program|help|samples|name|dungeon OUT
#include <cstdio>
#include <cstring>

#include "engine/base/text.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "shell/script_dialogs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dialog_probe editor|program|help|samples|name|dungeon OUT\n");
        return 2;
    }
    const char* mode = argv[1];
    if (!PlatCreateWindow("Morvane2 window", 100, 100, 966, 570, kPlatWindowCaption)) return 3;
    for (int i = 0; i < 20; ++i) {  // let the window map
        PlatEvent ev;
        while (PlatPeekEvent(&ev, true)) {}
        PlatSleepMs(10);
    }
    static char text[1048576];
    int result = 0;
    if (std::strcmp(mode, "editor") == 0 || std::strcmp(mode, "program") == 0) {
        std::strcpy(text, "a=1\r\n");
        if (mode[0] == 'p') {
            gScriptEditorKind = kScriptEditorKindProgram;
            gScriptEditorCaption = "/tmp/Kestrel.txt";
        } else {
            gScriptEditorKind = 12;  // a Fighter
        }
        result = EditScriptDialog(text);
    } else if (std::strcmp(mode, "help") == 0) {
        result = ShowScriptHelp();
    } else if (std::strcmp(mode, "samples") == 0) {
        result = SelectAiSample(nullptr);
    } else if (std::strcmp(mode, "name") == 0) {
        result = InputRankingName(text);
    } else if (std::strcmp(mode, "dungeon") == 0) {
        std::strcpy(gTextBuffer, "Dungeon");
        result = InputDungeonName();
        std::strcpy(text, gTextBuffer);
    } else {
        return 2;
    }
    // Does the game's window take the keyboard back by itself?
    bool focused = false;
    for (int i = 0; i < 100 && !focused; ++i) {
        PlatEvent ev;
        while (PlatPeekEvent(&ev, true))
            if (ev.msg == PlatMsg::ActivateApp && ev.a == 1) focused = true;
        PlatSleepMs(10);
    }
    FILE* f = std::fopen(argv[2], "wb");
    if (!f) return 4;
    std::fprintf(f, "%d %s\n", result, focused ? "focused" : "unfocused");
    std::fwrite(text, 1, std::strlen(text), f);
    std::fclose(f);
    PlatDestroyWindow();
    return 0;
}
