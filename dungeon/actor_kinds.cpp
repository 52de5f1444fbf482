// Stat rows of the 30 actor kinds.
#include "dungeon/actors.h"

namespace {
constexpr ActorKind Row(uint16_t hp, uint8_t mp, uint16_t atk, uint8_t hit, uint16_t def, uint16_t matk,
                        uint16_t mdef, uint8_t spd, uint8_t eye, uint8_t magic, uint8_t shotSpeed,
                        uint8_t shotLife, uint16_t goals) {
    return ActorKind{hp, mp, 0, atk, hit, 0, def, matk, mdef, spd, eye, magic, shotSpeed, shotLife, 0, goals};
}
}  // namespace

// HP, MP, attack, hit, defence, magic attack, magic defence, speed, eye,
// magic kind, shot speed, shot life, happiness goals.
const ActorKind gActorKinds[kActorKindCount] = {
    Row(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    Row(100, 10, 4, 94, 1, 12, 7, 8, 8, 4, 23, 10, 0),       // 1 queen, first form
    Row(90, 0, 5, 85, 1, 0, 0, 4, 3, 0, 0, 0, 0),            // 2 zombie
    Row(10, 0, 3, 80, 1, 0, 2, 5, 4, 0, 0, 0, 0),            // 3 slime child
    Row(16, 0, 4, 80, 1, 0, 1, 8, 5, 0, 0, 0, 0),            // 4 bat
    Row(50, 7, 5, 90, 3, 5, 5, 6, 6, 1, 12, 8, 0),           // 5 evil eye
    Row(150, 0, 15, 85, 10, 0, 0, 3, 4, 0, 0, 0, 0),         // 6 golem
    Row(80, 8, 10, 95, 5, 10, 10, 7, 5, 2, 25, 8, 0),        // 7 devil
    Row(300, 6, 20, 85, 8, 20, 5, 4, 5, 3, 18, 10, 0),       // 8 dragon
    Row(100, 0, 5, 85, 1, 0, 0, 4, 5, 0, 0, 0, 0),           // 9
    Row(100, 0, 5, 85, 1, 0, 0, 4, 5, 0, 0, 0, 0),           // 10
    Row(100, 0, 5, 85, 1, 0, 0, 4, 5, 0, 0, 0, 0),           // 11
    Row(75, 4, 6, 85, 2, 0, 0, 4, 5, 0, 0, 0, 0x085),        // 12 Fighter
    Row(85, 5, 10, 90, 4, 0, 0, 3, 6, 0, 0, 0, 0x282),       // 13 Knight
    Row(80, 5, 5, 95, 1, 0, 0, 5, 7, 0, 0, 0, 0x025),        // 14 Monk
    Row(85, 6, 14, 99, 2, 0, 0, 5, 7, 0, 0, 0, 0x0A4),       // 15 Great Monk
    Row(70, 4, 5, 96, 1, 0, 0, 6, 8, 0, 0, 0, 0x061),        // 16 Rogue
    Row(85, 7, 8, 99, 2, 0, 0, 7, 9, 0, 0, 0, 0x043),        // 17 Ninja
    Row(90, 7, 9, 92, 2, 5, 0, 5, 7, 2, 9, 10, 0x281),       // 18 Fire Ninja
    Row(65, 7, 3, 80, 1, 0, 0, 4, 6, 0, 0, 0, 0x034),        // 19 Priest
    Row(60, 8, 3, 85, 1, 10, 0, 4, 8, 1, 15, 10, 0x188),     // 20 Wizard
    Row(60, 7, 2, 88, 1, 6, 0, 6, 7, 1, 12, 10, 0x00B),      // 21 Witch
    Row(90, 7, 15, 95, 5, 0, 0, 5, 8, 0, 0, 0, 0x212),       // 22 Valkyrie
    Row(100, 5, 20, 99, 2, 0, 0, 5, 7, 0, 0, 0, 0x2A0),      // 23 Sword Master
    Row(120, 6, 16, 94, 3, 8, 0, 4, 8, 1, 11, 10, 0x601),    // 24 Brave Hero
    Row(140, 7, 18, 96, 5, 0, 0, 5, 9, 0, 0, 0, 0x501),      // 25 Spirial Knight
    Row(100, 5, 5, 85, 1, 0, 0, 4, 8, 0, 0, 0, 0x001),       // 26
    Row(100, 5, 5, 85, 1, 0, 0, 4, 8, 0, 0, 0, 0x001),       // 27
    Row(320, 0, 22, 95, 6, 0, 0, 4, 8, 4, 20, 10, 0),        // 28 queen, second form
    Row(80, 10, 2, 90, 1, 16, 10, 9, 8, 4, 20, 10, 0),       // 29 queen, third form
};
