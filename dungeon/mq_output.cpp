// MQ output commands: D shows a value or text for debugging, G writes over
// the actor, opens a message window or gives the actor's screen position
// (other forms go to the base G), S plays a sound or the actor's voice
// (other forms go to the base S). In a downloaded dungeon no program opens a
// box or panel: D, the message window and the text form of S do nothing there.
#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/mq_common.h"
#include "dungeon/play_globals.h"
#include "graphics/bitmap_font.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "script/host_commands.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "ui/game_message.h"

namespace {

using namespace mq;

constexpr int32_t kProgramSoundSlots = 128;
uint8_t gLoopedByProgram[kProgramSoundSlots];

bool InDownloadedDungeon() { return (gPlayKind & kPlayDownloaded) != 0; }

// Shows a text in the in-game panel; the program must quit when the panel says so.
void ShowPanel(CScriptEngine* engine, const char* text, int32_t yOffset, uint16_t outline, int32_t delayMs) {
    if (ShowGameMessage(gScreenView, text, 0, yOffset, outline, delayMs) == -1) engine->stopFlag = kScriptQuit;
}

int32_t DrawOverActor(const Actor& a, const char* argument) {
    CopyArgumentText(gScriptTextArgument, argument + 2, '"');
    if (!gScreenView.pixels) return 0;
    int32_t sx, sy;
    WorldToScreen(a.x, a.y, &sx, &sy);
    CBitmapFont& font = gFonts[0];
    font.SetPalette(gTextPalettes[7].entries);
    font.DrawTextBlock(gScreenView, gFieldClip, sx, sy - 19, gScriptTextArgument, 1, 0, 0);
    font.SetPalette(font.defaultPalette);
    font.DrawTextBlock(gScreenView, gFieldClip, sx, sy - 20, gScriptTextArgument, 1, 0, 0);
    return 0;
}

int32_t MessageWindow(CScriptEngine* engine, const Actor& a, const char* argument) {
    if (InDownloadedDungeon()) return 0;
    char* text = gScriptTextArgument;
    if (std::strlen(argument) < 2)
        text[0] = 0;
    else
        CopyArgumentText(text, argument + 2, '"');
    for (char* p = text; p[0]; ++p)
        if (p[0] == '\\' && p[1] == 'n') {
            p[0] = ' ';
            p[1] = '\n';
            ++p;
        }
    CBitmapFont& font = gFonts[0];
    if (ActorSide(a) && gScreenView.pixels) {
        int32_t lines = 0;
        const int32_t w = font.MeasureTextBlock(text, &lines);
        gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), (920 - w) / 2 - 2, (526 - 20 * lines) / 2 - 72,
                            a.kind + 61);
    }
    ShowPanel(engine, text, -20, 0x7D07, 300);
    font.SetPalette(font.defaultPalette);
    return engine->stopFlag == kScriptQuit ? -1 : 0;
}

}  // namespace

int32_t HostDebugBox(CScriptEngine* engine, const char* argument) {
    if (InDownloadedDungeon()) return 0;
    char shown[kHostArgumentSize + 16];
    int32_t value = 0, v;
    if (argument[0] == 'C') {
        value = gGameEngine.statementCounter + gGameEngine.StatementsBeforeInRun();
        std::snprintf(shown, sizeof shown, "%d", value);
    } else if (engine->EvaluateOperandText(argument, &v)) {
        std::snprintf(shown, sizeof shown, "%d", v);
    } else {
        std::snprintf(shown, sizeof shown, "%s", argument);
    }
    ShowPanel(engine, shown, 0, 0x2C9F, 0);
    return value;
}

int32_t HostGameGraphics(CScriptEngine* engine, const char* argument) {
    const Actor& a = *gGameEngine.currentActor;
    if (argument[0] == 'X' && argument[1] == 'Y') {
        int32_t sx, sy;
        WorldToScreen(a.x, a.y, &sx, &sy);
        Cell(engine, 'x') = sx;
        Cell(engine, 'y') = sy - 7;
        return 0;
    }
    if (argument[0] == 'V' && argument[1] == '"') return DrawOverActor(a, argument);
    if (argument[0] == 'W') return MessageWindow(engine, a, argument);
    return HostGraphics(engine, argument);
}

int32_t HostGameSound(CScriptEngine* engine, const char* argument) {
    int32_t v;
    if (engine->EvaluateOperandText(argument, &v)) {
        if (v >= 0 && v < kProgramSoundSlots) PlaySe(v, 0);
        return 0;
    }
    const char form = argument[0];
    if (!form || !engine->EvaluateOperandText(argument + 1, &v)) return Fail(engine);
    switch (form) {
    case 'V':
        PlayVoice(gGameEngine.currentActor->kind, v < 1 ? 1 : v > 2 ? 2 : v);
        return 0;
    case 'L':
        if (v >= 0 && v < kProgramSoundSlots) gLoopedByProgram[v] = 1;
        return HostSound(engine, argument);
    case 'M':
    case 'S':
        return HostSound(engine, argument);
    default:
        // The text form shows a box; not in a downloaded dungeon.
        if (InDownloadedDungeon()) return 0;
        return HostSound(engine, argument);
    }
}

void StopProgramLoopedSounds() {
    for (int32_t i = 0; i < kProgramSoundSlots; ++i)
        if (gLoopedByProgram[i]) {
            gLoopedByProgram[i] = 0;
            StopSlot(i);
        }
}

void ResetProgramLoopedSounds() { std::memset(gLoopedByProgram, 0, sizeof gLoopedByProgram); }
