// The game's text dialogs: the script editor, the MQ language help, the AI
// sample list and the two one-line inputs (the ranking name, the dungeon name).
// They run as system dialogs (platform/dialogs.h); the game's frame loop stands
// still while one is open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dungeon/ai_samples.h"

enum : int32_t {
    kScriptEditLimit = 3116,           // bytes an invader's program may hold
    kProgramEditLimit = 1048556,       // bytes of a Kestrel program
    kScriptEditorKindProgram = -1,     // the editor's kind in the programming mode
    kRankingNameBytes = 25,            // twelve two-byte characters and the terminator
    kDungeonNameInputBytes = 60,
};

// The editor's setting before EditScriptDialog: the kind whose built-in
// program DEFAULT restores, or kScriptEditorKindProgram with the caption (the
// program file's path) for the programming mode.
extern int32_t gScriptEditorKind;
extern const char* gScriptEditorCaption;

// Edits a program text in place: an invader's program slot (3,136 bytes), or
// in the programming mode a buffer of 1 MB. 0 saved, -2 cancelled (the text
// is then as before the dialog).
int32_t EditScriptDialog(char* text);
// The MQ language reference: 0 after OK, -2 when closed.
int32_t ShowScriptHelp();
// The sample list: the sample chosen (0..12), -1 OK with none selected, -2 cancelled.
int32_t SelectAiSample(void* owner);
// The ranking name into a buffer of kRankingNameBytes: 1, or -1 cancelled;
// 0 when no dialog can be shown (no display).
int32_t InputRankingName(char* buffer);
// The dungeon name, edited in gTextBuffer (at most 59 bytes): 1, or -1
// cancelled; 0 when no dialog can be shown.
int32_t InputDungeonName();

// The pieces of the dialogs that need no dialog.
// The snippet of sample i (0..12, dungeon/ai_samples.h), nullptr outside.
const char* AiSampleSnippet(int32_t sample);
// Sample i put at the top of a program text: its header ("// description",
// "#number" and the snippet, an empty line) and then the text. Writes into out
// (size bytes) and returns true when the whole is at most kScriptEditLimit
// bytes; otherwise returns false and leaves out alone.
bool InsertAiSample(int32_t sample, const char* current, char* out, size_t size);
