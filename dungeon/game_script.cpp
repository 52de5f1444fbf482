// The game's script engine: program slots, their compilation at the start of
// a battle, and an actor's turn under the statement budget.
#include "dungeon/game_script.h"

#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/combat.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/play_globals.h"
#include "dungeon/battle_hooks.h"

CGameScriptEngine gGameEngine;

namespace {

constexpr const char* kGameCaption = "MQ Language";
// Statements of a turn's first run, which holds the whole turn of nearly every
// program, and of each run after it: a turn that needs more looks at the
// window between runs (a costly statement takes some milliseconds).
constexpr int32_t kFirstStatementBatch = 128;
constexpr int32_t kStatementBatch = 32;

void InstallGameHosts(CGameScriptEngine& e) {
    e.SetHost('A', HostQuery);
    e.SetHost('D', HostDebugBox);
    e.SetHost('G', HostGameGraphics);
    e.SetHost('M', HostMap);
    e.SetHost('R', HostAction);
    e.SetHost('S', HostGameSound);
    e.caption = kGameCaption;
    gScriptFileName = "Kestrel.txt";
}

// Preprocesses the text now in slot n in place and records its length.
void CompileSlot(uint32_t n) {
    CGameScriptEngine& e = gGameEngine;
    ProgramSlot& slot = e.slots[n];
    slot.text[kProgramSlotBytes - 1] = 0;
    slot.length = int32_t(std::strlen(slot.text));
    e.runsFrom[n] = uint8_t(n);
    SelectProgramSlot(n);
    e.StripComments();
    e.CompactProgram();
    slot.length = e.textLength;
    e.readPos = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const ProgramSlot& other = e.slots[i];
        if (e.runsFrom[i] == i && other.length == slot.length &&
            std::memcmp(other.text, slot.text, size_t(slot.length)) == 0) {
            e.runsFrom[n] = uint8_t(i);
            break;
        }
    }
}

}  // namespace

CGameScriptEngine::CGameScriptEngine() {
    std::memset(slots, 0, sizeof slots);
    for (int32_t i = 0; i < kProgramSlots; ++i) runsFrom[i] = uint8_t(i);
    InstallGameHosts(*this);
}

CGameScriptEngine::~CGameScriptEngine() { Reset(); }

void ConstructGameEngine() {
    CGameScriptEngine& e = gGameEngine;
    e.text = e.textBuffer;
    e.Reset();
    e.SetTextsFixed(false);
    std::memset(e.slots, 0, sizeof e.slots);
    for (int32_t i = 0; i < kProgramSlots; ++i) e.runsFrom[i] = uint8_t(i);
    e.currentActor = nullptr;
    e.slotIndex = 0;
    e.statementCounter = 0;
    e.turnFlags = 0;
    InstallGameHosts(e);
}

void ResetGameEngine() {
    CGameScriptEngine& e = gGameEngine;
    // Reset clears the start of the text the engine points at; point it at
    // its own buffer first so that no program slot is touched.
    e.text = e.textBuffer;
    e.Reset();
    e.SetTextsFixed(false);
    e.currentActor = nullptr;
    e.turnFlags = 0;
    e.statementCounter = 0;
}

char* ScriptSourceSlot(int32_t n) { return gHumanBlock.scripts[n].text; }

void CompileAllScripts() {
    CGameScriptEngine& e = gGameEngine;
    for (uint32_t i = 0; i < uint32_t(kWaveRows); ++i) {
        const char* source = ScriptSourceSlot(int32_t(i));
        const size_t n = strnlen(source, kProgramSlotBytes - 1);
        std::memcpy(e.slots[i].text, source, n);
        e.slots[i].text[n] = 0;
        CompileSlot(i);
    }
    for (int32_t k = 2; k <= 11; ++k) {
        CopyDefaultScript(k, e.slots[kBuiltinSlotBase + k].text);
        CompileSlot(uint32_t(kBuiltinSlotBase + k));
    }
    // Compiled programs never change (a slot switched off only loses its
    // length), so what the engine finds about them is kept from turn to turn.
    e.SetTextsFixed(true);
}

void SelectProgramSlot(uint32_t n) {
    CGameScriptEngine& e = gGameEngine;
    if (n >= uint32_t(kProgramSlots)) n = 0;
    e.turnFlags &= uint8_t(~kTurnEnded);
    e.slotIndex = n;
    e.stopFlag = kScriptRunning;
    e.stackDepth = 0;
    e.pointerBase = 0;
    e.readPos = 0;
    e.text = reinterpret_cast<uint8_t*>(e.slots[e.runsFrom[n]].text);
    e.textLength = e.slots[n].length;
}

void SelectBuiltinProgram(int32_t kind) {
    SelectProgramSlot(kind >= 0 && kind <= 11 ? uint32_t(kBuiltinSlotBase + kind) : 0);
}

uint32_t ActorProgramSlot(const Actor& actor) {
    if (actor.scriptSlot != 0) return actor.scriptSlot < kProgramSlots ? actor.scriptSlot : 0;
    return actor.kind <= 11 ? uint32_t(kBuiltinSlotBase + actor.kind) : 0;
}

int32_t RunProgram() {
    CGameScriptEngine& e = gGameEngine;
    gScriptCaption = e.caption;
    e.statementCounter = 0;
    while (e.textLength > 0 && e.readPos < uint32_t(e.textLength) && e.stopFlag == kScriptRunning) {
        // A batch runs at most up to the statement after the last one the
        // budget allows, and a long turn looks at the window between batches.
        int32_t limit = kStatementBudget + 1 - e.statementCounter;
        const int32_t batch = e.statementCounter == 0 ? kFirstStatementBatch : kStatementBatch;
        if (limit > batch) limit = batch;
        bool ended = false;
        const int32_t n = e.RunStatements(limit, &ended);
        if (e.turnFlags & kTurnEnded) {
            // The R command that ended the turn does not count.
            e.statementCounter += n > 0 ? n - 1 : 0;
            break;
        }
        if (ended) {
            // The last statement gave 0, the program stopped or its text ended.
            e.statementCounter += n > 0 && e.readPos < uint32_t(e.textLength) ? n - 1 : n;
            break;
        }
        e.statementCounter += n;
        if (e.statementCounter > kStatementBudget) {
            ScriptPrint("Kestrel Code over error");
            e.stopFlag = kScriptStopped;
            break;
        }
        const int32_t answered = AnswerWindowDuringBattle();
        if (answered == -1) return -1;
        if (answered == 1) return 0;  // the battle was left: the turn ends here
    }
    if (e.stopFlag == kScriptQuit) return -1;
    if (e.stopFlag != kScriptRunning) e.slots[e.slotIndex].length = 0;
    return 0;
}

int32_t RunActorTurn(Actor* actor) {
    CGameScriptEngine& e = gGameEngine;
    e.turnFlags &= uint8_t(~kTurnBusy);
    if (UpdateActorState(*actor) != 0) {
        if (gBattleResult == kResultLastInvaderDied || gBattleResult == kResultTimeUp) {
            if (actor->hp == 0) {
                GrantKillReward(*actor);
                gMoneyFlash = 0;
            }
            return ShowBattleWon() == -1 ? -1 : 0;
        }
        if (actor->hp == 0) {
            if (actor->kind == kKindFireNinja && actor->flash == 1) {
                AreaBlast(0, 15, actor->x, actor->y, 280, 100, 36);
                ClearTrapsAround(int32_t(actor->x) / 16, int32_t(actor->y) / 16);
            }
            return 0;
        }
        e.turnFlags |= kTurnBusy;
    }
    e.currentActor = actor;
    SelectProgramSlot(ActorProgramSlot(*actor));
    return RunProgram() == -1 ? -1 : 0;
}
