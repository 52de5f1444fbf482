// Build tools 0..15: the trap parameters and Ghost costs.
#include "dungeon/traps.h"

namespace {
constexpr BuildItem Row(uint8_t active, uint8_t recharge, int32_t power, uint8_t cost) {
    return BuildItem{active, recharge, {0, 0}, power, cost, {0, 0, 0}};
}
}  // namespace

// Active ticks, recharge ticks, power, cost.
const BuildItem gBuildItems[kBuildItemCount] = {
    Row(0, 0, 0, 0),      // 0 none
    Row(0, 0, 0, 20),     // 1 dig
    Row(0, 0, 0, 30),     // 2 wall
    Row(0, 30, 10, 4),    // 3 wall arrow
    Row(18, 35, 20, 6),   // 4 wall spear
    Row(12, 30, 2, 5),    // 5 push wall
    Row(12, 28, 15, 7),   // 6 spike push
    Row(0, 100, 10, 9),   // 7 flamethrower
    Row(60, 60, 0, 8),    // 8 magnet
    Row(80, 50, 5, 4),    // 9 man-trap
    Row(12, 50, 1, 4),    // 10 spring floor
    Row(12, 30, 18, 5),   // 11 floor spear
    Row(0, 70, 1, 3),     // 12 MP drain
    Row(0, 80, 30, 9),    // 13 land mine
    Row(40, 0, 0, 3),     // 14 treasure chest
    Row(0, 95, 0, 8),     // 15 freezing stone
};
