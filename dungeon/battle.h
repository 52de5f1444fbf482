// The battle: the third in-game mode. Its set-up, the frame (save and load
// keys, queen, drawing, one battle tick, toolbar, pause and menu), the tick
// (clock, projectiles, arrivals, every actor's step, traps), the arrivals
// from the human block, the new-invader notice and the defeat banner.
#pragma once

#include <cstdint>

#include "dungeon/saved_state.h"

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

// Bits of gEditorFlags the battle clears at its set-up.
enum : uint32_t {
    kEditorKeyboardFocus = 0x20,
    kEditorMagicNotice = 0x80,  // the negative-magic notice was shown in this battle
};

// gBattleTick, gBattleResult, gBattleRunning, gExtraQueenForms, gQueenForm
// and gArrivalIndex are play globals of the dungeon core.
extern float gQueenAim;           // the queen's aim angle
// gArrivalCountdown (32767: none left), gHumansLeft, gSeenHumans and
// gBattleSeed are fields of the save block (saved_state.h).

// 0, or -1 to quit. keepState continues a restored battle; keepMusic keeps the track.
// The set-up's first steps: engine reset, flags, the queen's aim and forms.
void PrepareBattleState();
// The story's tutorial balloons at the start of a battle: 0, or -1 to quit.
int32_t ShowBattleTutorials();
int32_t InitBattleMode(int32_t keepState, int32_t keepMusic);
// The countdown shown last, the time of the last look at the window and
// what that look found, as the program starts.
void ResetBattlePacing();
// Seeds the battle, resets the clock and arrivals, compiles the programs. Always -1.
int32_t StartBattle();
// The same with the seed given: clock, arrivals, programs and open sides.
void StartBattleWithSeed(uint32_t seed);
// The queen's part of the frame: ControlQueen and the view following her.
// 0 go on, 1 the battle ended, -1 quit.
int32_t SteerQueen();
// One frame of the battle mode: 0 go on, -1 quit.
int32_t RunBattleMode();
// 0 go on, 1 the battle ended this tick (its result screen ran), -1 quit.
int32_t BattleTick();
// While a tick runs long, between actors and between runs of statements:
// window messages are handled (every 100 ms), so that closing the window is
// answered, and Esc opens the game menu there. The input words the programs
// read stay those of the tick's frame. 0 go on, 1 the menu left the battle,
// -1 quit.
int32_t AnswerWindowDuringBattle();
void SpawnNextArrival();
void WalkSurface(Actor* actor);
void DrawBattleMode(const SurfaceView& surface);
void DrawBattleTitleBar(const SurfaceView& surface);
// The defeat banner (declared with the screens the battle rules open): 0, or -1 to quit.
int ShowBattleOver();
// The score of a won battle: a base of (difficulty + 1) x 10,000 unless the
// time ran out, 1,000 per slime child alive, the ticks left, 200 per zombie
// left in stock, 100 per Ghost, 200 per trap other than chests; 0 for a lost
// or running battle.
int32_t BattleScore();
// Sounds and state that must not outlive a battle.
void EndBattleSounds();

// The battle as its result was decided, before the result screens ran.
struct BattleOutcome {
    uint8_t result;  // 0 while the battle runs
    int32_t tick;
    int32_t score;
};
extern BattleOutcome gBattleOutcome;
// Called once when the result is decided, before its screen (tools use it).
extern void (*gBattleDecidedHook)();
// Records the outcome of the result now in gBattleResult, ends the battle's
// sounds and calls the hook; nothing when it was recorded already.
void DecideBattle();
// The victory screen of result 3 or 4, after DecideBattle: 0, or -1 to quit.
int32_t ShowBattleWon();
