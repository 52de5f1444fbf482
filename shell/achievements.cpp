// Achievements: unlocking with its notice, the victory checks and the list.
#include "shell/achievements.h"

#include <cstdio>

#include "dungeon/items.h"
#include "dungeon/saved_state.h"
#include "engine/base/options.h"
#include "engine/base/bits.h"
#include "engine/base/text.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "shell/messages.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/mode_controller.h"
#include "dungeon/results.h"
#include "shell/save_block.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/panels.h"
#include "ui/table_view.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

namespace {

// Awards achievements, stores them as bits in gAchievementBits and shows them in a list.
// CheckVictoryAchievements tests each condition after a win and hands the number to
// UnlockAchievement, which shows the notice and then sets the bit. RunAchievementsScreen grants
// the items that depend on the total, fills gCountLines and opens the table, whose rows
// DrawAchievementRow paints from the bits and those lines. A result of -1 from any of these steps
// means quit and goes straight up to the caller.
constexpr int32_t kAchievementsItem = 15;   // granted at 23 achievements
constexpr int32_t kRewardThreshold = 23;
constexpr int32_t kAllAchievementsItem = 27;  // granted once all 29 are unlocked
constexpr int32_t kTopGradesAchievement = 28;
constexpr int32_t kTopGradesForAll = 99;
constexpr int32_t kFirstIcon = 126;
constexpr int32_t kLockedIcon = 154;

// The four count lines of the list: top grades, daily top-3 placings, daily
// wins, unlocked items.
char gCountLines[4][64];

// One more than the number of set bits, so an empty mask counts as 1 and 26 set bits reach the 27
// that CheckVictoryAchievements asks for.
int32_t UnlockedItemCount() { return CountBits(gUnlockedItems) + 1; }

// Folds every field value other than 1 to 0, so ItemName gets only 0 or 1.
int32_t Language() { return ((gOptions.flags & kOptionLanguageMask) >> kOptionLanguageShift) == 1 ? 1 : 0; }

// Works on what the screen already holds, so it has to run before the notice or table is drawn, or
// that would be darkened too.
void DarkenScreen() { RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]); }

}  // namespace

// Bits run from the high end of each byte: n = 10 is byte 1, mask 0x80 >> 2 = 0x20. A number out
// of range reads as locked and touches no memory.
bool IsAchievementUnlocked(int32_t n) {
    if (n < 0 || n >= kAchievementCount) return false;
    return (gAchievementBits.bytes[n / 8] & (0x80u >> (n % 8))) != 0;
}

// Counted afresh from the bits on each call, so there is no separate total to keep in step.
int32_t CountAchievements() {
    int32_t count = 0;
    for (int32_t n = 0; n < kAchievementCount; ++n) count += IsAchievementUnlocked(n) ? 1 : 0;
    return count;
}

// A number out of range gives 0, just like one already unlocked, so callers that test only for -1
// carry on in both cases.
int32_t UnlockAchievement(int32_t n) {
    if (n < 0 || n >= kAchievementCount || IsAchievementUnlocked(n)) return 0;
    DarkenScreen();
    DrawWaitingBanner(gScreenView, 120, nullptr);
    PlayNamedSe(35);
    PlayNamedSe(56);
    // The text waits in the shared gTextBuffer until DrawTextInColor below, so nothing in between
    // may write to that buffer.
    std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgAchievementBanner, gMsgAchievementNames[n]);
    DrawNoticePanel(gScreenView);
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), 242, 238, kFirstIcon + n);
    DrawTextInColor(gScreenView, 314, 238, gTextBuffer, -1, 0, 16, 0, 0);
    gScreenCopy.CopyFrom(gScreenView);
    // Quitting here leaves before the bit is set, so the achievement stays locked and can be
    // earned again.
    if (WaitForClick(0) == -1) return -1;
    PlaySe(43, 0);
    // Same mask as in IsAchievementUnlocked; the two must change together. This changes only the
    // bits in memory, and this function does not save them.
    gAchievementBits.bytes[n / 8] |= uint8_t(0x80u >> (n % 8));
    return 1;
}

// Can run after every victory, because achievements already held return 0 without a notice.
// Several new ones show their notices one after another, and a quit in one of them skips the rest.
int32_t CheckVictoryAchievements() {
    if (UnlockAchievement(0) == -1) return -1;
    if (gDifficulty == 2 && UnlockAchievement(1) == -1) return -1;
    if ((gPlayKind & 0x2) && UnlockAchievement(6) == -1) return -1;
    if (UnlockedItemCount() >= 27 && UnlockAchievement(17) == -1) return -1;
    const int32_t grades = CountTopGrades();
    if (grades >= 1 && UnlockAchievement(18) == -1) return -1;
    // One achievement per ten top grades: 34 grades try 19, 20 and 21, and 60 or more go up to 24.
    // Steps missed earlier are caught up in the same call.
    for (int32_t k = 1; k <= 6 && grades >= 10 * k; ++k)
        if (UnlockAchievement(18 + k) == -1) return -1;
    if (grades >= kTopGradesForAll && UnlockAchievement(kTopGradesAchievement) == -1) return -1;
    if ((gPlayKind & 0x4) && UnlockAchievement(25) == -1) return -1;
    return 0;
}

// The row number is the achievement number, since the table is opened with kAchievementCount rows.
// Only the draw event gets past the switch.
int32_t DrawAchievementRow(CTableView* table, int32_t row, int32_t event) {
    switch (event) {
        case kTableActivate:
            PlaySe(2, 0);
            return 0;
        case kTableRightHeld:
            PlaySe(5, 0);
            return 1;
        case kTableDraw:
            break;
        default:
            return 0;
    }
    int32_t x, y;
    table->GetRowOrigin(row, &x, &y);
    const bool unlocked = IsAchievementUnlocked(row);
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), x + 4, y + 2, unlocked ? kFirstIcon + row : kLockedIcon);
    DrawTextInColor(gScreenView, x + 72, y + 4, gMsgAchievementNames[row], unlocked ? 0 : -1, 0, 16, 0, 0);
    const char* second = nullptr;
    // Rows 19 to 24 show the top-grade count only while locked; rows 17, 26, 27 and 28 keep their
    // count after unlocking. The lines must have been filled by RunAchievementsScreen before the
    // table runs.
    if ((row >= 19 && row <= 24 && !unlocked) || row == 28) second = gCountLines[0];
    if (row == 26) second = gCountLines[1];
    if (row == 27) second = gCountLines[2];
    if (row == 17) second = gCountLines[3];
    if (second) DrawTextInColor(gScreenView, x + 72, y + 20, second, -1, 0, 16, 0, 0);
    return 0;
}

int32_t RunAchievementsScreen() {
    // With nothing unlocked a message replaces the table, and neither the grants nor the autosave
    // below are reached.
    if (CountAchievements() == 0) {
        PlaySe(5, 0);
        DarkenScreen();
        return ShowGameMessage(gScreenView, gMsgAchievementScreen[0], 0, 0, 11423, 0) == -1 ? -1 : 0;
    }
    const int32_t n = CountAchievements();
    // The items for many achievements and for all of them, each granted once
    // on the first visit that finds the count reached.
    const struct {
        int32_t item, count;
    } grants[2] = {{kAchievementsItem, kRewardThreshold}, {kAllAchievementsItem, kAchievementCount}};
    for (const auto& g : grants) {
        // With all 29 unlocked both entries pass, so one visit can grant two items; the unlocked
        // test stops a second grant later.
        if (n < g.count || IsItemUnlocked(g.item)) continue;
        // Unlocked before the message, so a quit during it keeps the item in memory but returns
        // before the AutoSave below.
        UnlockItem(g.item);
        const ClearReward reward = {kRewardAchievementItem, int16_t(g.item)};
        if (ShowRewardMessage(-1, reward, ItemName(g.item, Language()), g.count) == -1) return -1;
    }
    // Comes after the grants so that new items are already in the state when it runs. It runs on
    // each visit that gets here outside mode 3, granted or not.
    if (gGameMode != 3 && AutoSave(1) == -1) return -1;
    // The order must match the gCountLines indices in DrawAchievementRow. Taken after the grants,
    // so the item count includes what was just unlocked.
    const int32_t counts[4] = {CountTopGrades(), gDailyTop3Count, gDailyWinCount, UnlockedItemCount()};
    for (int32_t i = 0; i < 4; ++i)
        std::snprintf(gCountLines[i], sizeof gCountLines[i], gMsgAchievementScreen[1], int(counts[i]));
    DarkenScreen();
    DrawCaptionBox(gScreenView, 0, -230, gPlayerName, 0, 0x7FC2);
    if (ShowFrame(1) == -1) return -1;
    TableColumn column[1];
    std::snprintf(column[0].caption, sizeof column[0].caption, "Achievements (%d/%d)", int(n),
                  int(kAchievementCount));
    column[0].width = 500;
    CTableView table;
    table.background = 0x18C7;
    table.frameColour = 0x318C;
    table.light = 0x3DEF;
    table.dark = 0x294A;
    PlaySe(22, 0);
    const int32_t r = table.Run(CenterTableX(column, 1), 58, 6, column, 1, 0, kAchievementCount, 68,
                                HandleDefaultColumnEvent, DrawAchievementRow, 0, 0, 0);
    if (r == -1) return -1;
    PlaySe(17, 0);
    return 0;
}
