// Game mode 1: choosing the dungeon of the next battle. In story play the
// player browses the story dungeons and picks a difficulty; the other play
// kinds load their dungeon directly. Either way the mode ends by advancing to
// the build phase.
#pragma once

#include <cstdint>

// Bits of gProgressFlags: the selection screen's one-time notices.
enum : uint32_t {
    kProgressFirstVisit = 0x4,
    kProgressTipEasyWon = 0x400,
    kProgressTipHardWon = 0x800,
    kProgressTipNormalWon = 0x2000,
    kProgressTipSecondWon = 0x8000,
};

extern uint8_t gSelectTipShown;  // the daily tip was shown since start-up

// The question before Ctrl+C wipes a best score.
extern const char* const kConfirmWipeScoreText;

int32_t InitSelectMode(int32_t restoring);
int32_t RunSelectMode();
int CanSelectPrevious();
int CanSelectNext();
void UpdateDifficultyButtons();
// 1 for n above 6 and for a negative n (the toolbar's entrance and queen
// buttons), else bit n of gUnlockedMonsters.
int IsMonsterUnlocked(int32_t n);
// The player's Edit & Play dungeon file of the current edit slot, or a new one.
int32_t LoadEditDungeon();
