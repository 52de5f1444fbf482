// The language switch of the 65 message slots (dungeon/messages.h) and the
// English side of their texts: the English texts the game has, and otherwise
// the Japanese text of the same entry.
#include "shell/messages.h"

namespace {

// Arrays the game has only partly in English take the Japanese entry elsewhere.

const char* const kEnAchievementBanner = "★ $0%s$- ★\n\n Achievement Unlocked!";
// Only the first achievement has an English name; the others keep their Japanese one.
const char* gEnAchievementNames[29] = {};
// Copies the names the slot holds now and then replaces the first. It must run while the slot
// still has its Japanese side, as it does when kMessageSlots is built; after a switch to English
// it would only copy this array onto itself. The array is static, so the returned pointer stays
// valid for the slot.
const char* const* EnglishAchievementNames() {
    for (int i = 0; i < 29; ++i) gEnAchievementNames[i] = gMsgAchievementNames[i];
    gEnAchievementNames[0] = "First Victory!";
    return gEnAchievementNames;
}
// RunHelpMenu acts on the position of the chosen entry, so the order here must be that of the
// Japanese menu.
const char* const kEnHelpMenu[4] = {"$0Operation manual$-", "$2Human happiness$-", "$3Game Hints$-",
                                    "MQ Language Help"};
// Readers index whichever side is in the slot, so entry i must name the same class in both
// languages, and all 14 must be present.
const char* const kEnClassNames[14] = {
    "Fighter", "Knight", "Monk",     "Great Monk",   "Rogue",      "Ninja",         "Fire Ninja",
    "Priest",  "Wizard", "Witch",    "Valkyrie",     "Sword Master", "Brave Hero", "Spirial Knight",
};
// The reader formats whichever side is in force with the same arguments, so each format here needs
// the same conversions in the same order as its Japanese side.
const char* const kEnEquipmentFormat = "Equipment item : %s";
const char* const kEnHealItemsFormat = "Heal item %d";
const char* const kEnAiFormat = "＜AI（MQ Language）＞\n%s";
const char* const kEnWaitTimeFormat = "Wait time %d";
const char* const kEnGameMenu[4] = {"System Settings", "$5Achievements$-", "$3Help$-", "$2Back$-"};
// The two entries differ only in the warning about not saving; an index picks between them, so
// their order matters.
const char* const kEnReturnToTitle[2] = {
    "You are attempting to return to the Title Screen without saving.\nAre you sure you want to proceed?",
    "You are attempting to return to the Title Screen.\nAre you sure you want to proceed?",
};
const char* const kEnTitleMenu[6] = {
    "$0Game Start$-",
    "$2Dungeon Edit & Play$-",
    "$5Play the Downloaded Dungeon$-",
    "$4Challenge Daily Dungeon$-",
    "Kestrel Language Programming",
    "$1Exit$-",
};
const char* const kEnPrologueChoice[2] = {"I accept.", "I refuse."};
// This text and the next are separate literals, not the slot's own value, so an edit to the
// Japanese slot does not reach them.
const char* const kEnSampleAdded = "以降、#%d で処理を実行できる";
const char* const kEnCannotAddSource = "これ以上、ソースを追加できない";
const char* const kEnConfirmSave = "Are you sure you want to $5Save$- game data?";
const char* const kEnConfirmLoad = "Are you sure you want to $2Load$- a game?";
const char* const kEnConfirmQuit = "Are you sure you want to quit the game?";

}  // namespace

// Each slot's Japanese side is the value it holds from the start (a constant
// initial value, in place before any code runs, this table's included); an
// English side of nullptr is the Japanese one.
#define MSG_STRING(slot, en) {#slot, &slot, nullptr, slot, en ? en : slot, nullptr, nullptr, 0}
// The argument en is expanded twice, so EnglishAchievementNames() is called twice for its entry;
// that works because a second call yields the same array. The count is typed by hand and not
// checked against either side. Exactly one of the text and array pointers is set, which is how
// SetMessageLanguage tells the two kinds apart.
#define MSG_ARRAY(slot, en, count) {#slot, nullptr, &slot, nullptr, nullptr, slot, en ? en : slot, count}

// Filled when the program's static objects are initialised, because it reads the slot variables
// and calls a function. SetMessageLanguage must therefore not be called from another file's static
// initialiser: the table could still be all zero, and the call would change nothing. A new slot
// needs a line here and a higher kMessageSlotCount; too many lines fail to compile, while too few
// leave zeroed entries that the switch skips.
const MessageSlotInfo kMessageSlots[kMessageSlotCount] = {
    MSG_STRING(gMsgAchievementBanner, kEnAchievementBanner),
    MSG_STRING(gMsgProgrammingNote, nullptr),
    MSG_ARRAY(gMsgAchievementScreen, nullptr, 2),
    MSG_ARRAY(gMsgAchievementNames, EnglishAchievementNames(), 29),
    MSG_ARRAY(gMsgBattle, nullptr, 2),
    MSG_ARRAY(gMsgQueenForms, nullptr, 3),
    MSG_ARRAY(gMsgNet, nullptr, 11),
    MSG_ARRAY(gMsgGameHints, nullptr, 3),
    MSG_STRING(gMsgScriptHelp, nullptr),
    MSG_ARRAY(gMsgHumanGoals, nullptr, 11),
    MSG_ARRAY(gMsgHelpBattle, nullptr, 3),
    MSG_ARRAY(gMsgSupportedDevices, nullptr, 1),
    MSG_ARRAY(gMsgHelpMenu, kEnHelpMenu, 4),
    MSG_ARRAY(gMsgHelpBuild, nullptr, 2),
    MSG_ARRAY(gMsgHelpHumans, nullptr, 2),
    MSG_ARRAY(gMsgManualMenu, nullptr, 3),
    MSG_ARRAY(gMsgHumanToolMenu, nullptr, 7),
    MSG_STRING(gMsgConfirmDeleteAllHumans, nullptr),
    MSG_STRING(gMsgConfirmResetAllAi, nullptr),
    MSG_STRING(gMsgConfirmDeleteHuman, nullptr),
    MSG_ARRAY(gMsgClassNames, kEnClassNames, 14),
    MSG_ARRAY(gMsgClassDescriptions, nullptr, 14),
    MSG_STRING(gMsgHappinessNote, nullptr),
    MSG_STRING(gMsgEquipmentFormat, kEnEquipmentFormat),
    MSG_STRING(gMsgGoalCaption, nullptr),
    MSG_STRING(gMsgHealItemsFormat, kEnHealItemsFormat),
    MSG_STRING(gMsgAiFormat, kEnAiFormat),
    MSG_STRING(gMsgWaitTimeFormat, kEnWaitTimeFormat),
    MSG_ARRAY(gMsgGameMenu, kEnGameMenu, 4),
    MSG_ARRAY(gMsgReturnToTitle, kEnReturnToTitle, 2),
    MSG_ARRAY(gMsgSelectTips, nullptr, 6),
    MSG_ARRAY(gMsgBattleTips, nullptr, 3),
    MSG_ARRAY(gMsgTutorialHints, nullptr, 6),
    MSG_STRING(gMsgNewHumanFormat, nullptr),
    MSG_ARRAY(gMsgBuildMenu, nullptr, 6),
    MSG_STRING(gMsgConfirmStartBattle, nullptr),
    MSG_STRING(gMsgNoHumans, nullptr),
    MSG_STRING(gMsgNoTreasure, nullptr),
    MSG_STRING(gMsgEntrancesNotConnected, nullptr),
    MSG_STRING(gMsgUnreachableChest, nullptr),
    MSG_STRING(gMsgNotEnoughGhost, nullptr),
    MSG_ARRAY(gMsgBuildTooltips, nullptr, 35),
    MSG_ARRAY(gMsgBuildHints, nullptr, 10),
    MSG_ARRAY(gMsgBuildQuestions, nullptr, 7),
    MSG_STRING(gMsgTreasureStolenFormat, nullptr),
    MSG_STRING(gMsgAllTreasureStolen, nullptr),
    MSG_ARRAY(gMsgTrapNames, nullptr, 13),
    MSG_ARRAY(gMsgVictory, nullptr, 2),
    MSG_ARRAY(gMsgRewards, nullptr, 7),
    MSG_ARRAY(gMsgRetry, nullptr, 3),
    MSG_STRING(gMsgConfirmReplaceChest, nullptr),
    MSG_STRING(gMsgConfirmEquipFromChest, nullptr),
    MSG_ARRAY(gMsgDungeonSettingsTips, nullptr, 4),
    MSG_STRING(gMsgConfirmResetSource, nullptr),
    MSG_STRING(gMsgChooseDgFile, nullptr),
    MSG_STRING(gMsgSourceTooLong, nullptr),
    MSG_STRING(gMsgSampleAdded, kEnSampleAdded),
    MSG_STRING(gMsgCannotAddSource, kEnCannotAddSource),
    MSG_ARRAY(gMsgTitleMenu, kEnTitleMenu, 6),
    MSG_ARRAY(gMsgKindNames, nullptr, 8),
    MSG_ARRAY(gMsgPrologueChoice, kEnPrologueChoice, 2),
    MSG_ARRAY(gMsgAiSamples, nullptr, 13),
    MSG_STRING(gMsgConfirmSave, kEnConfirmSave),
    MSG_STRING(gMsgConfirmLoad, kEnConfirmLoad),
    MSG_STRING(gMsgConfirmQuit, kEnConfirmQuit),
};

#undef MSG_STRING
#undef MSG_ARRAY

// Swaps pointers only; no text is copied. Both sides were recorded when the table was built, so
// switching back and forth loses nothing. A slot without an English side, such as gMsgNet, gets
// the same pointer for either language.
void SetMessageLanguage(int32_t language) {
    // Leaves before the first slot is touched, so an unknown value cannot leave the slots in mixed
    // languages.
    if (language != 0 && language != 1) return;
    for (const MessageSlotInfo& s : kMessageSlots) {
        if (s.text) *s.text = language == 1 ? s.jaText : s.enText;
        if (s.array) *s.array = language == 1 ? s.jaArray : s.enArray;
    }
}
