// The game's script engine: one Kestrel engine with 140 program slots that
// runs every invader's and monster's MQ program once per battle tick. Slots
// 0..127 hold the human block's programs, 128 + k the built-in program of
// monster kind k (2..11). Memory and labels are shared by every actor of a
// battle; a program that fails or overruns its statement budget is switched
// off for the rest of the battle.
#pragma once

#include <cstdint>

#include "script/script_engine.h"

struct Actor;

enum : int32_t {
    kProgramSlots = 140,
    kProgramSlotBytes = 3136,
    kBuiltinSlotBase = 128,
    kStatementBudget = 1000,  // statements an actor's turn may complete
    kKindFirstClass = 12,
    kKindLastDefaultClass = 25,
};

// Turn flags.
enum : uint8_t {
    kTurnEnded = 0x1,  // an R command ended the turn
    kTurnBusy = 0x2,   // the actor is busy: R commands only end the turn
};

struct ProgramSlot {
    char text[kProgramSlotBytes];  // the preprocessed program and its NUL
    int32_t length;                // preprocessed length; 0 = empty or switched off
};

class CGameScriptEngine : public CScriptEngine {
public:
    CGameScriptEngine();
    ~CGameScriptEngine();

    Actor* currentActor = nullptr;  // the actor the MQ commands act for
    uint32_t slotIndex = 0;
    // Statements completed in the current turn, up to its current batch of
    // statements ("DC" adds those the batch completed).
    int32_t statementCounter = 0;
    uint8_t turnFlags = 0;
    ProgramSlot slots[kProgramSlots];
    // The slot whose text a slot runs from: the first slot with the same
    // compiled program (programs never change once compiled), so that the
    // actors of one class share the statements the engine decoded for them.
    uint8_t runsFrom[kProgramSlots];
};

extern CGameScriptEngine gGameEngine;

// Empty slots, the MQ host commands, caption "MQ Language", "Kestrel.txt".
void ConstructGameEngine();
// Memory, stack and labels cleared (battle set-up).
void ResetGameEngine();
// Copies and preprocesses the human block's programs and the built-in ones.
void CompileAllScripts();
void SelectProgramSlot(uint32_t n);
// The built-in program of a monster kind; any other kind gets program slot 0
// (an invader without a program slot of its own runs the one prepared there).
void SelectBuiltinProgram(int32_t kind);
// The program slot an actor runs, always within 0..139.
uint32_t ActorProgramSlot(const Actor& actor);
// 0, or -1 when the program must quit.
int32_t RunProgram();
int32_t RunActorTurn(Actor* actor);
// The human block's program text n (0..127).
char* ScriptSourceSlot(int32_t n);
// The default program of an actor kind with its NUL (monsters 0..11, classes
// 12..25; other kinds get an empty text). The destination holds 3,136 bytes.
void CopyDefaultScript(int32_t kind, char* destination);
// Every arrival row in use gets the default program of its class.
void ResetAllHumanScripts();

// The MQ host commands (sensing A and M; actions R; output D, G and S).
int32_t HostQuery(CScriptEngine* engine, const char* argument);
int32_t HostMap(CScriptEngine* engine, const char* argument);
int32_t HostAction(CScriptEngine* engine, const char* argument);
int32_t HostDebugBox(CScriptEngine* engine, const char* argument);
int32_t HostGameGraphics(CScriptEngine* engine, const char* argument);
int32_t HostGameSound(CScriptEngine* engine, const char* argument);

// Sound slots that programs started looped ("SL"); stopped when a battle ends.
void StopProgramLoopedSounds();
// Forgets which sounds the programs looped (the start value).
void ResetProgramLoopedSounds();
