// The battle: the third in-game mode. Its set-up, the frame (save and load
// keys, queen, drawing, one battle tick, toolbar, pause and menu), the tick
// (clock, projectiles, arrivals, every actor's step, traps), the arrivals
// from the human block, the new-invader notice and the defeat banner.
#pragma once

#include <cstdint>

struct Actor;
struct SurfaceView;

// BattleResult
enum : uint8_t {
    kResultRunning = 0,
    kResultQueenDied = 1,       // in her last form
    kResultTreasureTaken = 2,   // all chests taken
    kResultLastInvaderDied = 3, // and no row left to arrive
    kResultTimeUp = 4,
};

enum : int16_t { kNoArrivalLeft = 32767 };
enum : int32_t { kArrivalWaitUnit = 22 };

extern int32_t gBattleTick;       // ticks since the battle started
extern uint8_t gBattleResult;
extern uint8_t gBattleRunning;    // 1 running, 0 paused
extern uint8_t gExtraQueenForms;  // further forms the queen may take, 0..2
extern float gQueenAim;           // the queen's aim angle

// 0, or -1 to quit. keepState continues a restored battle; keepMusic keeps the track.
int32_t InitBattleMode(int32_t keepState, int32_t keepMusic);
// Seeds the battle, resets the clock and arrivals, compiles the programs. Always -1.
int32_t StartBattle();
// One frame of the battle mode: 0 go on, -1 quit.
int32_t RunBattleMode();
// 0 go on, 1 the battle ended this tick (its result screen ran), -1 quit.
int32_t BattleTick();
void SpawnNextArrival();
void WalkSurface(Actor* actor);
void DrawBattleMode(const SurfaceView& surface);
void DrawBattleTitleBar(const SurfaceView& surface);
// The defeat banner: 0, or -1 to quit.
int32_t ShowBattleOver();
// Sounds and state that must not outlive a battle.
void EndBattleSounds();
