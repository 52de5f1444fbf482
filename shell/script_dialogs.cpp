// The script editor, the MQ help, the AI sample list and the one-line inputs,
// as dialog procedures over the system dialogs of the platform layer.
#include "shell/script_dialogs.h"

#include <cstdio>
#include <cstring>

#include "dungeon/ai_samples.h"
#include "dungeon/game_script.h"
#include "dungeon/messages.h"
#include "engine/base/boxes.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "sound/sound.h"

// Runs the game's text dialogs and hands their results back through state kept in this unit. Each
// entry point presets a result, runs a dialog with its procedure, and returns what the procedure
// stored; a result nobody stored therefore means cancelled. The editor works directly on the
// caller's buffer, held in gEditor, and can open the sample list or the help on top of itself. The
// caller sets gScriptEditorKind, and the caption for the programming mode, before opening the
// editor, because both are read when it starts.
int32_t gScriptEditorKind = 0;
const char* gScriptEditorCaption = nullptr;

namespace {

enum : int {
    kLayoutEditor = 106,
    kLayoutRankingName = 123,
    kLayoutTextInput = 125,
    kLayoutSamples = 128,
    kLayoutHelp = 129,
    kIdOk = 1,
    kIdCancel = 2,
    kIdEdit = 1009,
    kIdEditorOk = 1028,
    kIdEditorCancel = 1031,
    kIdEditorDefault = 1032,
    kIdEditorHelp = 1033,
    kIdEditorSample = 1034,
    kIdSampleList = 1059,
    kTabStopUnits = 13,
    // A script of kScriptEditLimit (3116) bytes and its terminator take 3117 bytes, so they fit
    // this size with 19 to spare.
    kSlotBytes = 3136,  // an invader's program slot
};

// Shown when the player's text holds a character Shift-JIS has no code for:
// such a text could not be stored, so it is not taken.
const char kMsgNotShiftJis[] = "Shift-JIS で表せない文字が含まれています。\nその文字を消してから確定してください。";


// The single-byte katakana, 0xA1 to 0xDF, lie between the two ranges and so count as one byte.
bool IsCp932Lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A stored scale of 0 counts as 1, since the callers multiply font and dialog sizes by it.
int32_t WindowScale() {
    const int32_t s = int32_t((gOptions.flags & kOptionScaleMask) >> kOptionScaleShift);
    return s < 1 ? 1 : s;
}

// The dialog face of the language in force.
const char* DialogFace() {
    const uint32_t language = (gOptions.flags & kOptionLanguageMask) >> kOptionLanguageShift;
    return language == 1 ? "ＭＳ ゴシック" : "MS Shell Dlg";
}

void CenterDialog(PlatDialog* d) {
    int x, y, w, h;
    PlatGetDialogRect(d, &x, &y, &w, &h);
    PlatMoveDialog(d, (PlatScreenWidth() - w) / 2, (PlatScreenHeight() - h) / 2, w, h);
}

// The editor and the help grow with the window's scale; their edit fills all
// but a margin of the dialog.
void PlaceScaledDialog(PlatDialog* d) {
    // At scale 1 the layout's own sizes stand. Otherwise the edit keeps its position and takes its
    // size from the grown dialog: 500x400 at scale 2 becomes 1000x800, with an edit of 960x700.
    // Centring comes last because growing keeps the old top left corner.
    const int32_t s = WindowScale();
    if (s != 1) {
        int x, y, w, h;
        PlatGetDialogRect(d, &x, &y, &w, &h);
        w *= s;
        h *= s;
        PlatMoveDialog(d, x, y, w, h);
        int ex, ey, ew, eh;
        PlatGetDialogControlRect(d, kIdEdit, &ex, &ey, &ew, &eh);
        PlatMoveDialogControl(d, kIdEdit, ex, ey, w - 40, h - 100);
    }
    CenterDialog(d);
}

// The start shared by the editor and the help: text, tab stops, font, placement.
void StartEditDialog(PlatDialog* d, const char* text) {
    PlatSetDialogText(d, kIdEdit, text);
    PlatSetDialogTabStops(d, kIdEdit, kTabStopUnits);
    PlatSetDialogFont(d, DialogFace(), 12 * WindowScale());
    PlaceScaledDialog(d);
}

// CANCEL, the close box or Esc of the editor, the help and the sample list.
void CloseCancelled(PlatDialog* d) {
    PlaySe(1, 0);
    // The value handed over here is not what the callers return: they return their own result
    // variables, which still hold the preset -2 because nothing on this path writes them.
    PlatEndDialog(d, -2);
}

// Only reports the refusal. The caller must leave its handler afterwards, so that the dialog stays
// open with the player's text and the target buffer is not written.
void RefuseNotShiftJis(PlatDialog* d) {
    PlaySe(18, 0);
    AskBoxOwned(d, 0, kMsgNotShiftJis);
}

// The editor, one at a time.
struct Editor {
    // The caller's buffer, not owned here. OK, DEFAULT and an added sample all write into it while
    // the dialog is open.
    char* text = nullptr;
    // Stays -2 until OK stores 0; EditScriptDialog restores the old text on -2.
    int32_t result = -2;
    bool programMode = false;
    int32_t kind = 0;
    PlatDialog* open = nullptr;  // the editor's dialog while it is open (the help's owner)
} gEditor;
// Set by ShowScriptHelp and cleared when the help goes away; the editor's HELP button checks it so
// that a second help is not opened.
bool gHelpOpen = false;

// Puts a chosen sample above the text now in the edit, not above the last saved one. The result is
// built in a separate buffer, so a refused sample changes neither the edit nor gEditor.text.
void AddSample(PlatDialog* d) {
    PlaySe(21, 0);
    PlaySe(3, 0);
    const int32_t sample = SelectAiSample(d);
    // Covers both -2 for a cancelled list and -1 for OK without a selection.
    if (sample < 0) return;
    // The whole text is read; a text already at the limit takes no sample.
    const int length = PlatDialogTextLength(d, kIdEdit);
    if (length < 0) {
        RefuseNotShiftJis(d);
        return;
    }
    static char current[kScriptEditLimit + 1];
    static char combined[kSlotBytes];
    // The length test must come first: current holds exactly kScriptEditLimit bytes and a
    // terminator.
    const bool fits = length <= kScriptEditLimit && PlatGetDialogText(d, kIdEdit, current, sizeof current) >= 0 &&
                      InsertAiSample(sample, current, combined, sizeof combined);
    if (!fits) {
        PlaySe(18, 0);
        AskBoxOwned(d, 0, gMsgCannotAddSource);
        return;
    }
    std::memcpy(gEditor.text, combined, std::strlen(combined) + 1);
    PlatSetDialogText(d, kIdEdit, gEditor.text);
    char note[256];
    std::snprintf(note, sizeof note, gMsgSampleAdded, int(sample + kAiSampleFirstNumber));
    AskBoxOwned(d, 0, note);
}

// Handles the editor's events for both modes. A refused OK breaks out before PlatEndDialog, so the
// player can correct the text and try again.
void ScriptEditorDlgProc(PlatDialog* d, PlatDialogEvent event, int control, void*) {
    switch (event) {
    case PlatDialogEvent::Init:
        gEditor.open = d;
        if (gEditor.programMode) {
            if (gScriptEditorCaption) PlatSetDialogText(d, 0, gScriptEditorCaption);
            PlatSetDialogText(d, kIdEditorOk, "Save and Play");
            // DEFAULT and the samples apply only to an invader's program. Their commands test
            // programMode again, and EditScriptDialog relies on this when it keeps no copy in the
            // programming mode.
            PlatEnableDialogControl(d, kIdEditorDefault, false);
            PlatEnableDialogControl(d, kIdEditorSample, false);
        }
        StartEditDialog(d, gEditor.text);
        break;
    case PlatDialogEvent::Command:
        switch (control) {
        case kIdEditorOk: {
            const int32_t limit = gEditor.programMode ? kProgramEditLimit : kScriptEditLimit;
            const int length = PlatDialogTextLength(d, kIdEdit);
            if (length < 0) {
                RefuseNotShiftJis(d);
                break;
            }
            if (length > limit) {
                PlaySe(18, 0);
                char note[256];
                std::snprintf(note, sizeof note, gMsgSourceTooLong, int(limit));
                AskBoxOwned(d, 0, note);
                break;
            }
            // The length was checked above, so the text and its terminator fit: at most 3117 bytes
            // for a slot, or 1048557 of the 1048576 in a 1 MB buffer.
            PlatGetDialogText(d, kIdEdit, gEditor.text, size_t(limit) + 1);
            gEditor.result = 0;
            PlaySe(0, 0);
            PlatEndDialog(d, 0);
            break;
        }
        case kIdEditorCancel:
            CloseCancelled(d);
            break;
        case kIdEditorDefault:
            if (gEditor.programMode) break;
            PlaySe(6, 0);
            if (AskBoxOwned(d, 1, gMsgConfirmResetSource) == 0) {
                PlaySe(0, 0);
                // Overwrites the caller's buffer at once, before OK; a later cancel brings the old
                // program back from the copy in EditScriptDialog.
                CopyDefaultScript(gEditor.kind, gEditor.text);
                PlatSetDialogText(d, kIdEdit, gEditor.text);
            } else {
                PlaySe(5, 0);
            }
            break;
        case kIdEditorHelp:
            if (!gHelpOpen) {
                PlaySe(3, 0);
                ShowScriptHelp();
            } else {
                PlaySe(2, 0);
            }
            break;
        case kIdEditorSample:
            if (!gEditor.programMode) AddSample(d);
            break;
        default: break;
        }
        break;
    case PlatDialogEvent::Cancel:
        CloseCancelled(d);
        break;
    // With no editor open, ShowScriptHelp then passes a null owner instead of a closed dialog.
    case PlatDialogEvent::Destroy: gEditor.open = nullptr; break;
    default: break;
    }
}

int32_t gHelpResult = -2;

void ScriptHelpDlgProc(PlatDialog* d, PlatDialogEvent event, int control, void*) {
    switch (event) {
    case PlatDialogEvent::Init: StartEditDialog(d, gMsgScriptHelp ? gMsgScriptHelp : ""); break;
    case PlatDialogEvent::Command:
        if (control == kIdEditorOk) {
            gHelpResult = 0;
            PlaySe(0, 0);
            PlatEndDialog(d, 0);
        }
        break;
    case PlatDialogEvent::Cancel:
        CloseCancelled(d);
        break;
    case PlatDialogEvent::Destroy: gHelpOpen = false; break;
    default: break;
    }
}

int32_t gSampleResult = -2;

void AiSampleDlgProc(PlatDialog* d, PlatDialogEvent event, int control, void*) {
    switch (event) {
    case PlatDialogEvent::Init: {
        const char* const* names = gMsgAiSamples;
        // Stops at the first missing or empty name, so names after a gap are not listed. Each row
        // carries its index i, while its label shows the number that InsertAiSample writes into
        // the header.
        for (int32_t i = 0; names && i < kAiSampleCount && names[i] && names[i][0]; ++i) {
            char row[256];
            std::snprintf(row, sizeof row, "#%d: %s", int(i + kAiSampleFirstNumber), names[i]);
            PlatAddDialogListRow(d, kIdSampleList, row, i);
        }
        PlatSetDialogFont(d, DialogFace(), 12);
        CenterDialog(d);
        break;
    }
    case PlatDialogEvent::Command:
        if (control == kIdOk) {
            PlaySe(0, 0);
            // Stored even when nothing is selected, which lets the caller tell OK without a choice
            // (-1) from a cancel (-2).
            gSampleResult = PlatDialogListSelection(d, kIdSampleList);
            PlatEndDialog(d, gSampleResult);
        } else if (control == kIdCancel) {
            CloseCancelled(d);
        }
        break;
    case PlatDialogEvent::DoubleClick:
        PlaySe(0, 0);
        gSampleResult = PlatDialogListSelection(d, kIdSampleList);
        PlatEndDialog(d, gSampleResult);
        break;
    case PlatDialogEvent::Cancel:
        CloseCancelled(d);
        break;
    default: break;
    }
}

// The one-line inputs: the target buffer, its size, and the caption (none for
// the ranking name, which must not stay empty).
struct TextInput {
    char* target = nullptr;
    size_t size = 0;
    const char* caption = nullptr;
    int32_t result = -1;
    // Set by the Init event. If it is still false after the run, no dialog appeared and
    // RunTextInput returns 0 instead of the cancel value.
    bool shown = false;
} gInput;

void TextInputDlgProc(PlatDialog* d, PlatDialogEvent event, int control, void*) {
    switch (event) {
    case PlatDialogEvent::Init:
        gInput.shown = true;
        CenterDialog(d);
        if (gInput.target[0]) PlatSetDialogText(d, kIdEdit, gInput.target);
        if (gInput.caption) PlatSetDialogText(d, 0, gInput.caption);
        break;
    case PlatDialogEvent::Command:
        if (control == kIdOk) {
            // Holds the larger of the two input sizes, 60 bytes. Reading into it first keeps the
            // target unchanged when the text is refused or an empty ranking name is ignored.
            static char typed[kDungeonNameInputBytes > kRankingNameBytes ? kDungeonNameInputBytes : kRankingNameBytes];
            const size_t size = gInput.size < sizeof typed ? gInput.size : sizeof typed;
            if (PlatGetDialogText(d, kIdEdit, typed, size) < 0) {
                RefuseNotShiftJis(d);
                break;
            }
            if (typed[0] == 0 && !gInput.caption) break;  // the ranking name cannot stay empty
            std::memcpy(gInput.target, typed, std::strlen(typed) + 1);
            gInput.result = 1;
            PlatEndDialog(d, 1);
        } else if (control == kIdCancel) {
            PlatEndDialog(d, -1);
        }
        break;
    case PlatDialogEvent::Cancel: PlatEndDialog(d, -1); break;
    default: break;
    }
}

int32_t RunTextInput(int layout, char* target, size_t size, const char* caption) {
    gInput = TextInput{target, size, caption, -1, false};
    PlatRunDialog(layout, nullptr, TextInputDlgProc, nullptr);
    return gInput.shown ? gInput.result : 0;
}

}  // namespace

const char* AiSampleSnippet(int32_t sample) {
    return sample >= 0 && sample < kAiSampleCount ? kAiSampleSnippets[sample] : nullptr;
}

bool InsertAiSample(int32_t sample, const char* current, char* out, size_t size) {
    const char* snippet = AiSampleSnippet(sample);
    const char* const* names = gMsgAiSamples;
    if (!snippet || !current) return false;
    char header[1024];
    const int n = std::snprintf(header, sizeof header, "// %s\r\n#%d%s\r\n\r\n", names && names[sample] ? names[sample] : "",
                                int(sample + kAiSampleFirstNumber), snippet);
    if (n < 0 || size_t(n) >= sizeof header) return false;
    const size_t total = size_t(n) + std::strlen(current);
    // The first test keeps the script limit and the second the room in out with the terminator.
    // With a header of 100 bytes, current may hold at most 3016.
    if (total > size_t(kScriptEditLimit) || total + 1 > size) return false;
    // The text must move before the header is copied; the other order would overwrite its start
    // when both share a buffer.
    std::memmove(out + n, current, std::strlen(current) + 1);  // out may be current's own buffer
    std::memcpy(out, header, size_t(n));
    return true;
}

int32_t EditScriptDialog(char* text) {
    gEditor = Editor{text, -2, gScriptEditorKind < 0, gScriptEditorKind};
    // No copy is needed here: in this mode only OK writes to the buffer, so a cancel leaves it as
    // it was.
    if (gEditor.programMode) {
        PlatRunDialog(kLayoutEditor, nullptr, ScriptEditorDlgProc, nullptr);
        return gEditor.result;
    }
    static char saved[kSlotBytes];
    // Copies the whole slot whatever the string's length, so text must point to at least
    // kSlotBytes bytes.
    std::memcpy(saved, text, kSlotBytes);
    saved[kSlotBytes - 1] = 0;
    PlatRunDialog(kLayoutEditor, nullptr, ScriptEditorDlgProc, nullptr);
    if (gEditor.result == -2) std::memcpy(text, saved, kSlotBytes);
    return gEditor.result;
}

int32_t ShowScriptHelp() {
    gHelpOpen = true;
    gHelpResult = -2;
    PlatRunDialog(kLayoutHelp, gEditor.open, ScriptHelpDlgProc, nullptr);
    // Cleared here as well as on Destroy, so the flag cannot stay set if the dialog never ran.
    gHelpOpen = false;
    return gHelpResult;
}

int32_t SelectAiSample(void* owner) {
    gSampleResult = -2;
    PlatRunDialog(kLayoutSamples, static_cast<PlatDialog*>(owner), AiSampleDlgProc, nullptr);
    return gSampleResult;
}

int32_t InputRankingName(char* buffer) { return RunTextInput(kLayoutRankingName, buffer, kRankingNameBytes, nullptr); }

int32_t InputDungeonName() {
    // The name shown is cut to what the dialog takes, never inside a two-byte character.
    size_t keep = 0;
    while (keep < kDungeonNameInputBytes - 1 && gTextBuffer[keep]) {
        const size_t step = IsCp932Lead(uint8_t(gTextBuffer[keep])) && gTextBuffer[keep + 1] ? 2 : 1;
        // Stops before a character that would cross the limit of 59 bytes: at keep 58 a two-byte
        // character would reach 60, so the name ends at 58.
        if (keep + step > kDungeonNameInputBytes - 1) break;
        keep += step;
    }
    gTextBuffer[keep] = 0;
    return RunTextInput(kLayoutTextInput, gTextBuffer, kDungeonNameInputBytes, "Dungeon Name");
}
