// The 29 achievements: their flags in the save block (achievement n is bit
// 0x80 >> (n % 8) of byte n / 8), the notice shown when one is unlocked, the
// checks after a victory and the list screen.
#pragma once

#include <cstdint>

class CTableView;

constexpr int32_t kAchievementCount = 29;

bool IsAchievementUnlocked(int32_t n);
int32_t CountAchievements();
// 0 already unlocked (nothing shown), 1 unlocked now, -1 quit.
int32_t UnlockAchievement(int32_t n);
// The unlocks a won battle earns, in their order; 0, or -1 to quit.
int32_t CheckVictoryAchievements();
// The list screen of the game menu; 0, or -1 to quit.
int32_t RunAchievementsScreen();
// Row callback of the list: 1 closes it.
int32_t DrawAchievementRow(CTableView* table, int32_t row, int32_t event);
