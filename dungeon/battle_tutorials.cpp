// The tutorial balloons at the start of a story battle.
#include "dungeon/battle.h"
#include "dungeon/play_globals.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/play_hooks.h"
#include "dungeon/messages.h"
#include "dungeon/play_hooks.h"
#include "dungeon/saved_state.h"
#include "sound/sound.h"

namespace {

// Chooses from the dungeon index, type and difficulty which help a battle opens with, and shows it
// before play goes on. Constant tables hold each balloon's text entry, offset and up to two
// arrows; Show steps through one table in order, and one dungeon uses text pages instead. A result
// of -1 ends the sequence at once and is passed up as quit.
struct Balloon {
    int8_t tips;  // 1 the battle tips, 0 the tutorial hints
    int8_t entry;
    int16_t x, y;
    int16_t arrowX1, arrowY1, arrowX2, arrowY2;  // -1: no arrow
};

int32_t Show(const Balloon* balloons, int count, bool pause) {
    // The toggle needs its partner after the loop to bring the music back; a quit returns between
    // the two.
    if (pause) ToggleBgmPause();
    for (int i = 0; i < count; ++i) {
        const Balloon& b = balloons[i];
        const char* text = b.tips ? gMsgBattleTips[b.entry] : gMsgTutorialHints[b.entry];
        if (ShowTutorialBalloon(b.x, b.y, text, b.arrowX1, b.arrowY1, 0, b.arrowX2, b.arrowY2, 0) == -1) return -1;
    }
    if (pause) ToggleBgmPause();
    return 0;
}

constexpr Balloon kFirstEasy[] = {
    {1, 0, 0, -80, 134, 60, 709, 38},
    {1, 1, 0, 0, 308, 154, 597, 187},
    {1, 2, 0, -20, 308, 154, -1, -1},
};
constexpr Balloon kFirstNormal[] = {
    {0, 0, 0, 8, 582, 154, 567, 203},
    {0, 1, 60, -80, 807, 37, -1, -1},
};
constexpr Balloon kFirstHard[] = {{0, 2, 100, -120, 783, 54, -1, -1}};
constexpr Balloon kFireHint[] = {{0, 3, 0, -20, -1, -1, -1, -1}};
constexpr Balloon kIceHint[] = {{0, 4, 0, -20, -1, -1, -1, -1}};
constexpr Balloon kChestHint[] = {{0, 5, 0, 0, 580, 60, -1, -1}};

}  // namespace

int32_t ShowBattleTutorials() {
    enum { kEasy = 0, kNormal = 1, kHard = 2 };
    switch (gDungeonIndex) {
    case 0:
        if (gDifficulty == kEasy) return Show(kFirstEasy, 3, true);
        if (gDifficulty == kNormal) return Show(kFirstNormal, 2, true);
        if (gDifficulty == kHard) return Show(kFirstHard, 1, true);
        return 0;
    case 4:
        if (gDungeonType != 1 || gDifficulty != kEasy) return 0;
        // Set before the balloon is shown, so the flag holds even when the player quits from it.
        gProgressFlags |= 0x100;
        return Show(kFireHint, 1, true);
    case 6:
        if (gDungeonType != 2 || gDifficulty != kEasy) return 0;
        gProgressFlags |= 0x200;
        return Show(kIceHint, 1, true);
    case 7:
        // Either of the two low bits is enough to skip the hint: 1, 2 or 3 shows nothing, 4 still
        // shows it. Difficulty plays no part here.
        if (gProgress[7].cleared & 3) return 0;
        return Show(kChestHint, 1, false);
    case 2:
        if (gDifficulty != kEasy) return 0;
        PlaySe(22, 0);
        return CallShowTextPages(gMsgHelpBattle);
    default:
        return 0;
    }
}
