// The Kestrel programming mode: the program file in the editor, saved,
// preprocessed (its compact copy written beside it) and run to its end.
#include "shell/programming_mode.h"

#include <cstring>
#include <memory>
#include <new>

#include "dungeon/messages.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/transitions.h"
#include "graphics/surface.h"
#include "script/programming.h"
#include "script/script_engine.h"
#include "shell/script_dialogs.h"
#include "sound/sound.h"
#include "ui/game_message.h"

namespace {

// The largest program accepted is one byte shorter, 1048575 bytes, because the text needs a
// terminating zero.
constexpr uint32_t kProgramBufferBytes = 1048576;
bool gProgrammingIntroShown = false;

}  // namespace

void ResetProgrammingMode() { gProgrammingIntroShown = false; }

// A -1 from a fade, the message or the message pump is passed straight up as a quit, while a file
// that cannot be read or written only shows a box and returns 0 to the title menu.
int32_t RunProgrammingMode() {
    if (!gProgrammingIntroShown) {
        gProgrammingIntroShown = true;
        PlaySe(17, 0);
        if (FadeToBlack(gScreenView, 33) == -1) return -1;
        PlaySe(25, 0);
        if (ShowGameMessage(gScreenView, gMsgProgrammingNote, 0, 0, 0x2C9F, 0) == -1) return -1;
    }
    PlaySe(17, 0);
    if (FadeToBlack(gScreenView, 33) == -1) return -1;

    char path[1024];
    CopyString(path, DataPath(gScriptFileName, 0));
    CMemBuffer buffer;
    if (buffer.Alloc(kProgramBufferBytes) != 0) return -1;
    char* text = reinterpret_cast<char*>(buffer.data);
    {
        CWinFile file;
        if (file.Open(path, CWinFile::kRead) != 0 || file.Size() >= kProgramBufferBytes) {
            ErrorBox("FILE ERROR:\n%s", path);
            return 0;
        }
        const uint32_t size = file.Size();
        // An empty file skips the read and opens as an empty text.
        if (size > 0 && !file.Read(text, size)) {
            ErrorBox("FILE ERROR:\n%s", path);
            return 0;
        }
        text[size] = 0;
    }

    PlaySe(22, 0);
    gScriptEditorKind = kScriptEditorKindProgram;
    gScriptEditorCaption = path;
    const int32_t edited = EditScriptDialog(text);
    // Kind and caption are set for this one dialog and cleared before its result is looked at, so
    // no outcome leaves gScriptEditorCaption pointing at the local path.
    gScriptEditorCaption = nullptr;
    gScriptEditorKind = 0;
    // Any result but 0 leaves the file untouched; the pump then only decides between the title
    // menu and quitting.
    if (edited != 0) return PumpMessages() == -1 ? -1 : 0;
    // An emptied program becomes a single space, so the file written is never zero bytes long.
    if (text[0] == 0) CopyString(text, " ");
    // The player's program is replaced only by a complete new file.
    if (WriteFileAtomic(path, text, uint32_t(std::strlen(text))) != 0) {
        ErrorBox("FILE ERROR:\n%s", path);
        return 0;
    }
    if (PumpMessages() == -1) return -1;
    // The text is no longer needed, since the engine loads the program from the file just written.
    // The pointer text is invalid from here on.
    buffer.Free();

    std::unique_ptr<CScriptEngine> engine(new (std::nothrow) CScriptEngine);
    if (!engine) return -1;
    // The global only borrows the engine, which the unique_ptr deletes on return, so it must be
    // null again before then.
    gProgrammingEngine = engine.get();
    const char* const savedCaption = gScriptCaption;
    // The caption now points into the engine and has to be put back for the same reason.
    gScriptCaption = engine->caption;
    int32_t result = 0;
    const int32_t loaded = LoadScriptFile(path);
    if (loaded == kLoadCopyNotWritten) {
        // Without the copy the positions of error reports cannot be looked up;
        // the program is not run, and the game goes on.
        char copy[1024];
        PreprocessedCopyPath(path, copy, sizeof copy);
        ErrorBox("FILE ERROR:\n%s", copy);
    } else if (loaded != 0) {
        // Other load failures set the result instead of returning, so that the cleanup at the end
        // still runs.
        result = -1;
    } else {
        const uint16_t period = gFramePeriod;
        gFramePeriod = 1666;
        ResetInput();
        result = RunScriptProgram();
        // Restored whatever the program's result, so the title menu gets its own frame period back
        // even after a -1.
        gFramePeriod = period;
    }
    engine->Reset();
    gScriptCaption = savedCaption;
    gProgrammingEngine = nullptr;
    return result;
}
