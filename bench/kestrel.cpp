// Kestrel interpreter speed, beside the same algorithms in Lua 5.4 (embedded
// through its C API in this program), and the game's worst case: 200 actors
// each running the statement budget of one turn.
//
// Kestrel figures count statements (items/s = statements per second), run in
// batches of 101 statements (RunStatements, as the run loops use it), one
// ExecuteStatement call per statement (PerCall), and per call without decoded
// statements (FromText, the plain text reading). The Lua benchmarks run the
// same loops; their items/s counts the Kestrel statements the same work
// takes, so the items/s figures compare directly.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "script/script_engine.h"

namespace {

CScriptEngine& Engine() {
    static CScriptEngine* e = [] {
        headless::Reset();
        return new CScriptEngine;
    }();
    return *e;
}

void Load(CScriptEngine& e, const std::string& program) {
    e.Reset();
    e.LoadText(program.data(), int32_t(program.size()));
    e.StripComments();
    e.CompactProgram();
}

// Runs the loaded text from its start, in batches as the run loops do (the
// programming mode pumps messages every 101 statements); returns the
// statements executed.
long RunToEnd(CScriptEngine& e, long limit = -1) {
    e.readPos = 0;
    e.stackDepth = 0;
    e.pointerBase = 0;
    e.stopFlag = 0;
    long n = 0;
    bool ended = false;
    while (!ended && n != limit) {
        const int32_t batch = limit < 0 ? 101 : int32_t(std::min<long>(101, limit - n));
        n += e.RunStatements(batch, &ended);
    }
    return n;
}

// The same with one ExecuteStatement call per statement.
long RunToEndPerCall(CScriptEngine& e) {
    e.readPos = 0;
    e.stackDepth = 0;
    e.pointerBase = 0;
    e.stopFlag = 0;
    long n = 0;
    while (e.readPos < uint32_t(e.textLength) && e.stopFlag == 0) {
        ++n;
        if (!e.ExecuteStatement()) break;
    }
    return n;
}

// The three programs, each with its loop count N.
constexpr int kCount = 1000000;  // counting loop: 2 statements per pass
constexpr int kCalls = 100000;   // subroutine program (its sum stays within 32 bits)
constexpr int kWalks = 20;       // pointer program: passes over 10,000 cells

std::string CountingProgram() { return "a=" + std::to_string(kCount) + "[a-1 a]"; }

// Every third call returns early with "." from inside a block.
std::string SubroutineProgram() {
    return "#1{ t=i t%3 t[.] s+i } s=0 i=" + std::to_string(kCalls) + " [#1 i-1 i]";
}

// Fills 10,000 cells through the pointer, then sums them through it.
std::string PointerProgram() {
    return "r=" + std::to_string(kWalks) +
           " [ @:b n=10000 [@=n @>1 n-1 n] @:b n=10000 s=0 [s+@ @>1 n-1 n] r-1 r]";
}

const char* kLuaCounting = R"(
local a = ...
repeat a = a - 1 until a == 0
return a
)";

const char* kLuaSubroutine = R"(
local s, i = 0, ...
local function f()
  local t = i % 3
  if t ~= 0 then return end
  s = s + i
end
repeat f() i = i - 1 until i == 0
return s
)";

const char* kLuaPointer = R"(
local r = ...
local m = {}
local s
repeat
  local p, n = 1, 10000
  repeat m[p] = n p = p + 1 n = n - 1 until n == 0
  p, n, s = 1, 10000, 0
  repeat s = s + m[p] p = p + 1 n = n - 1 until n == 0
  r = r - 1
until r == 0
return s
)";

enum Mode { kBatches, kPerCall, kFromText };

void KestrelBench(benchmark::State& state, const std::string& program, int32_t resultCell, int64_t expected,
                  Mode mode = kBatches) {
    CScriptEngine& e = Engine();
    Load(e, program);
    e.useDecoded = mode != kFromText;
    long statements = 0;
    for (auto _ : state) {
        statements += mode == kBatches ? RunToEnd(e) : RunToEndPerCall(e);
        benchmark::DoNotOptimize(e.memory[resultCell]);
    }
    e.useDecoded = 1;
    if (e.stopFlag != 0 || e.memory[resultCell] != expected) state.SkipWithError("wrong result");
    state.SetItemsProcessed(statements);
}

// Runs a Lua chunk with one argument; items are the Kestrel statements of the same work.
void LuaBench(benchmark::State& state, const char* chunk, int argument, long kestrelStatements, int64_t expected) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, chunk) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
    int64_t result = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
        lua_pushinteger(L, argument);
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
        result = lua_tointeger(L, -1);
        lua_pop(L, 1);
    }
    if (result != expected) state.SkipWithError("wrong result");
    state.SetItemsProcessed(int64_t(state.iterations()) * kestrelStatements);
    lua_close(L);
}

// Statements of one run of each Kestrel program (measured once).
long StatementsOf(const std::string& program) {
    CScriptEngine& e = Engine();
    Load(e, program);
    return RunToEnd(e);
}

int64_t SubroutineSum() {
    int64_t s = 0;
    for (int i = kCalls; i > 0; --i)
        if (i % 3 == 0) s += i;
    return s;
}

void BM_KestrelCountingLoop(benchmark::State& state) { KestrelBench(state, CountingProgram(), 0, 0); }
void BM_KestrelCountingLoopPerCall(benchmark::State& state) {
    KestrelBench(state, CountingProgram(), 0, 0, kPerCall);
}
void BM_KestrelCountingLoopFromText(benchmark::State& state) {
    KestrelBench(state, CountingProgram(), 0, 0, kFromText);
}
void BM_LuaCountingLoop(benchmark::State& state) {
    LuaBench(state, kLuaCounting, kCount, StatementsOf(CountingProgram()), 0);
}
void BM_KestrelSubroutines(benchmark::State& state) {
    KestrelBench(state, SubroutineProgram(), ScriptCell('s', 0), SubroutineSum());
}
void BM_KestrelSubroutinesPerCall(benchmark::State& state) {
    KestrelBench(state, SubroutineProgram(), ScriptCell('s', 0), SubroutineSum(), kPerCall);
}
void BM_KestrelSubroutinesFromText(benchmark::State& state) {
    KestrelBench(state, SubroutineProgram(), ScriptCell('s', 0), SubroutineSum(), kFromText);
}
void BM_LuaSubroutines(benchmark::State& state) {
    LuaBench(state, kLuaSubroutine, kCalls, StatementsOf(SubroutineProgram()), SubroutineSum());
}
void BM_KestrelPointerWalk(benchmark::State& state) {
    KestrelBench(state, PointerProgram(), ScriptCell('s', 0), 50005000);
}
void BM_KestrelPointerWalkPerCall(benchmark::State& state) {
    KestrelBench(state, PointerProgram(), ScriptCell('s', 0), 50005000, kPerCall);
}
void BM_KestrelPointerWalkFromText(benchmark::State& state) {
    KestrelBench(state, PointerProgram(), ScriptCell('s', 0), 50005000, kFromText);
}
void BM_LuaPointerWalk(benchmark::State& state) {
    LuaBench(state, kLuaPointer, kWalks, StatementsOf(PointerProgram()), 50005000);
}

// The game's turn: 200 actors, each running one program slot (at most 3,135
// bytes) from its start for the budget of 1,001 statements, all on one engine
// whose memory they share.
struct ActorSlots {
    std::vector<std::vector<uint8_t>> texts;
    std::vector<int32_t> lengths;
};

ActorSlots MakeSlots(const std::string& program, int actors) {
    CScriptEngine& e = Engine();
    Load(e, program);
    ActorSlots s;
    for (int i = 0; i < actors; ++i) {
        std::vector<uint8_t> slot(3136, 0);
        std::memcpy(slot.data(), e.text, size_t(e.textLength));
        s.texts.push_back(slot);
        s.lengths.push_back(e.textLength);
    }
    return s;
}

// With fixed, the texts are kept fixed as the game keeps its program slots.
void RunTurn(benchmark::State& state, const std::string& program, bool fixed = false) {
    constexpr int kActors = 200;
    constexpr long kBudget = 1001;
    ActorSlots slots = MakeSlots(program, kActors);
    CScriptEngine& e = Engine();
    e.Reset();
    e.SetTextsFixed(fixed);
    long statements = 0;
    for (auto _ : state) {
        for (int a = 0; a < kActors; ++a) {
            e.text = slots.texts[size_t(a)].data();
            e.textLength = slots.lengths[size_t(a)];
            e.memory[ScriptCell('z', 0)] = a;
            statements += RunToEnd(e, kBudget);
        }
    }
    e.text = e.textBuffer;
    e.SetTextsFixed(false);
    if (e.stopFlag != 0) state.SkipWithError("the program stopped");
    state.SetItemsProcessed(statements);
    state.counters["statements_per_turn"] = double(statements) / double(state.iterations());
}

// A plain AI-like loop: looks at eight neighbours, keeps the best, moves toward it.
const char* kActorProgram =
    "#1{ d=CC(x-i)*(x-i)+(y-j)*(y-j); c=d c<b c[b=d k=n] } "
    "x=z x%56 y=z y/56 b=99999 k=0 "
    "[ n=8 [ i=x i+n i-4 j=y j+n j%3 #1 n-1 n] w=CHx,y,0,0,100000,64; x+1 w]";

// Statements chosen to be the dearest: every pass evaluates an expression of
// 40 tokens and skips a block of 2,000 bytes.
std::string HeavyActorProgram() {
    std::string skipped(2000, 'q');
    return "[ e=CC(a+b*3-(c%7))*(d+1)-(a<b)+(c>=d)*2-(e==f)+(a!=1)&&(b||c)+a+b+c+d+e+f+g; "
           "f=0 f[" + skipped + "] a+1 a]";
}

// The dearest statement there is: every one a full calculator table of 256
// tokens (128 operands).
std::string WorstActorProgram() {
    std::string expression;
    for (int i = 0; i < 127; ++i) expression += i % 2 ? "a*" : "b+";
    return "x=1 [e=CC" + expression + "c; x]";
}

void BM_TurnOf200Actors(benchmark::State& state) { RunTurn(state, kActorProgram); }
void BM_TurnOf200ActorsWorst(benchmark::State& state) { RunTurn(state, WorstActorProgram()); }
void BM_TurnOf200ActorsHeavy(benchmark::State& state) { RunTurn(state, HeavyActorProgram()); }
void BM_TurnOf200ActorsFixed(benchmark::State& state) { RunTurn(state, kActorProgram, true); }
void BM_TurnOf200ActorsWorstFixed(benchmark::State& state) { RunTurn(state, WorstActorProgram(), true); }
void BM_TurnOf200ActorsHeavyFixed(benchmark::State& state) { RunTurn(state, HeavyActorProgram(), true); }

}  // namespace

BENCHMARK(BM_KestrelCountingLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelCountingLoopPerCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelCountingLoopFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaCountingLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelSubroutines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelSubroutinesPerCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelSubroutinesFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaSubroutines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelPointerWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelPointerWalkPerCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KestrelPointerWalkFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuaPointerWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200Actors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200ActorsHeavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200ActorsWorst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200ActorsFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200ActorsHeavyFixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnOf200ActorsWorstFixed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
