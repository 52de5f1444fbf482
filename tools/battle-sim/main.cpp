// battle-sim FILE.DG --seed N [--input FILE] [--ticks MAX] [--hash-every K]
//
// Runs the battle of a dungeon file on the headless backend, without pacing,
// and prints "tick=T hash=H" every K ticks and last "result=R tick=T
// score=S". The same file, seed and input print the same lines on every run.
// See kHelp for the input format.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/battle.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/load_check.h"
#include "dungeon/play_globals.h"
#include "dungeon/projectiles.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "dungeon/dg_container.h"
#include "shell/save_block.h"

namespace {

// Plays one battle from a dungeon file, a seed and a list of timed orders, and prints hashes by
// which two runs can be compared. The command line and the orders are read first, then the engine
// is set up, the dungeon is checked and placed, and the battle starts from the seed. On each pass
// main applies the orders that are due to a Held, SetInput writes that into the engine's input
// globals, and SteerQueen and BattleTick act on them. The battle itself lives in the engine's
// globals, which BattleHash reads. The present hook answers screens that wait, so no pass depends
// on a user.
const char kHelp[] =
    "usage: battle-sim FILE.DG --seed N [--input FILE] [--ticks MAX] [--hash-every K]\n"
    "\n"
    "Runs the battle of a dungeon file headless and without pacing, as a dungeon\n"
    "of Dungeon Edit & Play with a new game's queen. Every screen that waits is\n"
    "answered at once with its default. Prints \"tick=T hash=H\" after every K-th\n"
    "tick (default 100; 0 for none), H a hash of the grid, the actors, the\n"
    "projectiles, the program memory and the battle's values; then\n"
    "\"result=R tick=T score=S\": R 0 still running after MAX ticks (default\n"
    "100000), 1 the queen died, 2 the treasure was taken, 3 the invaders were\n"
    "beaten, 4 the time ran out; S the score of a won battle, else 0.\n"
    "Exit 0, or 1 with a reason when the file or the input is refused.\n"
    "\n"
    "Input: the queen's orders, one per line \"TICK ORDER [ARGUMENTS]\". An order\n"
    "holds from battle tick TICK (the first tick is 1) until another changes it;\n"
    "orders of one tick apply in their order. Blank lines and text after '#'\n"
    "are ignored.\n"
    "  walk DIR      hold the direction keys: up, down, left, right, up-left,\n"
    "                up-right, down-left, down-right, or none\n"
    "  point X Y     the pointer over cell (X, Y) of the map\n"
    "  left on|off   hold the left mouse button: she walks toward the pointer\n"
    "                (with key A held: she plans a walk to the pointer's cell)\n"
    "  right on|off  hold the right mouse button: she aims at the pointer and\n"
    "                casts\n"
    "  space on|off  hold Space: she casts along her aim\n"
    "  key K on|off  hold key K: X casts, Z summons a zombie, A see left, C keeps\n"
    "                her from hitting neighbours on her own\n"
    "Example:\n"
    "  1 walk down\n"
    "  40 walk none\n"
    "  40 point 10 12\n"
    "  40 right on    # shoot at cell (10, 12)\n"
    "  60 right off\n";

// The return value is the exit code, so callers write "return Refuse(...)". The reason goes to
// stderr and leaves stdout to the result lines.
int Refuse(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "battle-sim: %s: %s\n", what.c_str(), reason.c_str());
    return 1;
}

enum class OrderKind { Walk, Point, Left, Right, Space, Key };

// The kind decides how a and b are read. "40 point 10 12" becomes tick 40, a = 10, b = 12, and "5
// key A on" becomes a = 2, the place of A in kKeys, and b = 1.
struct Order {
    int32_t tick;
    OrderKind kind;
    int32_t a;  // direction bits, x, on/off or the key
    int32_t b;  // y, or on/off of a key
};

// What the player holds, as the orders left it.
struct Held {
    uint16_t dirs = 0;
    // -1 means that no point order has come yet, and SetInput then leaves the mouse position
    // alone.
    int32_t pointX = -1, pointY = -1;
    bool left = false, right = false, space = false;
    bool keys[4] = {false, false, false, false};  // X, Z, A, C
};

// The order must match Held::keys, since one index serves both. The letters also serve as key
// codes, because the virtual-key code of a letter is its capital in ASCII, so an input file must
// write them as capitals.
constexpr char kKeys[4] = {'X', 'Z', 'A', 'C'};

// Names must match exactly. A diagonal sets two bits, so "up-left" gives kDir8 | kDir4, and "none"
// gives 0, which releases all directions. An unknown name leaves *bits as it was.
bool ParseDirection(const std::string& s, int32_t* bits) {
    static const struct {
        const char* name;
        uint16_t bits;
    } dirs[] = {{"none", 0},           {"up", kDir8},           {"down", kDir2},           {"left", kDir4},
                {"right", kDir6},      {"up-left", kDir8 | kDir4}, {"up-right", kDir8 | kDir6},
                {"down-left", kDir2 | kDir4}, {"down-right", kDir2 | kDir6}};
    for (const auto& d : dirs)
        if (s == d.name) {
            *bits = d.bits;
            return true;
        }
    return false;
}

bool ParseSwitch(const std::string& s, int32_t* on) {
    if (s == "on") *on = 1;
    else if (s == "off") *on = 0;
    else return false;
    return true;
}

bool ParseNumber(const std::string& s, int32_t* v) {
    // Nine characters give at most 999999999, which fits in int32_t, so the cast below cannot
    // overflow.
    if (s.empty() || s.size() > 9) return false;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" is refused here, as is a word
    // without digits. A negative number passes, and ReadOrders checks the range.
    if (*end) return false;
    *v = int32_t(n);
    return true;
}

// Reads the orders; false with a reason ("line N: ...") for a line it cannot read.
bool ReadOrders(const char* path, std::vector<Order>* orders, std::string* reason) {
    std::ifstream in(path);
    if (!in) {
        *reason = "cannot read the file";
        return false;
    }
    std::string line;
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the file.
    int32_t number = 0, lastTick = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        // The comment is cut off before the line is split, so its words do not count as arguments.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        Order o{};
        // Sets the reason and returns false, so that a refusal is a single return statement.
        auto bad = [&](const char* what) {
            *reason = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (w.size() < 3 || !ParseNumber(w[0], &o.tick) || o.tick < 1) return bad("expected TICK ORDER ARGUMENTS");
        // Equal ticks are allowed and keep their order in the file. The main loop relies on rising
        // ticks: it walks the list once with one index and stops at the first order not yet due.
        if (o.tick < lastTick) return bad("ticks must not go back");
        lastTick = o.tick;
        const std::string& order = w[1];
        bool ok = false;
        // The word count is part of each test, so an order with a word too many matches no branch
        // and ok stays false.
        if (order == "walk" && w.size() == 3) {
            o.kind = OrderKind::Walk;
            ok = ParseDirection(w[2], &o.a);
        } else if (order == "point" && w.size() == 4) {
            o.kind = OrderKind::Point;
            ok = ParseNumber(w[2], &o.a) && ParseNumber(w[3], &o.b) && o.a >= 0 && o.a < kGridWidth && o.b >= 0 &&
                 o.b < kGridHeight;
        } else if ((order == "left" || order == "right" || order == "space") && w.size() == 3) {
            o.kind = order == "left" ? OrderKind::Left : order == "right" ? OrderKind::Right : OrderKind::Space;
            ok = ParseSwitch(w[2], &o.a);
        } else if (order == "key" && w.size() == 4) {
            o.kind = OrderKind::Key;
            // -1 stands for a key that is not in kKeys, so a wrong letter is refused and Apply
            // never indexes Held::keys with it.
            o.a = -1;
            for (int k = 0; k < 4; ++k)
                if (w[2].size() == 1 && w[2][0] == kKeys[k]) o.a = k;
            ok = o.a >= 0 && ParseSwitch(w[3], &o.b);
        }
        if (!ok) return bad("unknown order or arguments");
        orders->push_back(o);
    }
    return true;
}

// Changes only the field its order names, so everything else stays held until a later order
// changes it.
void Apply(const Order& o, Held* h) {
    switch (o.kind) {
    case OrderKind::Walk: h->dirs = uint16_t(o.a); break;
    case OrderKind::Point:
        h->pointX = o.a;
        h->pointY = o.b;
        break;
    case OrderKind::Left: h->left = o.a != 0; break;
    case OrderKind::Right: h->right = o.a != 0; break;
    case OrderKind::Space: h->space = o.a != 0; break;
    case OrderKind::Key: h->keys[o.a] = o.b != 0; break;
    }
}

// The input words of one frame, as the input update would leave them.
void SetInput(const Held& h) {
    // The word is built anew for each frame, so a button released by an order is gone from the
    // next frame on.
    gHeldKeys = uint16_t((h.left ? kKeyLeft : 0) | (h.right ? kKeyRight : 0) | (h.space ? kKeySpace : 0));
    gHeldDirs = h.dirs;
    // The orders describe only what is held, so no key repeat is passed on.
    gRepeatKeys = gRepeatDirs = 0;
    if (h.pointX >= 0) {
        // Aims at the middle of a 16 pixel cell, moved by the scroll and by the field's place at
        // (32, 60). With no scroll, cell (10, 12) gives (200, 260). It is worked out anew each
        // frame, so the pointer stays over its cell while the map scrolls.
        gMouseX = 16 * h.pointX + 8 - gScrollX + 32;
        gMouseY = 16 * h.pointY + 8 - gScrollY + 60;
    }
    // Keys that are not held are written as well, which is how "key X off" takes effect.
    for (int k = 0; k < 4; ++k) headless::SetAsyncKey(kKeys[k], h.keys[k]);
}

// FNV-1a, 64 bits.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // The state carries over from call to call, so the order in which values are fed matters, but
    // not how their bytes are split between calls.
    void Bytes(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        // Hashes the bytes as they lie in memory, so a type with padding should be fed field by
        // field.
        Bytes(&v, sizeof v);
    }
};

uint64_t BattleHash() {
    Hasher h;
    h.Bytes(&gDungeonGrid, sizeof gDungeonGrid);
    h.Bytes(gActorTable, sizeof *gActorTable);
    h.Value(gProjectileCount);
    // The count is hashed before the rows, and the loop also stops at the capacity, so a count
    // beyond it cannot lead past the array.
    for (int32_t i = 0; i < gProjectileCount && i < kProjectileCapacity; ++i) {
        const Projectile& p = gProjectiles[i];
        // Field by field: the rows' padding holds nothing of the battle.
        for (int32_t v : {int32_t(p.owner), int32_t(p.sprite), int32_t(p.x), int32_t(p.y), int32_t(p.startX),
                          int32_t(p.startY), int32_t(p.endX), int32_t(p.endY), int32_t(p.life), int32_t(p.age),
                          int32_t(p.speed), int32_t(p.flags)})
            h.Value(v);
    }
    h.Bytes(gGameEngine.memory, sizeof gGameEngine.memory);
    // Widening to int32_t feeds four bytes for each value, whatever the size of its variable.
    for (int32_t v : {gBattleTick, int32_t(gBattleResult), int32_t(gArrivalIndex), int32_t(gArrivalCountdown),
                      int32_t(gHumansLeft), int32_t(gGhost), int32_t(gZombieStock), int32_t(gQueenForm),
                      int32_t(gExtraQueenForms), gMoneyFlash, gActorEnd, gMonsterCount, gHumanCount})
        h.Value(v);
    h.Value(gQueenAim);
    // With the random state in the hash, two runs that look alike but have left the generator in
    // different states are told apart.
    h.Value(RandomState());
    return h.h;
}

// The headless window and frame buffer: screens that draw and wait work as in the game.
void OpenWindow() {
    // If CreateMainWindow fails, only what is lacking is made here: a frame buffer if there are no
    // pixels yet, and a window if there is none.
    if (CreateMainWindow() != 0) {
        CWindMain& w = gMainWindow;
        if (!w.frame.pixels && w.frame.Create(960, 540) >= 0) {
            w.frame.Clear();
            w.frame.GetView(gScreenView);
            gScreenView.stride = 0;
        }
        static WindowClass cls;
        if (!w.HasWindow() && w.CreateMain(cls, "Morvane2", 0, 0, 960, 540, 0) == 0) gMainWnd = 1;
    }
    PumpMessages();
}

// Every screen that waits for a click or a key gets one every few frames.
void AnswerEveryScreen() {
    headless::OnPresent([](int presented) {
        // Over four presents the keys go down at the first and up at the third, so a waiting
        // screen gets a press and a release on different frames. Enter and the left button go
        // together, which serves screens that take either.
        if (presented % 4 == 1) {
            headless::KeyDown(0x0D);
            headless::LeftDown(0, 0);
        } else if (presented % 4 == 3) {
            headless::KeyUp(0x0D);
            headless::LeftUp(0, 0);
        }
    });
}

// Reads, checks and places the dungeon. Empty on success, else the reason.
std::string LoadDungeon(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot read the file";
    // One byte more than the limit, so a file that is too large arrives with a size above
    // kDgMaxFileSize and is not quietly cut to one that fits.
    std::vector<uint8_t> file(size_t(kDgMaxFileSize) + 1);
    in.read(reinterpret_cast<char*>(file.data()), std::streamsize(file.size()));
    // A file shorter than the buffer sets the end and fail bits, which is normal here. Only the
    // bad bit means a read error.
    if (in.bad()) return "cannot read the file";
    file.resize(size_t(in.gcount()));
    CMemBuffer image;
    const DgStatus s = DecodeDgContainer(file.data(), uint32_t(file.size()), &image);
    if (s != DgStatus::Ok) return DgStatusText(s);
    std::string first;
    LoadCheck check;
    // The check reports refusals through this callback, and user points to the string that is to
    // hold the reason.
    check.note = KeepFirstRefusal;
    check.user = &first;
    // A view of the decoded bytes and not a copy, so the buffer must live until the image has been
    // applied.
    const DungeonImage& img = *reinterpret_cast<const DungeonImage*>(image.data);
    CheckDungeonImage(img, &check);
    // A refused image returns before the reset below, so the dungeon globals are cleared only for
    // one that passed.
    if (check.refusals) return "refused by the load check: " + first;
    ResetDungeonData();
    ClearActors();
    // A missing tile sheet (no data set beside the program) draws nothing here.
    if (ApplyDungeonImage(img) == 0) return "refused by the load check";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    const char* inputPath = nullptr;
    // A seed of -1 means none was given, which number() can never produce. 64 bits are needed
    // because a seed may go up to 4294967295.
    int64_t seed = -1, maxTicks = 100000, every = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i past it. A missing, negative or too
        // large number, or one with other characters behind it, is refused.
        auto number = [&](int64_t* out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            const long long v = std::strtoll(argv[++i], &end, 10);
            if (*end || v < 0 || v > 0xFFFFFFFFll) return false;
            *out = v;
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--seed") {
            if (!number(&seed)) return Refuse("--seed", "expected a number 0..4294967295");
        } else if (arg == "--ticks") {
            if (!number(&maxTicks)) return Refuse("--ticks", "expected a number");
        } else if (arg == "--hash-every") {
            if (!number(&every)) return Refuse("--hash-every", "expected a number");
        } else if (arg == "--input" && i + 1 < argc) {
            // With nothing after it, "--input" fails this test, and since it starts with a dash it
            // is not taken as the path either, so the usage is printed.
            inputPath = argv[++i];
        } else if (!path && arg[0] != '-') {
            path = argv[i];
        } else {
            std::fputs(kHelp, stderr);
            return 1;
        }
    }
    if (!path || seed < 0) {
        std::fputs(kHelp, stderr);
        return 1;
    }
    std::vector<Order> orders;
    std::string reason;
    // The orders are read before the engine is set up, so a faulty input file ends the run early.
    if (inputPath && !ReadOrders(inputPath, &orders, &reason)) return Refuse(inputPath, reason);

    headless::Reset();
    InstallGameHooks();
    CreateGlobalObjects();
    OpenWindow();
    // Must be in place before the battle starts, since a screen that waits for a click would get
    // none without it.
    AnswerEveryScreen();
    ResetSaveData();
    BuildTrigTables();
    gPlayKind = kPlayEditAndPlay;
    reason = LoadDungeon(path);
    if (!reason.empty()) return Refuse(path, reason);

    PrepareBattleState();
    StartBattleWithSeed(uint32_t(seed));
    gMainWindow.state |= CWindMain::kStateActive;
    // The state as the result was decided, before the result screens run.
    static uint64_t decidedHash = 0;
    // Taken at the moment of decision, because the result screens run before BattleTick returns
    // and may change the state. decidedHash is static, so the lambda can write to it without a
    // capture.
    gBattleDecidedHook = [] { decidedHash = BattleHash(); };

    Held held;
    size_t next = 0;
    while (gBattleTick < maxTicks && gBattleOutcome.result == kResultRunning) {
        // The number of the tick about to run, so an order for tick 40 is applied before that tick
        // is played.
        const int32_t tick = gBattleTick + 1;
        while (next < orders.size() && orders[next].tick <= tick) Apply(orders[next++], &held);
        SetInput(held);
        int32_t r = SteerQueen();
        // A result other than 0 from SteerQueen skips the tick, and one from either call ends the
        // loop. The result line is printed all the same.
        if (r == 0) {
            r = BattleTick();
            const bool decided = gBattleOutcome.result != kResultRunning;
            // The test for every > 0 also keeps the remainder from dividing by zero. With every =
            // 100, tick 250 prints nothing and tick 300 prints a line. If the battle was decided
            // in this pass, the line appears only when the outcome bears this tick, and shows the
            // hash kept by the hook.
            if (every > 0 && tick % every == 0 && (!decided || gBattleOutcome.tick == tick))
                std::printf("tick=%d hash=%016" PRIx64 "\n", tick, decided ? decidedHash : BattleHash());
        }
        if (r != 0) break;
    }
    gBattleDecidedHook = nullptr;
    const bool decided = gBattleOutcome.result != kResultRunning;
    // A decided battle reports the tick of its outcome. One stopped by --ticks reports the last
    // tick played, with result 0.
    std::printf("result=%d tick=%d score=%d\n", int(gBattleOutcome.result), decided ? gBattleOutcome.tick : gBattleTick,
                gBattleOutcome.score);
    headless::OnPresent(nullptr);
    return 0;
}
