// The battle mode: set-up, the frame, the tick, arrivals, the walk on the
// surface, the new-invader notice, drawing and the defeat banner.
#include "dungeon/battle.h"
#include "dungeon/results.h"

#include <cstdio>

#include "dungeon/actors.h"
#include "dungeon/combat.h"
#include "dungeon/dungeon_core.h"
#include "dungeon/game_script.h"
#include "dungeon/geometry.h"
#include "dungeon/grid.h"
#include "dungeon/human_block.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/play_globals.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/play_hooks.h"
#include "dungeon/screens.h"
#include "dungeon/projectiles.h"
#include "dungeon/queen.h"
#include "dungeon/traps.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/base/system.h"
#include "engine/base/random.h"
#include "engine/base/touch.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/graphics_core.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "script/calculator.h"
#include "engine/base/options.h"
#include "engine/play_state.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/game_message.h"
#include "ui/menu_grid.h"
#include "ui/panels.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

float gQueenAim = 0.0f;

namespace {

// -1 matches no number, so the first one drawn in a battle plays its sound.
int32_t gLastCountdownShown = -1;

// Long ticks: the window is answered between actors once a tick has run this
// long without a look at it.
constexpr uint32_t kPumpIntervalMs = 100;
uint32_t gLastPumpMs = 0;
bool gEscReleased = false;  // Esc was up at some look during this tick
bool gBattleLeft = false;   // the game menu opened in a tick left the battle

// Null past either end lets callers treat a full wave list like one closed by a row of kind 0.
const WaveEntry* ArrivalRow(int32_t index) {
    return index >= 0 && index < kWaveRows ? &gHumanBlock.rows[index] : nullptr;
}

// The wait belongs to the row about to arrive and is counted from the arrival before it. The
// product is stored in 16 bits, so it must fit there.
void SetCountdownForRow(int32_t index) {
    const WaveEntry* row = ArrivalRow(index);
    gArrivalCountdown = !row || row->kind == 0 ? int16_t(kNoArrivalLeft) : int16_t(row->wait * kArrivalWaitUnit);
}

// Stops the battle in the middle of a tick to present an invader class once it is below the
// entrance rows. Returns -1 when a wait was ended by the program closing, else 0.
int32_t NewInvaderNotice(const Actor& a) {
    if (!(a.y > 47.0f) || !IsStoryPlay() || !IsHumanKind(a.kind) || a.kind > kKindLastClass) return 0;
    // One bit per class from kind 12 up: kind 24 uses bit 12. It is set before the notice is
    // drawn, so a second invader of that class passes silently.
    const uint32_t bit = 1u << (a.kind - kKindFirstHuman);
    if (gSeenHumans & bit) return 0;
    gSeenHumans |= bit;
    PlaySe(25, 0);
    DrawModeScreen(gScreenView, 3, 0);
    RecolorRectClipped(gScreenView, ViewClip(gScreenView), 0, 0, 960, 540, gFadeTables[4]);
    DrawWaitingBanner(gScreenView, 200, nullptr);
    char text[512];
    std::snprintf(text, sizeof text, gMsgNewHumanFormat, ActorKindName(a.kind));
    DrawTextShadowed(gScreenView, 200, 200, text, 0, 0, 0);
    DrawCharacterIcon(gScreenView, 145, 185, a.kind, 4, 1);
    gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), 143, 238, a.kind + 61);
    DrawClassTooltip(gScreenView, 200, 225, a.kind);
    if (ShowFrame(1) == -1 || WaitMs(500) == -1) return -1;
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    gScreenCopy.CopyFrom(gScreenView);
    if (WaitForKeyRelease(0xC006) == -1 || WaitForClick(0) == -1) return -1;
    PlaySe(3, 0);
    return 0;
}


void DrawSurfaceWalkers(const SurfaceView& surface) {
    for (int32_t i = 2; i < gActorEnd; ++i) {
        const Actor& a = ActorAt(i);
        if (!a.index || !(a.flags & kActorOnSurface)) continue;
        int32_t sx, sy;
        WorldToScreen(a.x, a.y, &sx, &sy);
        // The Valkyrie is drawn with 0 in place of her index and raised by a changing offset,
        // while cell 32 beneath her stays at ground height.
        const bool valkyrie = a.kind == kKindValkyrie;
        const int32_t sprite = ActorSpriteIndex(a.kind, a.direction, valkyrie ? 0 : a.index, ActorStatus(a));
        const int32_t lift = valkyrie ? gBlinkCounters.c12 + 1 : 0;
        if (a.direction == 2) {
            gMainSheet.DrawCellRecolor(surface, ViewClip(surface), sx, sy + 1, 32, gFadeTables[4]);
            gChrSheet.DrawCell(surface, ViewClip(surface), sx, sy - lift, sprite);
        } else if (a.direction == 4) {
            gMainSheet.DrawCellRecolor(surface, gFieldClip, sx, sy + 1, 32, gFadeTables[4]);
            gChrSheet.DrawCell(surface, gFieldClip, sx, sy - lift, sprite);
        } else {
            const ClipRect clip = {0, 17, 960, 270};
            gMainSheet.DrawCellRecolor(surface, clip, sx, sy + 1, 32, gFadeTables[4]);
            // Going up, the sprite fades over its recoloured copy between y = 16 and y = 8: at y =
            // 12 alpha is 0.5, and at 8, where WalkSurface turns the actor round, it is 0.
            float alpha = (a.y - 8.0f) * 0.125f;
            alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
            gChrSheet.DrawCellRecolor(surface, clip, sx, sy - lift, sprite, gFadeTables[0]);
            gChrSheet.DrawCellAlpha(surface, clip, sx, sy - lift, sprite, alpha);
        }
    }
}

void DrawCountdown(const SurfaceView& surface) {
    const int32_t r = gHumanBlock.timeLimit - gBattleTick;
    if (r >= 201) return;
    // Each number lasts 20 ticks: with 199 left, s is 9 and 10 is drawn at 19/19 = 1.0, falling to
    // 0.0 at 180 left.
    const int32_t s = r / 20;
    int32_t qx, qy;
    WorldToScreen(Queen().x, Queen().y, &qx, &qy);
    DrawNumber(surface, qx - 4, qy - 70, s + 1, 13, 1, 0, 1, float(r - 20 * s) / 19.0f);
    // The picture can be drawn several times for one number, so the sound is tied to the number
    // changing.
    if (s != gLastCountdownShown) {
        gLastCountdownShown = s;
        PlayNamedSe(17);
    }
}

}  // namespace

// Keeps the window responsive inside a long tick. Returns 0 to go on, -1 to end the program and 1
// when the menu opened here led to another mode, in which case the rest of the tick must be
// dropped.
int32_t AnswerWindowDuringBattle() {
    if (!gMainWindow.HasWindow()) return 0;
    const uint32_t now = GetTimeMs();
    // Unsigned subtraction gives the right interval even when the millisecond clock wraps.
    if (now - gLastPumpMs < kPumpIntervalMs) return 0;
    gLastPumpMs = now;
    if (PumpMessages() == -1) return -1;
    if (!(gMainWindow.sysKeys & kKeyEsc)) {
        gEscReleased = true;
        return 0;
    }
    if (!gEscReleased) return 0;  // held since before the tick: the frame answers it
    // Cleared so that one press opens the menu once: Esc must be seen up again before the next.
    gEscReleased = false;
    // The menu uses the same input state. It is saved and put back so that the rest of this tick
    // and frame sees the input it began with.
    const uint16_t keys = gHeldKeys, dirs = gHeldDirs, repeatKeys = gRepeatKeys, repeatDirs = gRepeatDirs;
    const int32_t mx = gMouseX, my = gMouseY;
    const uint8_t mouseMoved = gMouseMoved;
    const uint8_t mode = gGameMode;
    if (RunGameMenu() == -1) return -1;
    ResetInput();
    gHeldKeys = keys;
    gHeldDirs = dirs;
    gRepeatKeys = repeatKeys;
    gRepeatDirs = repeatDirs;
    gMouseX = mx;
    gMouseY = my;
    gMouseMoved = mouseMoved;
    // Time spent in the menu must not count towards the next interval.
    gLastPumpMs = GetTimeMs();
    if (gGameMode == mode) return 0;
    // BattleTick tests this flag after RunActorTurn as well as using the return value here.
    gBattleLeft = true;
    return 1;
}

void PrepareBattleState() {
    ResetGameEngine();
    gCursorX = -1;
    gClickWaitPhase = 0;
    gBattleRunning = 1;
    gMoneyFlash = 0;
    gEditorFlags = (gEditorFlags | kEditorBattle) & ~uint32_t(kEditorKeyboardFocus | kEditorMagicNotice);
    gQueenAim = Queen().heading;
    gQueenForm = 0;
    gExtraQueenForms = 0;
    gLastCountdownShown = -1;
    if (!(gPlayKind & kPlayDaily)) {
        // Extra queen forms need unlock bit 1 plus an edited, downloaded or late dungeon (index 20
        // and up). Story dungeon 19 at difficulty 2 grants them without that bit. Unlock bit 2
        // then decides between two forms and one; daily play keeps 0.
        const bool unlocked = (gSpecialUnlocks & 1) &&
                              ((gPlayKind & (kPlayEditAndPlay | kPlayDownloaded)) || gDungeonIndex >= 20);
        const bool lastStory = IsStoryPlay() && gDungeonIndex == 19 && gDifficulty == 2;
        if (unlocked || lastStory) gExtraQueenForms = (gSpecialUnlocks & 2) ? 2 : 1;
    }
}

// With keepState the tick, seed, arrivals and result stay as they are and only the surroundings
// are set up again. Returns -1 when a step was cut short by the program ending.
int32_t InitBattleMode(int32_t keepState, int32_t keepMusic) {
    EndBattleSounds();
    PrepareBattleState();
    if (SetupToolbarButtons(3) == -1) return -1;
    if (!keepState) StartBattle();
    if (!keepMusic) {
        const int32_t track = keepState ? 0 : ModeBgmTrack(3);
        // Music already playing the right track at the current volume is left alone, so it does
        // not start over.
        if (!(gBgmIndex == track && gBgmLoaded && gBgmPlayVolume == gBgmVolume) && PlayBgm(track) == -1) return -1;
    }
    ResetInput();
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    DrawModeScreen(copy, 3, 1);
    PlaySe(11, 0);
    if (Dissolve3x3(gScreenView, copy, 50) == -1) return -1;
    gScreenFlags &= ~1u;
    if (IsStoryPlay() && ShowBattleTutorials() == -1) return -1;
    gScreenFlags &= ~1u;
    UpdateInput();
    ClearTapEffects();
    return 0;
}

// Puts every per-battle counter back to its start. The generator is seeded before the scripts are
// compiled, and clearing the outcome lets DecideBattle act again for the new battle.
void StartBattleWithSeed(uint32_t seed) {
    gBattleSeed = seed;
    SeedRandom(seed);
    // The battle's numbers all follow from its seed: a program's first "CR"
    // must not seed the generator again from the clock.
    gCalcRandomSeeded = 1;
    gBattleTick = 0;
    gArrivalIndex = 0;
    gBattleResult = kResultRunning;
    gBattleOutcome = {};
    // Row 0's wait is counted down even if the row is empty; SpawnNextArrival then finds that no
    // one is coming.
    gArrivalCountdown = int16_t(gHumanBlock.rows[0].wait * kArrivalWaitUnit);
    gLastPumpMs = GetTimeMs();
    CompileAllScripts();
    UpdateOpenSides();
}

int32_t StartBattle() {
    StartBattleWithSeed(RandomWide());
    return -1;
}

// The view follows the queen only after a plain 0. With -1 or 1 the frame is being abandoned, so
// the view is left where it is.
int32_t SteerQueen() {
    const int32_t r = ControlQueen();
    if (r != 0) return r;
    CenterViewOnY(Queen().y);
    return 0;
}

// One frame: steer the queen, draw, advance one tick, then handle the toolbar, keys and joystick.
// The picture therefore shows the state before this frame's tick. Returns -1 to end the program.
int32_t RunBattleMode() {
    const int32_t keys = HandleSaveLoadKeys();
    if (keys == -1) return -1;
    if (keys != 0) return int32_t(gEditorFlags & 1);

    enum { kNone, kMenu, kPause } pending = kNone;
    bool steered = false;
    // Holding Ctrl freezes the battle for as long as it is down and scrolls the field instead,
    // just as a pause does.
    if (!(gHeldKeys & kKeyCtrl) && gBattleRunning) {
        if (gMainWindow.fkeys == 1) return CallRunHelpMenu(0) == -1 ? -1 : 0;
        const int32_t r = SteerQueen();
        if (r == -1) return -1;
        if (r == 1) return 0;
        steered = true;
    } else {
        if (!gBattleRunning && (gHeldKeys & (kKeySpace | kKeyEnter | kKeyEsc | kKeyLeft | kKeyRight)))
            pending = kPause;
        ScrollFieldView(1);
    }
    DrawModeScreen(gScreenView, 3, 0);
    // The tick runs only in frames where the queen was steered, so she and the other actors
    // advance together.
    if (steered) {
        const int32_t r = BattleTick();
        if (r == -1) return -1;
        // The battle is over or was left, so the toolbar code below must not act on the new mode.
        if (r == 1) return 0;
    }
    gHoveredButton = UpdateButtonSet(gScreenView, 0);
    UiButton* toolbar = GetButtonSet(0);
    if (gHeldKeys & kKeyTab) {
        ResetInput();
        pending = kPause;
    } else if (gHeldKeys & kKeyEsc) {
        pending = kMenu;
    }
    if (gMainWindow.joyPresent) {
        if (gMainWindow.joyWord & 0x200) {
            ClearButtonFocus(toolbar);
            pending = kPause;
        } else if (gMainWindow.joyWord & 0x100) {
            ClearButtonFocus(toolbar);
            return RunGameMenu() == -1 ? -1 : 0;
        }
    }
    // A clicked button comes before a key or the joystick's pause bit. Action 0 is the game menu
    // and 1 is pause.
    int32_t action = gButtonPress == kButtonClicked && gButtonFocus >= 0 ? gButtonFocus : -1;
    if (action < 0) {
        if (pending == kMenu) action = 0;
        else if (pending == kPause) action = 1;
    }
    if (action < 0) {
        if ((gHeldKeys & kKeyRight) && gHoveredButton == 1) {
            // A right press over the pause button counts as Shift. The field is already drawn, so
            // the matching cell, 17, is drawn over it here.
            gHeldKeys |= kKeyShift;
            gMainSheet.DrawCell(gScreenView, ViewClip(gScreenView), 486, 16, 17);
        }
        return 0;
    }
    ClearButtonFocus(toolbar);
    if (action == 0) return RunGameMenu() == -1 ? -1 : 0;
    if (action != 1) return 0;
    gBattleRunning = gBattleRunning ? 0 : 1;
    if (gBattleRunning) {
        PlaySe(0, 0);
        PlaySe(10, 0);
        CenterViewOnY(Queen().y);
        toolbar[0].state = kButtonNormal;
    } else {
        PlayNamedSe(62);
        toolbar[0].state = kButtonDisabled;
    }
    // Redrawn after the button state changes, so the picture shown during the wait is already the
    // new one. Waiting for release and resetting input keeps the same press from toggling the
    // pause back in the next frame.
    DrawModeScreen(gScreenView, 3, 1);
    if (ShowFrame(1) == -1 || WaitForKeyRelease(0xC01E) == -1) return -1;
    ResetInput();
    return 0;
}

// Order within a tick: time limit, projectiles, arrival, actors by rising index, traps. Returns 0
// to go on, 1 when the battle ended or was left, and -1 to end the program.
int32_t BattleTick() {
    // An Esc already down when the tick starts belongs to RunBattleMode, so only a press made
    // after a release counts during the tick.
    gEscReleased = !(gMainWindow.sysKeys & kKeyEsc);
    gBattleLeft = false;
    ++gBattleTick;
    // The limit is tested before anything moves: with a limit of 1200, 1199 ticks play out and the
    // 1200th only declares the win.
    if (gHumanBlock.timeLimit <= gBattleTick) {
        gBattleResult = kResultTimeUp;
        return ShowBattleWon() == -1 ? -1 : 1;
    }
    UpdateProjectiles();
    if (gArrivalCountdown > 0)
        --gArrivalCountdown;
    else
        SpawnNextArrival();
    // Starts at 2 because the queen is moved by SteerQueen. The end is read afresh on each pass,
    // so actors added or removed during the loop are taken into account.
    for (int32_t i = 2; i < gActorEnd; ++i) {
        Actor& a = ActorAt(i);
        if (a.index == 0) continue;
        if (a.flags & kActorOnSurface) {
            WalkSurface(&a);
        } else if (StepInFromEntrance(a) == 0) {
            // An actor being knocked back loses its turn until the distance is used up.
            if (a.knockDistance != 0) {
                KnockBackStep(a);
            } else {
                if (RunActorTurn(&a) == -1) return -1;
                // A turn can decide the battle or open the menu, and the remaining actors must
                // then not move.
                if (gBattleResult != kResultRunning || gBattleLeft) return 1;
            }
        } else if (NewInvaderNotice(a) == -1) {
            return -1;
        }
        const int32_t answered = AnswerWindowDuringBattle();
        if (answered != 0) return answered;
    }
    const int32_t r = UpdateTraps();
    if (r == -1) return -1;
    return r == 1 ? 1 : 0;
}

void SpawnNextArrival() {
    const WaveEntry* row = ArrivalRow(gArrivalIndex);
    if (!row || row->kind == 0) {
        // Reached at the end of the wave list.
        gArrivalCountdown = kNoArrivalLeft;
        return;
    }
    // The record is made first so that side, item and potions can be set before SpawnActor counts
    // it and puts it on the surface.
    const int32_t index = CreateActor(row->kind, 0, row->scriptSlot, row->level);
    if (index == 0) return;  // the table is full: the row arrives on a later tick
    Actor& a = ActorAt(index);
    // InitActorRecord leaves the side bit clear, which means the queen's side, so an invader must
    // be marked here.
    a.flags |= kActorHuman;
    EquipItem(a, row->item);
    a.potions = row->potions;
    SpawnActor(0, -1, row->kind, index);
    gHumansLeft = int16_t(gHumansLeft - 1);
    // Advanced before the countdown is set, so the wait used is that of the next row.
    gArrivalIndex = uint16_t(gArrivalIndex + 1);
    SetCountdownForRow(gArrivalIndex);
}

// Moves an arrival one pixel per tick: right along the surface, up at the chosen entrance until y
// is below 9, then down into the top row of the grid.
void WalkSurface(Actor* actor) {
    Actor& a = *actor;
    // Surface x is 24 pixels ahead of grid x, so s / 16 is the column.
    const int32_t s = int32_t(a.x) - 24;
    if (a.direction == 0) {
        if (a.y >= 9.0f)
            a.y -= 1.0f;
        else
            a.direction = 4;
        return;
    }
    if (a.direction == 4) {
        if (a.y > 28.0f) {
            const int32_t col = s / 16;
            if (IsOutOfGrid(col, 0)) return;
            DungeonCell& c = CellAt(col, 0);
            // With two occupants in the cell the actor stays where it is and tries again on each
            // tick.
            if (c.occupantCount < 2) {
                a.y = 0.0f;
                a.flags &= uint16_t(~kActorOnSurface);
                // Lands on the column's centre: the turn was made at s = 16 * col + 4, so column 2
                // gives 36 + 4 = 40.
                a.x = float(s + 4);
                EnterCell(a, c);
            }
        } else {
            a.y += 1.0f;
        }
        return;
    }
    // Looks once per column, at the fourth pixel. The s >= 0 test matters because division rounds
    // towards zero and would put positions left of the grid in column 0.
    if (s >= 0 && s % 16 == 4 && !IsOutOfGrid(s / 16, 0) && IsEntranceCell(CellAt(s / 16, 0))) {
        const int32_t n = CountEntrancesFrom(s / 16 + 1);
        // Gives each entrance a nearly equal share: with three, the first is taken at 33 percent,
        // the second at 50 percent of the rest, and the last always, so no one walks past it.
        if (n == 0 || RandomBelow(100) < 100 / (n + 1)) {
            a.direction = 0;
            return;
        }
    }
    a.x += 1.0f;
}

// Drawn from back to front. The pause marks come last so that they lie over everything else.
void DrawBattleMode(const SurfaceView& surface) {
    gTitleImages[0].CopyTo(surface);
    DrawHud(surface);
    if (gBattleRunning && !(gHeldKeys & kKeyCtrl))
        gMainSheet.DrawCell(surface, ViewClip(surface), 486, 16, (gHeldKeys & kKeyShift) ? 17 : 16);
    DrawField(surface);
    DrawSurfaceWalkers(surface);
    gMenuGrid.DrawCursor(surface, gBlinkCounters.alpha);
    DrawProjectiles(surface);
    DrawCountdown(surface);
    if (!gBattleRunning) {
        gMainSheet.DrawCellSoft(surface, ViewClip(surface), 462 + gBlinkCounters.c16, 16, 20);
        DrawCaptionBox(surface, -90, -230, "  Pause...  ", 0, 0x7FC2);
    }
}

void DrawBattleTitleBar(const SurfaceView& surface) { DrawTitleBar(surface); }

// The defeat sequence. The result is fixed first, so the waits and transitions that follow cannot
// change it.
int ShowBattleOver() {
    DecideBattle();
    if (StopBgm() == -1) return -1;
    if ((gOptions.flags & kOptionMusicOn) && !(gPlayKind & kPlayEditAndPlay)) PlayNamedSe(9);
    SurfaceView copy;
    gScreenCopy.GetView(copy);
    gScreenCopy.CopyFrom(gScreenView);
    // The copy holds the picture each transition ends on: first the tinted field, then the same
    // with the banner added.
    BlendRectClipped(copy, ViewClip(copy), 0, 0, copy.pitch, copy.height, 248, 40, 16, 0.4f);
    PlayNamedSe(0);
    if (Dissolve3x3(gScreenView, copy, 50) == -1) return -1;
    V12Cell banner = {};
    // Height 0 for a cell that is not found still gives a valid position; a banner 100 high starts
    // at y = 220.
    const int32_t h = gMainSheet.GetCell(3, &banner) ? banner.height : 0;
    gMainSheet.DrawCellSoft(copy, ViewClip(copy), 0, (540 - h) / 2, 3);
    PlaySe(11, 0);
    if (BlindsTransition(gScreenView, copy, 0, 0, 0.25f, 50) == -1) return -1;
    if (WaitForClick(0) == -1) return -1;
    ClearProjectiles();
    return AdvanceMode() == -1 ? -1 : 0;
}

void EndBattleSounds() { StopProgramLoopedSounds(); }

BattleOutcome gBattleOutcome = {};
// Called once per decided battle; null when nobody listens.
void (*gBattleDecidedHook)() = nullptr;

// Can be called repeatedly: it acts only while a result exists and no outcome is recorded, so the
// score and tick of the first call stand. The outcome is stored before the hook runs, so the hook
// can read it.
void DecideBattle() {
    if (gBattleOutcome.result != kResultRunning || gBattleResult == kResultRunning) return;
    gBattleOutcome = {gBattleResult, gBattleTick, BattleScore()};
    EndBattleSounds();
    if (gBattleDecidedHook) gBattleDecidedHook();
}

int32_t ShowBattleWon() {
    DecideBattle();
    return ShowVictoryResult() == -1 ? -1 : 0;
}

// Only the two victories score; defeat or a battle still running gives 0. The flag tells
// ComputeScoreTerms whether the win came from time running out.
int32_t BattleScore() {
    if (gBattleResult != kResultLastInvaderDied && gBattleResult != kResultTimeUp) return 0;
    return ComputeScoreTerms(gBattleResult == kResultTimeUp).total;
}

// Clears only the window timing and the countdown memory; tick, seed and result are untouched.
void ResetBattlePacing() {
    gLastCountdownShown = -1;
    gLastPumpMs = 0;
    gEscReleased = false;
    gBattleLeft = false;
}
