// The per-human dialog: one arrival row edited on a working copy, with its
// item chosen from the item list, its program in the program editor and the
// stats panel of its class.
#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/battle_hooks.h"
#include "dungeon/human_block.h"
#include "dungeon/human_settings.h"
#include "dungeon/item_select.h"
#include "dungeon/items.h"
#include "dungeon/messages.h"
#include "dungeon/play_hooks.h"
#include "engine/base/input_state.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "engine/base/touch.h"
#include "engine/base/ui_state.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/transitions.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/settings_widgets.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

namespace {

// Edits one arrival row in a modal dialog. RunHumanDialog copies the row to gCopy, keeps the
// darkened screen in gDialogBackdrop and runs HumanDialogFrame until it returns non-zero. Keys and
// mouse change gCopy, after which RedrawDialog must rebuild gDialogPicture, the image each frame
// starts from. Only OK writes gCopy to its row; the other ways of closing call RestoreHumanItems.
// The program text is not part of the copy: it is edited in place in its script slot, so Cancel
// keeps changes to it.
enum : int32_t {
    kDialogButtons = 11,
    // These are the indexes of gDialogButtons, and their order matters: range tests treat
    // everything up to kProgram as able to take the keyboard focus, and everything from
    // kLevelSlider on as a slider.
    kOk = 0, kCancel, kClass, kLevel, kWait, kItem, kPotions, kProgram, kLevelSlider, kWaitSlider, kPotionSlider,
    kProgramLines = 6,  // program lines the AI button shows below its label
};

constexpr UiButton DialogButton(int32_t x, int32_t y, int32_t w, int32_t h) {
    return UiButton{x, y, w, h, DrawSetButton, kButtonNormal, 0};
}

UiButton gDialogButtons[kDialogButtons] = {
    DialogButton(414, 454, 152, 42), DialogButton(600, 470, 100, 32), DialogButton(354, 46, 272, 40),
    DialogButton(303, 100, 160, 32), DialogButton(303, 140, 160, 32), DialogButton(303, 200, 350, 32),
    DialogButton(303, 240, 160, 32), DialogButton(303, 300, 350, 128), DialogButton(512, 106, 90, 18),
    DialogButton(512, 146, 90, 18),  DialogButton(512, 246, 90, 18),
};

WaveEntry gCopy = {};
int32_t gRow = -1;
// For each item, the number of the row holding it plus one, or 0 for none; filled when the dialog
// opens.
uint8_t gItemIndex[kItemCount] = {};
CVH gDialogPicture;
CVH gDialogBackdrop;  // the darkened screen behind the dialog, kept while it is open
CMenuGrid gDialogGrid;
int32_t gClosedBy = 0;  // 1 OK, 2 any other way out

int32_t Language() { return int32_t((gOptions.flags >> 14) & 7); }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The next unlocked class from kind in steps of d, wrapping over 12..25.
int32_t StepUnlockedClass(int32_t kind, int32_t d) {
    int32_t k = kind;
    // For a kind in 12..25, fourteen steps try each class once and end at kind itself, so the loop
    // ends even with nothing unlocked. Stepping up from 25 gives 26, which wraps to 12.
    for (int32_t n = 0; n < 14; ++n) {
        k += d;
        if (k > kKindLastClass) k = kKindFirstHuman;
        if (k < kKindFirstHuman) k = kKindLastClass;
        if (IsClassUnlocked(k)) return k;
    }
    return kind;
}

// Shift-JIS lead bytes. The range 0xA1 to 0xDF is left out because half-width katakana there take
// a single byte.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The backdrop goes in first and wipes the old dialog. The screen itself is not touched; the next
// frame copies the picture there.
void RedrawDialog() {
    SurfaceView v;
    gDialogPicture.GetView(v);
    gDialogBackdrop.BlitToView(v);
    DrawHumanDialog(v);
}

// 1 closes, 0 goes on.
int32_t Close(int32_t how) {
    gClosedBy = how;
    return 1;
}

// Turns the pointer's x into a value at 3 pixels a step: for the level slider at x = 512, a
// pointer at 560 gives 48 / 3 = 16. The left end gives 0, which lo raises to 1 for level and wait.
int32_t SliderValue(const UiButton& b, int32_t lo, int32_t hi) { return Clamp((gMouseX - b.x) / 3, lo, hi); }

int32_t HumanDialogFrame(int32_t) {
    UpdateInput();
    UpdateBlinkCounters();
    ++gFrameCounter;
    gDialogPicture.CopyTo(gScreenView);
    if (gHeldKeys & kKeyEsc) {
        PlaySe(5, 0);
        return Close(2);
    }
    // The arrows act only while neither Space nor Enter is held: Navigate moves the focus first,
    // then left or right changes the value of the focused button.
    if (!(gHeldKeys & (kKeySpace | kKeyEnter))) {
        gDialogGrid.Navigate();
        const UiButton* f = gDialogGrid.GetCurrent();
        const int32_t focused = f ? int32_t(f - gDialogButtons) : -1;
        const int32_t d = (gRepeatDirs & kDir4) ? -1 : (gRepeatDirs & kDir6) ? 1 : 0;
        if (d != 0 && (focused == kLevel || focused == kWait || focused == kPotions)) {
            if (focused == kLevel) gCopy.level = uint8_t(Clamp(gCopy.level + d, 1, 30));
            if (focused == kWait) gCopy.wait = uint8_t(Clamp(gCopy.wait + d, 1, 30));
            if (focused == kPotions) gCopy.potions = uint8_t(Clamp(gCopy.potions + d, 0, 30));
            RedrawDialog();
            ResetInput();
        }
    } else if (gDialogGrid.cursor < 0) {
        // With no focus yet, the first Space or Enter only places it and presses nothing.
        gDialogGrid.StartFocus();
        ResetInput();
    } else if (const UiButton* f = gDialogGrid.GetCurrent()) {
        // Passed as index + 1, since 0 means that no button was pressed by key.
        const int32_t r = HumanDialogControl(int32_t(f - gDialogButtons) + 1);
        if (r != 0) return r;
    }
    gDialogGrid.DrawCursor(gScreenView, -1.0f);
    const int32_t r = HumanDialogControl(0);
    if (r != 0) return r;
    const UiButton* f = gDialogGrid.GetCurrent();
    if (f == &gDialogButtons[kClass]) DrawClassTooltip(gScreenView, 274, 86, gCopy.kind);
    return 0;
}

}  // namespace

void SetHumanDialogItem(int32_t item) { gCopy.item = uint8_t(item); }
int32_t GetHumanDialogItem() { return gCopy.item; }
int32_t HumanDialogRow() { return gRow; }
int32_t HumanDialogKind() { return gCopy.kind; }
const WaveEntry& HumanDialogCopy() { return gCopy; }

void IndexHumanItems() { BuildHumanItemIndex(gItemIndex); }

// Gives each indexed item back to the row that held it at indexing time. Item 0 is skipped, being
// the default equipment. An index of 3 for item 5 sets the item of row 2 to 5.
void RestoreHumanItems() {
    for (int32_t i = 1; i < kItemCount; ++i)
        if (gItemIndex[i] != 0) gHumanBlock.rows[gItemIndex[i] - 1].item = uint8_t(i);
}

// Builds the program button's text by passing the shortened program to format as its only
// argument. The shortened text lives in a static buffer, so calls must not overlap.
void FormatProgramLabel(char* out, int32_t capacity, const char* format, const char* program) {
    if (capacity <= 0) return;
    // The part of the program the button shows: its first lines, within the
    // buffer, never ending inside a two-byte character. The font takes every
    // byte below 0x21 but the space as the first of two, so CR LF would draw
    // as one glyph with no line break and a TAB would swallow what follows:
    // a line ends at its LF alone and other control bytes show as spaces.
    static char shown[kScriptSlotBytes];
    // Reserves the whole format and the final NUL, so that snprintf need not cut the text inside a
    // two-byte character. A capacity of 2048 and a 10-byte format leave 2037 bytes; a negative
    // room gives an empty program.
    const int32_t room = capacity - int32_t(std::strlen(format)) - 1;
    const int32_t limit = room < kScriptSlotBytes - 1 ? room : kScriptSlotBytes - 1;
    int32_t n = 0, m = 0, lines = 0;
    while (program[n] != 0 && m < limit) {
        const uint8_t c = uint8_t(program[n]);
        if (c == '\r') {
            ++n;
            continue;
        }
        // The sixth LF stops the copy before it is stored, so six lines appear without a trailing
        // break.
        if (c == '\n' && ++lines >= kProgramLines) break;
        if (IsLeadByte(c)) {
            // Both bytes of a character go in or neither does. A lead byte right before the NUL
            // also ends the copy, as the scan would otherwise step past the end.
            if (program[n + 1] == 0 || m + 2 > limit) break;
            shown[m++] = program[n++];
            shown[m++] = program[n++];
        } else {
            shown[m++] = c < 0x20 && c != '\n' ? ' ' : char(c);
            ++n;
        }
    }
    shown[m < 0 ? 0 : m] = 0;
    std::snprintf(out, size_t(capacity), format, shown);
}

HumanStats ComputeHumanStats(int32_t kind, int32_t level, int32_t item) {
    // A record of the class at the level on the stack: the actor table stays as it is.
    Actor a;
    InitActorRecord(a, kind >= 0 && kind < kActorKindCount ? kind : 0, 0, 0, Clamp(level, 1, 30));
    const ItemDef& d = ItemRow(item);
    const ActorKind& k = gActorKinds[a.kind];
    HumanStats s = {};
    s.hp = a.maxHp;
    s.mp = a.mp;
    s.attack = a.attack;
    s.itemAttack = d.attack;
    s.hit = a.hit;
    s.defence = a.defence;
    s.itemDefence = d.defence;
    s.magicAttack = a.magicAttack;
    s.itemMagic = d.magicLevel * 10;
    // A class without a magic attack of its own gets a fixed 100 when its item has a magic level.
    // Otherwise the range is the way a shot travels in its life: speed 4 and life 30 make 120.
    s.magicRange = (d.magicLevel != 0 && a.magicAttack == 0) ? 100 : k.shotSpeed * k.shotLife;
    s.magicDefence = a.magicDefence;
    s.itemMagicDefence = d.magicDefence;
    s.speed = a.maxSpeed;
    s.eye = a.eye;
    return s;
}

void DrawHumanStats(const SurfaceView& s, int32_t kind, int32_t level, int32_t item) {
    const HumanStats h = ComputeHumanStats(kind, level, item);
    char text[256];
    std::snprintf(text, sizeof text,
                  "HP = %d\nMP = %d\nAtk = %d + %d\nHit = %d\nDef = %d + %d\nM-Atk = %d + %d\nM-Len = %d\n"
                  "M-Def = %d + %d\nSpeed = %d\nEye = %d",
                  h.hp, h.mp, h.attack, h.itemAttack, h.hit, h.defence, h.itemDefence, h.magicAttack, h.itemMagic,
                  h.magicRange, h.magicDefence, h.itemMagicDefence, h.speed, h.eye);
    FillRect(s, 70, 80, 180, 228, 0x1CE7);
    DrawRectOutline(s, 70, 80, 180, 228, 0x09EA);
    DrawTextInColor(s, 82, 90, text, -1, 0, 21, 0, 0);
}

// Draws nothing for a kind outside the human classes or one without a description. The box takes
// the width of its widest text plus 24.
void DrawClassTooltip(const SurfaceView& s, int32_t x, int32_t y, int32_t kind) {
    if (kind < kKindFirstHuman || kind > kKindLastClass) return;
    const char* description = gMsgClassDescriptions[kind - kKindFirstHuman];
    if (description == nullptr || description[0] == 0) return;
    char goals[512];
    std::snprintf(goals, sizeof goals, "%s", gMsgGoalCaption);
    const uint16_t bits = gActorKinds[kind].goals;
    int32_t named = 0;
    // Names at most the three lowest goals set: bits 1, 4, 6 and 9 give the names of 1, 4 and 6.
    for (int32_t b = 0; b < 11 && named < 3; ++b) {
        if (!(bits & (1u << b))) continue;
        const size_t used = std::strlen(goals);
        std::snprintf(goals + used, sizeof goals - used, "%s%s", named ? " , " : "", gMsgHumanGoals[b]);
        ++named;
    }
    int32_t descLines = 0;
    const int32_t w1 = gFonts[0].MeasureTextBlock(description, &descLines);
    const int32_t w2 = gFonts[0].MeasureTextLine(goals);
    const int32_t w3 = gFonts[0].MeasureTextLine(gMsgHappinessNote);
    int32_t w = w1 > w2 ? w1 : w2;
    if (w3 > w) w = w3;
    // The goal line and the note add two lines. A description of 2 lines makes 4, so the box is 84
    // high and the goals start at y + 42.
    const int32_t lines = (descLines < 1 ? 1 : descLines) + 2;
    FillRect(s, x, y, w + 24, 16 * lines + 20, 0x0866);
    DrawRectOutline(s, x, y, w + 24, 16 * lines + 20, 0x5FC2);
    const int32_t after = y + 10 + 16 * (lines - 2);
    DrawTextInColor(s, x + 12, y + 10, description, -1, 0, 16, 0, 0);
    DrawTextInColor(s, x + 12, after, goals, -1, 0, 16, 0, 0);
    DrawTextInColor(s, x + 12, after + 16, gMsgHappinessNote, -1, 0, 16, 0, 0);
}

void DrawHumanDialog(const SurfaceView& s) {
    const ClipRect& clip = ViewClip(s);
    FillRect(s, 255, 7, 450, 514, 0x1CE7);
    DrawRectOutline(s, 256, 8, 448, 512, 0x09EA);
    DrawRectOutline(s, 257, 9, 446, 510, 0x09EA);
    DrawSpriteText(s, clip, 480, 20, "- Human Settings -", 4, 1, 0);
    char text[2048];
    DrawSettingsButton(s, gDialogButtons[kOk], "- $0OK$- -", 1, 0);
    DrawSettingsButton(s, gDialogButtons[kCancel], "Cancel", 1, 0);
    DrawSettingsButton(s, gDialogButtons[kClass], ActorKindName(gCopy.kind), 1, 0);
    DrawCharacterIcon(s, gDialogButtons[kClass].x + 8, gDialogButtons[kClass].y + 4, gCopy.kind, 4, 1);
    std::snprintf(text, sizeof text, "Level %d", int(gCopy.level));
    DrawSettingsButton(s, gDialogButtons[kLevel], text, 0, 0);
    std::snprintf(text, sizeof text, gMsgWaitTimeFormat, int(gCopy.wait));
    DrawSettingsButton(s, gDialogButtons[kWait], text, 0, 0);
    std::snprintf(text, sizeof text, gMsgEquipmentFormat, ItemName(gCopy.item, Language(), 0, 1));
    DrawSettingsButton(s, gDialogButtons[kItem], text, 0, 0);
    std::snprintf(text, sizeof text, gMsgHealItemsFormat, int(gCopy.potions));
    DrawSettingsButton(s, gDialogButtons[kPotions], text, 0, 0);
    const int32_t slot = gCopy.scriptSlot;
    FormatProgramLabel(text, int32_t(sizeof text), gMsgAiFormat,
                       slot > 0 && slot < kWaveRows ? gHumanBlock.scripts[slot].text : "");
    DrawSettingsButton(s, gDialogButtons[kProgram], text, 0, 1);
    const UiButton& l = gDialogButtons[kLevelSlider];
    // Three pixels per step, the inverse of SliderValue: level 10 is passed as 30.
    DrawSlider(s, RectXYWH{l.x, l.y, l.w, l.h}, gCopy.level * 3, "min", "MAX");
    const UiButton& w = gDialogButtons[kWaitSlider];
    DrawSlider(s, RectXYWH{w.x, w.y, w.w, w.h}, gCopy.wait * 3, "min", "MAX");
    const UiButton& p = gDialogButtons[kPotionSlider];
    DrawSlider(s, RectXYWH{p.x, p.y, p.w, p.h}, gCopy.potions * 3, "min", "MAX");
    DrawHumanStats(s, gCopy.kind, gCopy.level, gCopy.item);
}

// pressed is a button index + 1 from the keyboard, or 0 to take the click from the mouse. Returns
// 1 when closed, 0 to go on and -1 to quit.
int32_t HumanDialogControl(int32_t pressed) {
    const int32_t hovered = UpdateButtons(gScreenView, gDialogButtons, kDialogButtons, gHeldKeys & kKeyLeft);
    // Only a moving pointer takes the focus, so one resting on a button does not undo the arrow
    // keys.
    if (hovered >= 0 && hovered <= kProgram && gMouseMoved) gDialogGrid.cursor = hovered;
    int32_t b = -1;
    if (pressed >= 1 && pressed <= 9) b = pressed - 1;
    else if (gButtonPress == kButtonClicked && gButtonFocus >= 0 && gButtonFocus <= kProgram) b = gButtonFocus;
    if (b >= 0) {
        ClearButtonFocus(gDialogButtons);
        switch (b) {
            case kOk:
                PlaySe(0, 0);
                gHumanBlock.rows[gRow] = gCopy;
                return Close(1);
            case kCancel:
                PlaySe(1, 0);
                return Close(2);
            case kClass:
                PlaySe(3, 0);
                gCopy.kind = uint8_t(StepUnlockedClass(gCopy.kind, 1));
                PlayVoice(gCopy.kind, 2);
                break;
            case kLevel: PlaySe(3, 0); gCopy.level = uint8_t(Clamp(gCopy.level + 1, 1, 30)); break;
            case kWait: PlaySe(3, 0); gCopy.wait = uint8_t(Clamp(gCopy.wait + 1, 1, 30)); break;
            case kPotions: PlaySe(3, 0); gCopy.potions = uint8_t(Clamp(gCopy.potions + 1, 0, 30)); break;
            case kItem: {
                if (RunItemSelect(nullptr, 1) == -1) return -1;
                break;
            }
            case kProgram: {
                PlaySe(22, 0);
                const int32_t slot = gCopy.scriptSlot;
                if (slot > 0 && slot < kWaveRows) {
                    char* text = gHumanBlock.scripts[slot].text;
                    if (CallEditScriptDialog(text, kScriptSlotBytes, gCopy.kind) == -1) return -1;
                    // Keeps later reads of the text within its slot, whatever the editor left
                    // there.
                    text[kScriptSlotBytes - 1] = 0;
                    // A first byte of 0 marks the slot free, and another human could then be given
                    // it while this row still refers to it.
                    if (text[0] == 0) std::strcpy(text, " ");  // the slot stays in use
                }
                break;
            }
            default: break;
        }
        RedrawDialog();
        ResetInput();
        return 0;
    }
    if ((gHeldKeys & kKeyRight) && hovered < 0) {
        PlaySe(5, 0);
        return Close(2);
    }
    // While the left button stays down, the value follows the pointer on each frame. The sliders
    // are outside the focus grid and react only here.
    if ((gHeldKeys & kKeyLeft) && hovered >= kLevelSlider) {
        const UiButton& s = gDialogButtons[hovered];
        if (hovered == kLevelSlider) gCopy.level = uint8_t(SliderValue(s, 1, 30));
        if (hovered == kWaitSlider) gCopy.wait = uint8_t(SliderValue(s, 1, 30));
        if (hovered == kPotionSlider) gCopy.potions = uint8_t(SliderValue(s, 0, 30));
        RedrawDialog();
        ClearTapEffects();
        return 0;
    }
    const UiButton* f = gDialogGrid.GetCurrent();
    const int32_t focused = f ? int32_t(f - gDialogButtons) : -1;
    // The right button steps the focused value back. The item button is left out because it opens
    // a list instead of stepping.
    if ((gHeldKeys & kKeyRight) && focused >= kClass && focused <= kPotions && focused != kItem) {
        if (focused == kClass) {
            gCopy.kind = uint8_t(StepUnlockedClass(gCopy.kind, -1));
            PlayVoice(gCopy.kind, 2);
        }
        if (focused == kLevel) gCopy.level = uint8_t(Clamp(gCopy.level - 1, 1, 30));
        if (focused == kWait) gCopy.wait = uint8_t(Clamp(gCopy.wait - 1, 1, 30));
        if (focused == kPotions) gCopy.potions = uint8_t(Clamp(gCopy.potions - 1, 0, 30));
        RedrawDialog();
        // Without this wait a held right button would step again on each frame.
        if (WaitForKeyRelease(kKeyRight) == -1) return -1;
        PlaySe(3, 0);
    }
    return 0;
}

int32_t RunHumanDialog(int32_t row) {
    if (row < 0 || row >= kWaveRows) return 0;
    gCopy = gHumanBlock.rows[row];
    gRow = row;
    // Must run before any item can change hands, since RestoreHumanItems relies on this state.
    IndexHumanItems();
    const uint32_t keptCursor = gScreenFlags & 1u;
    if (gDialogPicture.pixels == nullptr && gDialogPicture.Create(960, 540) == -1) return -1;
    if (gDialogBackdrop.pixels == nullptr && gDialogBackdrop.Create(960, 540) == -1) return -1;
    PlaySe(2, 0);
    RecolorRect(gScreenView, 0, 0, gScreenView.pitch, gScreenView.height, gFadeTables[4]);
    if (ShowFrame(1) == -1) return -1;
    // The press that opened the dialog must be let go first, or it would act on the new buttons.
    if (WaitForKeyRelease(kKeySpace | kKeyEnter | kKeyLeft | kKeyRight) == -1) return -1;
    gScreenFlags &= ~1u;
    PlaySe(22, 0);
    ClearButtonFocus(gDialogButtons);
    SelectButtonSet(-1);
    ResetInput();
    ClearTapEffects();
    if (gDialogGrid.Allocate(1, kDialogButtons) == -1) return -1;
    // The grid takes the first 8 buttons, kOk to kProgram, and leaves the sliders out.
    gDialogGrid.SetRun(0, 0, gDialogButtons, kProgram + 1);
    gDialogGrid.cursor = -1;

    // Taken after the darkening and before the dialog is drawn; RedrawDialog needs it free of
    // dialog pixels.
    gDialogBackdrop.CopyFrom(gScreenView);
    RedrawDialog();
    SurfaceView picture;
    gDialogPicture.GetView(picture);
    if (Dissolve3x3(gScreenView, picture, 16) == -1) return -1;
    ResetInput();
    gClosedBy = 0;
    // These three flag bits are off only during the loop, and those that were set come back even
    // when it returns -1.
    const uint32_t keptFlags = gScreenFlags & 0x38u;
    gScreenFlags &= ~0x38u;
    const int32_t r = RunFrameLoop(33, HumanDialogFrame, 0);
    gScreenFlags |= keptFlags;
    if (r == -1) {
        gRow = -1;
        return -1;
    }
    if (gClosedBy != 1) RestoreHumanItems();
    gRow = -1;
    ResetInput();
    gScreenFlags = (gScreenFlags & ~1u) | keptCursor;
    return 0;
}
