// The engine object: construction and reset, host slots, error reports, the
// message box output and the borrowed-text operand readers of host commands.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/boxes.h"
#include "engine/input.h"
#include "script/calculator.h"
#include "script/host_commands.h"
#include "script/script_engine.h"

// Holds one program text with its read position, dispatches capital-letter commands through a
// table of functions, and turns failures into a message box plus a stop flag. Host functions get
// their argument as a separate string; the operand readers lend that string to the engine's own
// parser by swapping text, readPos and textLength, then put the three back on return. Error
// reports read the same fields, so they quote whichever text is current.
const char* gScriptCaption = "MQ Language";
const char* gScriptFileName = "Kestrel.txt";
CScriptEngine* gProgrammingEngine = nullptr;

CScriptEngine::CScriptEngine() {
    // Must come before Reset, which writes through this pointer.
    text = textBuffer;
    Reset();
    // Fills the whole table before the real hosts go in; run later, this loop would overwrite
    // them.
    for (ScriptHostFn& h : hosts) h = NonCodeHost;
    SetHost('C', HostCalc);
    SetHost('D', HostPrint);
    SetHost('G', HostGraphics);
    SetHost('K', HostKeys);
    SetHost('S', HostSound);
    gScriptFileName = "Kestrel.txt";
    caption = "Kestrel Language";
}

CScriptEngine::~CScriptEngine() { Reset(); }

void CScriptEngine::Reset() {
    readPos = 0;
    pointerBase = 0;
    textLength = 0;
    stackDepth = 0;
    stopFlag = kScriptRunning;
    if (text) std::memset(text, 0, 4);
    ForgetRuns();
    std::memset(memory, 0, sizeof memory);
    std::memset(stack, 0, sizeof stack);
    std::memset(labels, 0, sizeof labels);
}

// A null fn puts NonCodeHost back and other characters are ignored, so this setter never stores an
// empty slot or writes outside the table.
void CScriptEngine::SetHost(char letter, ScriptHostFn fn) {
    if (letter >= 'A' && letter <= 'Z') hosts[letter - 'A'] = fn ? fn : NonCodeHost;
}

// Returns -1 for a size out of range, before anything of the loaded program is changed. Size 0
// skips the copy, so data may then be null.
int CScriptEngine::LoadText(const char* data, int32_t size) {
    if (size < 0 || size > kScriptMaxProgram) return -1;
    text = textBuffer;
    if (size) std::memcpy(textBuffer, data, size_t(size));
    textBuffer[size] = 0;
    textLength = size;
    readPos = 0;
    ForgetRuns();
    return 0;
}

// Shows 16 bytes of the current text from the position, never past its end.
static void ShowReport(const CScriptEngine& e, const char* format, int32_t position) {
    if (position < 0) position = 0;
    char shown[17];
    int32_t n = 0;
    const int32_t left = e.textLength - position;
    const uint8_t* from = e.text + position;
    while (n < 16 && n < left && from[n] != 0) {
        shown[n] = char(from[n]);
        ++n;
    }
    shown[n] = 0;
    ScriptPrint(format, position, shown);
}

void CScriptEngine::ReportError(int32_t position) {
    ShowReport(*this, "Error(pos=%d): %s", position);
    stopFlag = kScriptStopped;
}

void CScriptEngine::ReportNonCode(int32_t position) {
    ShowReport(*this, "Non code (pos=%d): %s", position);
    stopFlag = kScriptStopped;
}

uint32_t gScriptPrints = 0;

void ScriptPrint(const char* format, ...) {
    ++gScriptPrints;
    char message[kScriptMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    // The text is cut to the buffer by vsnprintf, so long program texts are shown shortened rather
    // than overrunning it.
    AskBox(0, message, gScriptCaption);
    ResetInput();
}

int32_t NonCodeHost(CScriptEngine* engine, const char*) {
    engine->ReportNonCode(int32_t(engine->readPos) - 3);
    return 0;
}

namespace {

// Points the engine at another text for the length of one reader call.
struct BorrowedText {
    CScriptEngine& e;
    uint8_t* text;
    uint32_t readPos;
    int32_t textLength;
    BorrowedText(CScriptEngine& engine, const char* other, int32_t length)
        : e(engine), text(engine.text), readPos(engine.readPos), textLength(engine.textLength) {
        e.text = reinterpret_cast<uint8_t*>(const_cast<char*>(other));
        e.readPos = 0;
        e.textLength = length;
    }
    ~BorrowedText() {
        e.text = text;
        e.readPos = readPos;
        e.textLength = textLength;
    }
};

}  // namespace

int32_t CScriptEngine::EvaluateOperandText(const char* source, int32_t* value) {
    if (!source[0]) return 0;
    return EvaluateOperandSpan(source, int32_t(std::strlen(source)), value);
}

int32_t CScriptEngine::EvaluateOperandSpan(const char* source, int32_t length, int32_t* value) {
    if (!source[0]) return 0;
    BorrowedText borrow(*this, source, length);
    if (!ParseOperand(value)) return 0;
    // The result, the number of bytes read, is taken before the destructor of borrow puts the
    // program's own readPos back.
    return int32_t(readPos);
}

int32_t CScriptEngine::EvaluateOperandList(const char* source, int32_t* values, int32_t n, const char** end) {
    if (!source[0]) return 0;
    BorrowedText borrow(*this, source, int32_t(std::strlen(source)));
    int32_t count = 0;
    while (count < n) {
        if (!ParseOperand(&values[count])) break;
        ++count;
        // The comma after the last wanted value stays unread: with n = 2, "10,20,30" leaves end on
        // the second comma, which lets a caller check that more follows.
        if (count == n || text[readPos] != ',') break;
        ++readPos;
    }
    if (end) *end = source + readPos;
    return count;
}
