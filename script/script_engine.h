// The Kestrel interpreter object: program text, reading position, memory
// cells, position stack, labels and the 26 host-command slots. Programs are
// executed straight from their (preprocessed) text, one statement per call.
#pragma once

#include <cstdint>

class CScriptEngine;

// A host command: receives the engine and the text after its capital letter up
// to the ';' (valid during the call only); returns the command's value.
using ScriptHostFn = int32_t (*)(CScriptEngine* engine, const char* argument);

enum : int32_t {
    kScriptMaxProgram = 1048576,      // longest program text loaded from a file
    kScriptTextBufferSize = 1048592,  // the program and its closing NUL, with room to spare
    kScriptCells = 26000,             // a0 .. z999
    kScriptStackSize = 262144,
    kScriptLabels = 1000,
    kScriptHosts = 26,
    kHostArgumentMax = 1023,          // argument bytes copied (one more for a split two-byte character)
    kHostArgumentSize = 1028,
    kScriptMessageSize = 1028,        // one formatted message and its NUL
};

enum : uint8_t { kScriptRunning = 0, kScriptStopped = 1, kScriptQuit = 255 };

// A statement decoded from the program text, kept with the bytes it was read
// from (and the byte after them). It is used again only while those bytes
// are unchanged, so the cache never changes what a statement does; whatever
// the decoded form cannot do by itself (errors, full or empty stacks) runs
// through the text reading as before. Host commands and compiled calculator
// expressions are long forms: their bytes are kept in the engine's pool.
struct alignas(64) ScriptDecoded {
    const uint8_t* text = nullptr;
    // The bytes compared (span 1..16); for a long form (span 0) where its
    // entry lies in the pool (bytes[0]) and the bytes compared (bytes[1]).
    uint64_t bytes[2] = {0, 0};
    // The run of statements in which the bytes were last found unchanged (high
    // half) and the position they were found at (low half); nothing but
    // statements of this engine runs between two of its checks.
    uint64_t checkedIn = 0;
    uint32_t pos = 0;
    uint32_t next = 0;   // the reading position after the decoded bytes
    int32_t cell = 0;    // target cell, or -1 for the cell at the pointer base
    int32_t arg = 0;     // constant, cell or host letter, as kind and argKind say
    uint16_t nextSlot = 0;  // the slot of the statement at next
    // next - pos, for the forms that go on at next when that is at most
    // kScriptStepMax bytes on (0 otherwise): the run loop moves to the next
    // slot by this known step, so it need not wait for nextSlot to be read.
    uint8_t step = 0;
    uint8_t spare = 0;
    // Found once in the run of checkedIn (knownIn 1): the end of a skipped
    // block, or what an early return's scan pops; for calls and returns the
    // last position jumped to.
    uint32_t known = 0;
    uint8_t span = 0;
    uint8_t kind = 0;
    uint8_t op = 0;
    uint8_t argKind = 0;
    uint8_t fast = 0;  // the form as the fast steps run it, fixed at decoding
    uint8_t knownIn = 0;
    // The slot of the last jump target of a loop end (position in arg), a
    // call or a return (position in known).
    uint16_t hintSlot = 0;
};

enum : int32_t {
    kScriptDecodedSlots = 32768,
    kScriptPoolBytes = 1 << 20,  // long decoded forms, reused in turn (a power of two)
    kScriptStepMax = 16,
};

class CScriptEngine {
public:
    CScriptEngine();
    ~CScriptEngine();
    CScriptEngine(const CScriptEngine&) = delete;
    CScriptEngine& operator=(const CScriptEngine&) = delete;

    // Clears positions, stack, stop flag, memory and labels and the start of the
    // current text. Host slots, the text pointer and the caption stay.
    void Reset();
    void SetHost(char letter, ScriptHostFn fn);

    // Copies a program into the engine's own buffer (at most kScriptMaxProgram
    // bytes), points the text at it and closes it with a NUL. 0, or -1 when too long.
    int LoadText(const char* data, int32_t size);

    // Preprocessing: comments and layout characters to blanks, then blanks cut
    // out (host-command texts kept verbatim). Both leave the reading position at 0.
    void StripComments();
    void CompactProgram();

    // Executes the statement at the reading position: 1 when it ran, 0 at the end
    // of the text, after an error report, or when a skipped block has no ']'.
    int32_t ExecuteStatement();
    // Executes statements as a run loop calling ExecuteStatement does: while
    // the reading position lies before the end of the text and the stop flag
    // is 0, at most limit of them, ending after a statement that gives 0.
    // Returns the number executed; *ended tells whether the run ended before
    // the limit (end of the text, stop flag, or a statement giving 0).
    int32_t RunStatements(int32_t limit, bool* ended = nullptr);
    // Whether the texts this engine runs stay as they are between calls: a
    // text met again at the same address with the same length holds the same
    // bytes, and nothing but this engine's own loading and preprocessing
    // changes a text. While set, what a run of statements found out about a
    // text (that its decoded forms match, where its skipped blocks end) is
    // kept for the text's later runs. Setting it either way forgets all that.
    void SetTextsFixed(bool fixed);
    // While RunStatements runs a statement: the statements it completed
    // before that one in the same call (0 outside a call), so that a host can
    // count statements exactly without runs of one statement.
    int32_t StatementsBeforeInRun() const { return runDone_; }

    int SkipBlanks();
    int SkipPast(uint8_t b);
    int SkipBlock();
    int PushPosition(uint32_t position);  // 1, or 0 after "Error: Stack over"
    uint32_t PopPosition();               // 0 after "Error: Stack zero"

    // Readers at the reading position (which advances over what they read).
    int ParseNumber(int32_t* value);  // characters used
    int ParseVariable(int32_t* cell, int32_t* value);
    int ParseIndirect(int32_t* cell, int32_t* value);
    int ParseOperand(int32_t* value);
    void CopyHostArgument();
    int DispatchHostCommand(int32_t* result);

    // Error reports show 16 bytes of the current text from the position; both stop the program.
    void ReportError(int32_t position);
    void ReportNonCode(int32_t position);

    // Operand readers for host commands: they read from the given text (borrowed
    // for the call) and leave the engine's reading position alone.
    int32_t EvaluateOperandText(const char* text, int32_t* value);
    // The same on a text whose length (up to its NUL) is known.
    int32_t EvaluateOperandSpan(const char* text, int32_t length, int32_t* value);
    int32_t EvaluateOperandList(const char* text, int32_t* values, int32_t n, const char** end = nullptr);

    uint32_t readPos = 0;
    int32_t pointerBase = 0;
    int32_t textLength = 0;
    uint32_t stackDepth = 0;
    uint8_t stopFlag = 0;
    uint8_t* text = nullptr;
    uint8_t textBuffer[kScriptTextBufferSize];
    int32_t memory[kScriptCells];
    uint32_t stack[kScriptStackSize];
    uint32_t labels[kScriptLabels];
    ScriptHostFn hosts[kScriptHosts];
    // Caption of this engine's message boxes; becomes gScriptCaption while it runs.
    const char* caption = nullptr;
    // Statements decoded from the text, by position (never needs clearing).
    ScriptDecoded decoded[kScriptDecodedSlots];
    // 0 reads every statement from the text (tests compare both ways).
    uint8_t useDecoded = 1;

private:
    int PopChecked(uint32_t* position);
    int32_t RunHostAt();
    int32_t ExecuteFromText(uint32_t p);
    void Decode(ScriptDecoded& d, const uint8_t* t, uint32_t p);
    bool DecodeHost(ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t letterAt, bool target);
    bool Matches(const ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t length, uint32_t readable) const;
    bool LongMatches(const ScriptDecoded& d, const uint8_t* t, uint32_t p, uint32_t length) const;
    uint8_t* PoolEntry(const ScriptDecoded& d) { return pool_ + (d.bytes[0] & (kScriptPoolBytes - 1)); }
    int32_t RunDecodedHost(const ScriptDecoded& d, uint32_t p);
    int32_t ExecuteDecoded(const ScriptDecoded& d, uint32_t p);
    int32_t ExecuteChecked();
    // Ways of running decoded forms: one statement, a run of them, or one
    // statement of the forms that need neither scans nor expressions.
    enum : int { kFastOnce = 0, kFastInRun = 1, kFastLight = 2, kFastHeavy = -1 };
    template <int kMode>
    inline int FastExecute(ScriptDecoded& d, const uint8_t* t, uint32_t start, uint32_t& p, uint32_t& at,
                           uint32_t& depth, int32_t& base) __attribute__((always_inline));
    template <int kMode>
    inline bool SkipKnown(ScriptDecoded& d, const uint8_t* t, uint32_t from, uint32_t* after);
    int32_t ExecuteOnce(ScriptDecoded& d, uint32_t at);
    bool CheckInRun(ScriptDecoded& d, uint32_t p, uint64_t run);
    // Where a run of statements stands: position, its slot (bytes into the
    // table), stack depth and base.
    struct RunState {
        uint32_t p, at, depth;
        int32_t base;
    };
    int32_t RunThreaded(uint32_t start, uint64_t run, RunState* s, int32_t left);
    uint32_t fastRun_ = 0;
    int32_t runDone_ = 0;
    // The run a text's statements were last checked in, kept while texts are
    // fixed and the pool has not moved on since: by a hash of the text's address.
    struct KeptRun {
        const uint8_t* text;
        int32_t length;
        uint32_t run;
        uint64_t poolHead;
    };
    enum : int32_t { kKeptRuns = 256 };
    uint8_t textsFixed_ = 0;
    KeptRun keptRuns_[kKeptRuns] = {};
    uint32_t RunOf(const uint8_t* t, int32_t length);
    void ForgetRuns();
    uint32_t hintPos_ = ~0u;  // a position and its slot, for finding the next statement
    uint32_t hintAt_ = 0;
    uint32_t hostCalls_ = 0;  // host commands run, the calculator's aside (it changes no text)
    // Entries of long forms, written one after another around the pool; an
    // entry at virtual offset v is intact while poolHead_ <= v + kScriptPoolBytes.
    uint64_t poolHead_ = 0;
    alignas(8) uint8_t pool_[kScriptPoolBytes];
};

// Cell number of variable letter L with index n.
constexpr int32_t ScriptCell(char letter, int32_t index) { return (letter - 'a') * 1000 + index; }

extern char gHostArgument[kHostArgumentSize];
extern const char* gScriptCaption;   // "MQ Language" / "Kestrel Language"
extern const char* gScriptFileName;  // "Kestrel.txt"
extern CScriptEngine* gProgrammingEngine;

// 1 for the first byte of a two-byte character as the interpreter sees it.
int IsScriptLeadByte(uint8_t c);
// Number reading on any text: '-' or a digit, then digits up to 11 characters,
// saturating. Returns the characters used (0 when no number starts there).
int ParseNumberText(const char* text, int32_t* value);
// Optional decimal index of the letter-index form; out of 0..999 shows
// "Error: Mem number [ %d ]" and gives 0.
int ParseMemIndex(const char* text, int32_t* index);
// Double-byte aware copy up to the terminator, a NUL or 1,023 bytes; returns
// the bytes consumed (the terminator included when it ended the copy).
int CopyArgumentText(char* destination, const char* source, uint8_t terminator);

// Formats a message (at most 1,027 bytes) and shows it in a modal box captioned
// gScriptCaption, then clears the input state.
void ScriptPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Messages shown so far (a box can run code that changes a program text).
extern uint32_t gScriptPrints;

// The host of every letter without a command: "Non code (pos=%d): %s".
int32_t NonCodeHost(CScriptEngine* engine, const char* argument);
