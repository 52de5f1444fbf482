// The victory result, the score sheet, best scores and clear rewards.
#include "dungeon/results.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/build_tools.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "dungeon/play_hooks.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/saved_state.h"
#include "dungeon/traps.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "engine/play_state.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/message_box.h"
#include "ui/panels.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// Takes a won battle from the victory message to the next mode. ShowVictoryResult drives it: it
// computes the score from the live battle globals, draws the sheet off-screen, stores the best
// score, grants the story reward and decides whether the dungeon is to be tried again. Edit & Play
// on its own skips all of that and goes straight to the closing steps. A result of -1 from a step
// is passed up at once, which leaves out the steps after it, the autosave included.
char gUserDungeonName[kScoreRowNameBytes] = {};

namespace {

constexpr ClearReward kNone = {kRewardNone, 0};
// The parameter is a tool number, an item id or an actor kind. Monster kinds count from 2 and
// classes from 12, and GrantClearReward subtracts those bases to find the unlock bit.
constexpr ClearReward Tool(int16_t n) { return {kRewardTool, n}; }
constexpr ClearReward Item(int16_t n) { return {kRewardItem, n}; }
constexpr ClearReward Monster(int16_t n) { return {kRewardMonster, n}; }
constexpr ClearReward Class(int16_t n) { return {kRewardClass, n}; }
constexpr ClearReward kTitleMenu = {kRewardTitleMenu, 0};
constexpr ClearReward kThirdForm = {kRewardThirdForm, 0};

// Bits 14 to 16 of the option flags, so 0 to 7. Flags of 0x8000 give 2.
int32_t Language() { return int32_t((gOptions.flags >> 14) & 7); }

// The play kind of Dungeon Edit & Play alone.
bool EditAndPlayOnly() { return (gPlayKind & 7) == kPlayEditAndPlay; }

}  // namespace

// The position is the key, so a row can't be dropped or moved: dungeon 19 on Hard is entry 19 x 4
// + 2 = 78, Class(25). Entries 132 to 159 are not written out; zero initialisation makes them
// equal to kNone because kRewardNone is 0.
const ClearReward gClearRewards[kClearRewardDungeons * 4] = {
    Tool(3),   Item(1),   kTitleMenu, kNone,  // 0
    Tool(5),   Class(13), Monster(3), kNone,  // 1
    Class(14), Tool(14),  Monster(4), kNone,  // 2
    Item(2),   Tool(11),  Class(16),  kNone,  // 3
    Tool(7),   Item(3),   Monster(5), kNone,  // 4
    Tool(4),   Item(4),   Class(19),  kNone,  // 5
    Item(5),   Tool(10),  Monster(6), kNone,  // 6
    Tool(12),  kNone,     Monster(7), kNone,  // 7
    Item(6),   Class(20), Class(15),  kNone,  // 8
    Tool(13),  Item(7),   Class(17),  kNone,  // 9
    Class(21), Tool(6),   Class(18),  kNone,  // 10
    Tool(15),  Item(8),   Class(22),  kNone,  // 11
    Item(12),  kNone,     Class(23),  kNone,  // 12
    Tool(8),   kNone,     kNone,      kNone,  // 13
    kNone,     Monster(8), kNone,     kNone,  // 14
    kNone,     Item(9),   kNone,      kNone,  // 15
    Class(24), kNone,     kNone,      kNone,  // 16
    kNone,     Item(10),  kNone,      kNone,  // 17
    Item(13),  kNone,     kNone,      kNone,  // 18
    kNone,     Item(11),  Class(25),  kNone,  // 19
    kNone,     kNone,     Item(14),   kNone,  // 20
    kNone,     Item(16),  kNone,      kNone,  // 21
    kNone,     Item(17),  kNone,      kNone,  // 22
    kNone,     Item(18),  kNone,      kNone,  // 23
    kNone,     Item(19),  kNone,      kNone,  // 24
    Item(20),  kNone,     kNone,      kNone,  // 25
    kNone,     Item(21),  kNone,      kNone,  // 26
    kNone,     kNone,     Item(22),   kNone,  // 27
    kNone,     kNone,     Item(23),   kNone,  // 28
    kNone,     Item(24),  kNone,      kNone,  // 29
    kNone,     kNone,     Item(25),   kNone,  // 30
    kNone,     kNone,     Item(26),   kNone,  // 31
    kNone,     kThirdForm, kNone,     kNone,  // 32
    // Dungeons 33 to 39 give nothing.
};

// Changes nothing, but reads live globals, so it must run before the battle's tick, stock and
// traps are reset. On Normal with 2 slimes, 1800 of 3000 ticks used, 3 zombies, 40 Ghost and 4
// traps the total is 20000 + 2000 + 1200 + 600 + 4000 + 800 = 28600.
ScoreTerms ComputeScoreTerms(int32_t timeUp) {
    ScoreTerms t = {};
    t.base = timeUp ? 0 : (gDifficulty + 1) * 10000;
    t.slimes = CountSlimeChildren();
    const int32_t limit = gHumanBlock.timeLimit;
    int32_t left = limit - gBattleTick;
    // A tick below zero can't earn more than the full limit, and a tick past the limit earns 0
    // rather than a penalty.
    if (left > limit) left = limit;
    if (left < 0) left = 0;
    t.timeBonus = left;
    t.zombies = gZombieStock;
    t.ghost = gGhost;
    t.traps = CountPlacedTraps();
    // The weights 1000, 200, 100 and 200 are repeated in the DrawScoreLine calls of
    // ShowVictoryResult; change both together or the sheet won't add up.
    t.total = t.base + t.slimes * 1000 + t.timeBonus + t.zombies * 200 + t.ghost * 100 + t.traps * 200;
    return t;
}

int32_t KeepBestScore(int32_t score, int32_t* previous, int32_t* shown, int32_t* newRecord) {
    *previous = 0;
    *newRecord = 0;
    // The daily bit is tested before the downloaded bit, and story records are used when neither
    // is set.
    if (gPlayKind & kPlayDaily) {
        *previous = gDailyScore;
        // An equal score is no record, here and in the two branches below.
        if (score > gDailyScore) {
            gDailyScore = score;
            *newRecord = 1;
        }
        *shown = gDailyScore;
        return 0;
    }
    if (gPlayKind & kPlayDownloaded) {
        // 300 rows of 260 bytes are 78,000 bytes, kept static so they don't take up the stack.
        // Each call loads them afresh.
        static ScoreRow rows[kScoreRowCapacity];
        const int32_t n = CallLoadScoreFile(rows);
        if (n == -1) return -1;
        *shown = score;
        for (int32_t i = 0; i < n && i < kScoreRowCapacity; ++i) {
            // All 256 bytes are compared, not just the text up to the NUL, so both names need the
            // same padding after it.
            if (std::memcmp(rows[i].name, gUserDungeonName, kScoreRowNameBytes) != 0) continue;
            *previous = rows[i].bestScore < 0 ? 0 : rows[i].bestScore;
            if (score > *previous) {
                rows[i].bestScore = score;
                // The whole list is written back, not just the changed row. If that fails,
                // newRecord stays 0.
                if (CallSaveScoreFile(rows, n) == -1) return -1;
                *newRecord = 1;
            } else {
                *shown = *previous;
            }
            return 0;
        }
        return 0;  // no row: nothing is kept
    }
    // The remainder keeps the index within the 512 records, and the one below keeps the difficulty
    // within the three scores.
    DungeonProgress& p = gProgress[gDungeonIndex % kStoryDungeonRecords];
    const int32_t k = gDifficulty % 3;
    *previous = p.bestScore[k];
    if (score > p.bestScore[k]) {
        p.bestScore[k] = score;
        *newRecord = 1;
    }
    // Set on each story win, record or not; Hard sets bit 2, value 4, and the other bits stay.
    // HasPendingReward answers 0 for this difficulty from here on.
    p.cleared = uint8_t(p.cleared | (1u << k));
    *shown = p.bestScore[k];
    return 0;
}

// Prints the count and its weight, not their product: 3 and 200 give "3  x 200". The two digit
// globals are set on each call and keep these values afterwards.
void DrawScoreLine(const SurfaceView& surface, int32_t y, int32_t count, int32_t weight) {
    char text[48];
    std::snprintf(text, sizeof text, "%d  x %d", int(count), int(weight));
    gSpriteDigitStyle = 0;
    gSpriteDigitDy = -3;
    DrawSpriteText(surface, ViewClip(surface), 566, y + 3, text, 0, 1, 0);
}

// Goes by the cleared bit, so it has to be asked before KeepBestScore records the win.
// GrantClearReward looks at the unlock flags instead and can run after it.
int HasPendingReward(int32_t dungeon, int32_t difficulty) {
    if (dungeon < 0 || dungeon >= kClearRewardDungeons || difficulty < 0 || difficulty > 2) return 0;
    if (gClearRewards[dungeon * 4 + difficulty].type == kRewardNone) return 0;
    return (gProgress[dungeon].cleared & (1u << difficulty)) ? 0 : 1;
}

// Unlocks first and shows the message second, so a message that ends in -1 still leaves the reward
// unlocked. A result of 0 covers a reward shown, one already owned and an empty row. Difficulty 3
// is accepted here as the fourth column, unlike in HasPendingReward.
int32_t GrantClearReward(int32_t dungeon, int32_t difficulty) {
    if (dungeon < 0 || dungeon >= kClearRewardDungeons || difficulty < 0 || difficulty > 3) return 0;
    const ClearReward& row = gClearRewards[dungeon * 4 + difficulty];
    const int32_t p = row.parameter;
    const char* name = "";
    // Stays -1 for rewards without a picture, items among them, and ShowRewardMessage then draws
    // no cell.
    int32_t icon = -1;
    switch (row.type) {
        case kRewardTitleMenu:
            if (gProgressFlags & 0x40) return 0;
            gProgressFlags |= 0x40;
            break;
        case kRewardItem:
            if (IsItemUnlocked(p)) return 0;
            UnlockItem(p);
            name = ItemName(p, Language());
            break;
        case kRewardMonster:
            // Monster(3) tests bit 1, value 2, and its picture is cell 3 + 57 = 60.
            if (gUnlockedMonsters & (1u << (p - 2))) return 0;
            gUnlockedMonsters = uint16_t(gUnlockedMonsters | (1u << (p - 2)));
            name = ActorKindName(p);
            icon = p + 57;
            break;
        case kRewardTool:
            // Bit 0 alone is tested and set, so other bits of the tool's byte survive.
            if (gUnlockedTools[p] & 1) return 0;
            gUnlockedTools[p] |= 1;
            name = TrapName(p);
            icon = p + 41;
            break;
        case kRewardClass:
            // Class(13) is bit 1, and its picture is cell 13 + 61 = 74.
            if (gUnlockedClasses & (1u << (p - 12))) return 0;
            gUnlockedClasses |= 1u << (p - 12);
            name = ActorKindName(p);
            icon = p + 61;
            break;
        case kRewardThirdForm:
            if (gSpecialUnlocks & 2) return 0;
            gSpecialUnlocks |= 2;
            name = " ";
            break;
        default: return 0;
    }
    return ShowRewardMessage(icon, row, name, 0) == -1 ? -1 : 0;
}

// Builds the notice on a darkened copy of the current screen, then dissolves to it, so the
// half-drawn state is never seen. The count is used by the achievement item alone.
int32_t ShowRewardMessage(int32_t icon, const ClearReward& row, const char* name, int32_t count) {
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    gScreenCopy.CopyFrom(gScreenView);
    RecolorRect(copy, 0, 0, copy.pitch, copy.height, gFadeTables[4]);
    const int32_t t = row.type;
    // Must be tested before the range 1 to 7, which includes it: its text takes a count and a
    // name, the others just a name.
    if (t == kRewardAchievementItem) std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgRewards[5], int(count), name);
    else if (t >= 1 && t <= 7) std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgRewards[t - 1], name);
    else gTextBuffer[0] = 0;
    DrawWaitingBanner(copy, 150, gTextBuffer);
    if (icon >= 0) gMainSheet.DrawCell(copy, ViewClip(copy), 455, 217, icon);
    PlaySe(9, 0);
    if (Dissolve3x3(gScreenView, copy, 33) == -1) return -1;
    PlayNamedSe(40);
    return WaitForClick(0) == -1 ? -1 : 0;
}

int32_t ShowVictoryResult() {
    // A retry flag left from an earlier round would make the selection reload the dungeon without
    // being asked.
    gEditorFlags &= ~uint32_t(kEditorRetry);
    const int32_t timeUp = gBattleResult == kResultTimeUp ? 1 : 0;
    PlayNamedSe(timeUp ? 17 : 56);
    if (StopBgm() == -1) return -1;
    DrawModeScreen(gScreenView, gGameMode, 1);
    if (ShowGameMessage(gScreenView, gMsgVictory[timeUp], 0, -50, 0x1FE3, 300) == -1) return -1;

    if (!EditAndPlayOnly()) {
        if (!timeUp) PlayNamedSe(8);
        SurfaceView copy;
        gScreenCopy.GetView(copy);
        // The message was drawn on the screen, so the mode is drawn again before it is copied as
        // the sheet's background.
        DrawModeScreen(gScreenView, gGameMode, 1);
        gScreenCopy.CopyFrom(gScreenView);
        const ClipRect& clip = ViewClip(copy);
        RecolorRectClipped(copy, clip, 0, 0, copy.pitch, copy.height, gFadeTables[4]);
        BlendRectClipped(copy, clip, 0, 126, 960, 341, 136, 72, 8, 0.7f);
        // Two recoloured copies, offset by 4 and 3 pixels, lie under the title as its shadow and
        // must be drawn before it.
        gMainSheet.DrawCellRecolor(copy, clip, 304, 66, 4, gFadeTables[6]);
        gMainSheet.DrawCellRecolor(copy, clip, 303, 65, 4, gFadeTables[6]);
        gMainSheet.DrawCell(copy, clip, 300, 62, 4);
        gMainSheet.DrawCell(copy, clip, 259, 200, 5);

        const ScoreTerms s = ComputeScoreTerms(timeUp);
        DrawNumber(copy, 566, 206, s.base, 0, 1, 0, 0, 1.0f);
        DrawScoreLine(copy, 234, s.slimes, 1000);
        DrawNumber(copy, 566, 262, s.timeBonus, 0, 1, 0, 0, 1.0f);
        DrawScoreLine(copy, 290, s.zombies, 200);
        DrawScoreLine(copy, 318, s.ghost, 100);
        DrawScoreLine(copy, 346, s.traps, 200);
        DrawNumber(copy, 566, 389, s.total, 0, 1, 0, 0, 1.0f);

        int32_t previous = 0, shown = 0, record = 0;
        const bool story = (gPlayKind & 7) == 0;
        if (story)
            gMainSheet.DrawCell(copy, clip, 480, 380, 8 + GradeScore(gDungeonIndex, gDifficulty, s.total));
        // Comes before the best score is drawn, because it supplies the number shown. It also
        // returns the old best, needed for the difference and for the retry question.
        if (KeepBestScore(s.total, &previous, &shown, &record) == -1) return -1;
        const int32_t endX = DrawNumber(copy, 566, 417, shown, 0, 1, 0, 0, 1.0f);
        if (story) gMainSheet.DrawCell(copy, clip, 480, 408, 8 + GradeScore(gDungeonIndex, gDifficulty, shown));
        if (record) {
            gMainSheet.DrawCellSoft(copy, clip, endX + 10, 415, 6);
            // A first score has nothing to compare with. From 21000 to 28600 the sheet adds
            // "(+7600)".
            if (previous > 0) {
                char diff[32];
                std::snprintf(diff, sizeof diff, "(+%d)", int(s.total - previous));
                DrawTextInColor(copy, endX + 50, 437, diff, -1, 1, 16, 0, 0);
            }
        }
        PlayNamedSe(0);
        if (BlindsTransition(gScreenView, copy, 0, 0, 0.25f, 50) == -1) return -1;
        if (WaitForClick(0) == -1) return -1;

        if (story) {
            if (GrantClearReward(gDungeonIndex, gDifficulty) == -1) return -1;
            // -1 asks nothing, 0 picks the text for a win by time and 1 the one for a dungeon that
            // already had a score. A first win before time ends the round without a question.
            int32_t ask = -1;
            // Runs on each Hard win of dungeon 19, not just the first, and takes the place of the
            // retry question.
            if (gDungeonIndex == 19 && gDifficulty == 2) {
                if (OnGameCleared() == -1) return -1;
                // The story's end: achievement 14 ("game clear"), before the news of the dungeons it opens.
                if (CallUnlockAchievement(14) == -1) return -1;
                PlaySe(25, 0);
                if (ShowGameMessage(gScreenView, gMsgRetry[2], 0, 0, 0x2C9F, 300) == -1) return -1;
            } else if (timeUp) {
                ask = 0;
            } else if (previous != 0) {
                ask = 1;
            }
            if (ask >= 0) {
                PlaySe(6, 0);
                const int32_t answer = ShowMessageBox(0, gMsgRetry[ask], kBoxYesNo, 1, 0, 1);
                if (answer == -1) return -1;
                // Answer 0 is yes. InitSelectMode then loads the same story dungeon again without
                // showing the browser.
                if (answer == 0) gEditorFlags |= kEditorRetry;
            }
        } else {
            // With the flag set, the daily selection checks whether the day has changed, and the
            // downloaded one reloads the chosen file instead of opening its list.
            gEditorFlags |= kEditorRetry;  // daily and downloaded dungeons
        }
        if (CallCheckVictoryAchievements() == -1) return -1;
        // Sends the best score of the day, not this battle's, so KeepBestScore must have run.
        if ((gPlayKind & kPlayDaily) && CallSubmitDailyScore(gDailyScore) == -1) return -1;
    }

    PlaySe(0, 0);
    PlayNamedSe(3);
    if (FadeToBlack(gScreenView, 33) == -1) return -1;
    // The queen is placed before the autosave, and the mode advances after it.
    PlaceQueenInCell();
    if (AutoSave(0) == -1) return -1;
    ClearProjectiles();
    return AdvanceMode() == -1 ? -1 : 0;
}
