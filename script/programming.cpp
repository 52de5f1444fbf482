// Loading and running the programming mode's program.
#include "script/programming.h"

#include <cstdio>
#include <cstring>

#include "engine/base/files.h"
#include "engine/base/system.h"
#include "script/script_engine.h"

// Loads a program into the shared engine and runs it in slices. LoadScriptFile reads the file
// straight into the engine's buffer, preprocesses it in place and writes the result beside the
// source; RunScriptProgram then executes from the reading position the load left at 0. Both work
// on gProgrammingEngine, which must be set before either is called.
void PreprocessedCopyPath(const char* path, char* out, uint32_t size) {
    // The file name starts after the last separator (two-byte characters stepped over whole).
    size_t nameAt = 0;
    for (size_t i = 0; path[i]; ++i) {
        const uint8_t c = uint8_t(path[i]);
        // A trail byte can equal '\\' (0x5C) and must not count as a separator.
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && path[i + 1]) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/') nameAt = i + 1;
    }
    // For "dir/a.txt" nameAt is 4, which gives "dir/tmp_a.txt.txt".
    std::snprintf(out, size, "%.*stmp_%s.txt", int(nameAt), path, path + nameAt);
}

int32_t LoadScriptFile(const char* path) {
    CScriptEngine& e = *gProgrammingEngine;
    e.Reset();
    CWinFile file;
    if (file.Open(path, CWinFile::kRead) != 0) {
        ScriptPrint("Error: Not file [ %s ]", path);
        return -1;
    }
    const uint32_t size = file.Size();
    if (size > uint32_t(kScriptMaxProgram)) {
        ScriptPrint("Error: File size (%d / %d)", int(size > 0x7FFFFFFFu ? 0x7FFFFFFFu : size), int(kScriptMaxProgram));
        return -1;
    }
    if (size > 0 && !file.Read(e.textBuffer, size)) {
        ScriptPrint("Error: Not file [ %s ]", path);
        return -1;
    }
    file.Close();
    // Read in place: the text is the engine's own buffer, closed with a NUL.
    e.text = e.textBuffer;
    e.textBuffer[size] = 0;
    e.textLength = int32_t(size);
    e.readPos = 0;
    // Comments go first: they end at line ends, which this pass also blanks, and the next pass
    // cuts those blanks out.
    e.StripComments();
    e.CompactProgram();

    char copy[1024];
    PreprocessedCopyPath(path, copy, sizeof copy);
    if (WriteFileAtomic(copy, e.text, uint32_t(e.textLength)) != 0) return kLoadCopyNotWritten;
    e.readPos = 0;
    return 0;
}

int32_t RunScriptProgram() {
    CScriptEngine& e = *gProgrammingEngine;
    bool ended = false;
    while (!ended) {
        // Window messages are handled after each slice of at most 101 statements.
        e.RunStatements(101, &ended);
        if (!ended && PumpMessages() == -1) return -1;
    }
    return e.stopFlag == kScriptQuit ? -1 : 0;
}
