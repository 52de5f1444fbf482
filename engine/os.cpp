// OS services, system message boxes and small shared helpers.
#include "engine/os.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/main_window.h"
#include "graphics/graphics_core.h"
#include "graphics/surface.h"
#include "platform/platform.h"

#ifndef MORVANE_WEBSITE_URL
#define MORVANE_WEBSITE_URL "https://morvane2.example/"
#endif

// Most functions here are thin wrappers that pass a call to the platform layer and turn its result
// into the engine's own codes, often 0 for success and -1 for failure. The rest are self-contained
// helpers for text, bits, angles and rectangles that work on their arguments alone. Message boxes
// take their owner from gMainWindow, and PumpMessages hands queued events to it through
// DispatchWindowMessage. The text buffers are shared globals: gTextBuffer must hold a path before
// DeleteTextBufferFile or CDgFileSearch::First runs, and a later user overwrites it.
const char* gBoxCaption = "Box";
char gErrorBoxText[3136];
char gUtf8Buffer[260];
char gTextBuffer[2048];
const char* gWebsiteUrl = MORVANE_WEBSITE_URL;

// ---------------------------------------------------------------------------
// Message boxes

int ErrorBox(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    // Text longer than 3135 characters is cut, and the buffer keeps the last message after the box
    // closes.
    vsnprintf(gErrorBoxText, sizeof gErrorBoxText, format, ap);
    va_end(ap);
    return PlatMessageBox(gErrorBoxText, gBoxCaption, kPlatBoxOk, gMainWindow.HasWindow());
}

// OK and Yes share 0, so a caller can test for consent without knowing which buttons were shown;
// Cancel falls through to -1.
int MapBoxAnswer(int systemAnswer) {
    if (systemAnswer == kPlatIdOk || systemAnswer == kPlatIdYes) return 0;
    if (systemAnswer == kPlatIdNo) return 1;
    return -1;
}

static uint32_t BoxType(uint32_t flags) {
    uint32_t type;
    switch (flags & 15) {
        case 0: type = kPlatBoxOk; break;
        case 1: type = kPlatBoxYesNo; break;
        case 2: type = kPlatBoxOkCancel; break;
        case 3: type = kPlatBoxYesNoCancel; break;
        default: type = flags & 15; break;
    }
    // The warning test has to come first: 0x60 contains both 0x40 and 0x20, so either later branch
    // would claim it. Bit 0x80 also wins over both.
    if ((flags & 0x60) == 0x60 || (flags & 0x80))
        type |= kPlatBoxIconWarning;
    else if (flags & 0x40)
        type |= kPlatBoxIconQuestion;
    else if (flags & 0x20)
        type |= kPlatBoxIconError;
    return type;
}

int AskBox(uint32_t flags, const char* text, const char* caption) {
    return MapBoxAnswer(PlatMessageBox(text, caption, BoxType(flags), gMainWindow.HasWindow()));
}

int AskBoxOwned(void*, uint32_t flags, const char* text) {
    return MapBoxAnswer(PlatMessageBox(text, "Morvane2", BoxType(flags), true));
}

// ---------------------------------------------------------------------------
// Message pump

int PumpMessages() {
    PlatEvent ev;
    for (;;) {
        // This peek leaves the event in the queue, so a quit message can be seen without being
        // consumed.
        if (!PlatPeekEvent(&ev, false)) return 0;
        if (ev.msg == PlatMsg::Quit) return -1;  // stays queued for the enclosing loops
        // The event is removed before it is dispatched, so a handler that pumps messages itself
        // does not meet it again.
        PlatPeekEvent(&ev, true);
        DispatchWindowMessage(ev);
    }
}

// ---------------------------------------------------------------------------
// Time, disk, display

uint32_t GetTimeMs() { return PlatTimeMs(); }

void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* dayOfWeek, uint16_t* day, uint16_t* hour,
                      uint16_t* minute, uint16_t* second, uint16_t* millisecond) {
    PlatDateTime t;
    // One reading fills all eight fields, so they describe the same moment even across midnight.
    PlatLocalDateTime(&t);
    *year = t.year;
    *month = t.month;
    *dayOfWeek = t.dayOfWeek;
    *day = t.day;
    *hour = t.hour;
    *minute = t.minute;
    *second = t.second;
    *millisecond = t.millisecond;
}

uint32_t GetFreeDiskMb() {
    // Shifting by 20 turns bytes into units of 1048576 bytes; a result beyond 32 bits is held at
    // the maximum instead of wrapping to a small number.
    uint64_t mb = PlatFreeDiskBytes() >> 20;
    return mb > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(mb);
}

int32_t DisplayBitsPerPixel() { return PlatDisplayBitsPerPixel(); }
int32_t ScreenWidth() { return PlatScreenWidth(); }
int32_t ScreenHeight() { return PlatScreenHeight(); }
int32_t AsyncKeyState(int vk) { return PlatAsyncKeyState(vk); }

void FlushAsyncKeys() {
    for (int vk = 0; vk < 256; ++vk) PlatAsyncKeyState(vk);
}

void OpenWebsite() { PlatOpenUrl(gWebsiteUrl); }
int MakeDirectory(const char* path) { return PlatMakeDirectory(path); }
int DeleteTextBufferFile() { return PlatDeleteFile(gTextBuffer) ? 0 : -1; }

void SetWindowDisabled(bool disabled) {
    if (PlatHasWindow()) PlatSetWindowEnabled(!disabled);
}
void BringWindowToTop() {
    if (PlatHasWindow()) PlatRaiseWindow();
}
void RepaintWindow() {
    if (PlatHasWindow()) PlatInvalidateWindow();
}
void HideSystemCursor() { PlatShowSystemCursor(false); }

// ---------------------------------------------------------------------------
// Text

const char* AnsiToUtf8(const char* text) {
    // Each call overwrites the one shared buffer, so a returned pointer holds its text only until
    // the next conversion. On failure the buffer is emptied as well.
    if (PlatCp932ToUtf8(text, gUtf8Buffer, sizeof gUtf8Buffer) < 0) {
        gUtf8Buffer[0] = 0;
        return nullptr;
    }
    return gUtf8Buffer;
}

int Utf8ToAnsi(const char* utf8, char* out, uint32_t outSize) {
    // With no room even for a terminator, out is left untouched.
    if (outSize == 0) return -1;
    return PlatUtf8ToCp932(utf8, out, outSize) < 0 ? -1 : 0;
}

int IsSjisLeadByte(uint8_t c) { return (c <= 32 || (c >= 127 && c <= 160) || c >= 224) ? 1 : 0; }

int IsSjisLeadByteInText(uint8_t c) {
    // These four bytes are at or below 32, which IsSjisLeadByte would report as lead bytes.
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') return 0;
    return IsSjisLeadByte(c);
}

void UpperAscii(char* text) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    while (*p) {
        if (IsSjisLeadByte(*p)) {
            ++p;
            // A lead byte just before the terminator has no trail byte; stepping over two bytes
            // there would run past the end of the text.
            if (!*p) break;
            ++p;
            continue;
        }
        if (*p >= 'a' && *p <= 'z') *p = uint8_t(*p - 'a' + 'A');
        ++p;
    }
}

// First bytes of two-byte characters of code page 932.
static bool IsCp932Lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int StripFileName(char* path) {
    // Scanning forward keeps a separator-like trail byte (0x5C) of a
    // two-byte character from being taken for a separator.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(path);
    // Without a separator the cut stays 0 and the path becomes empty.
    int cut = 0;
    int i = 0;
    while (p[i]) {
        // The second test keeps a lead byte at the very end from carrying the scan over the
        // terminator.
        if (IsCp932Lead(p[i]) && p[i + 1]) {
            i += 2;
            continue;
        }
        if (p[i] == '\\' || p[i] == '/') cut = i + 1;
        ++i;
    }
    // The separator itself is kept: "maps\a.dg" becomes "maps\" and 5 is returned, the new length.
    path[cut] = 0;
    return cut;
}

void CopyString(char* dst, const char* src) { strcpy(dst, src); }
void ClearBytes(void* p, uint32_t count) { memset(p, 0, count); }

// ---------------------------------------------------------------------------
// Numbers, bits and geometry

int CountBits(uint32_t v) { return __builtin_popcount(v); }

// Bits count from the top of each byte: i = 10 gives byte 1 and mask 0x20. TestBit uses the same
// order, and i must not be negative.
void SetBit(uint8_t* bits, int32_t i) { bits[i / 8] |= uint8_t(0x80 >> (i % 8)); }
int TestBit(const uint8_t* bits, int32_t i) { return (bits[i / 8] & (0x80 >> (i % 8))) ? 1 : 0; }

void ShiftPairRight2(PathPair* p) {
    // The pair acts as one 64-bit number. low must be updated first because it takes the two bits
    // that high is about to lose: high 1, low 0 becomes high 0, low 0x40000000.
    p->low = (p->low >> 2) | (p->high << 30);
    p->high >>= 2;
}

void ShiftPairLeft2(PathPair* p) {
    // Here high goes first, since it needs the top two bits of low before they are shifted out.
    p->high = (p->high << 2) | (p->low >> 30);
    p->low <<= 2;
}

// The tenth is rounded half up for positive values: 24 gives 26, 25 gives 28. Negative values are
// only truncated, as their remainder is never 5 or more: -25 gives -27.
int32_t AddTenPercent(int32_t x) { return x + x / 10 + ((x % 10) >= 5 ? 1 : 0); }

void StepToward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t d, int32_t* outX, int32_t* outY) {
    int32_t dx = x1 - x0, dy = y1 - y0;
    // The longer axis moves by exactly d and the other in proportion, so d is not the length of
    // the diagonal. From (0,0) toward (30,60) with d = 10 the result is (5,10). The 64-bit product
    // keeps the multiplication from overflowing.
    if (std::abs(dx) <= std::abs(dy)) {
        int32_t s = dy >= 0 ? d : -d;
        *outY = y0 + s;
        *outX = dy == 0 ? x0 : x0 + int32_t((int64_t(s) * dx) / dy);
    } else {
        int32_t s = dx >= 0 ? d : -d;
        *outX = x0 + s;
        *outY = y0 + int32_t((int64_t(s) * dy) / dx);
    }
}

float AngleTo(float x0, float y0, float x1, float y1) {
    const float kPi = 3.14159265358979f;
    float dx = x1 - x0, dy = y1 - y0;
    // Angle 0 points toward growing y, and angles rise through negative x (pi/2), negative y (pi)
    // and positive x (3pi/2). Identical points give 0.
    if (dx == 0.0f) return dy < 0.0f ? kPi : 0.0f;
    if (dy == 0.0f) return dx < 0.0f ? kPi / 2.0f : kPi * 1.5f;
    float a = acosf(dx / hypotf(dx, fabsf(dy)));
    if (dy < 0.0f) a = 2.0f * kPi - a;
    // acosf measures from positive x, so a quarter turn is taken off to start at positive y, and
    // negative results wrap back into range. A step of (1,1) gives pi/4, then -pi/4, then 7pi/4.
    a -= kPi / 2.0f;
    if (a < 0.0f) a += 2.0f * kPi;
    return a;
}

bool PointInRect(int32_t x, int32_t y, const RectXYWH& r) {
    return r.x <= x && x < r.x + r.w && r.y <= y && y < r.y + r.h;
}

bool PointInFieldClip(int32_t x, int32_t y) { return PointInRect(x, y, {32, 60, 896, 480}); }

// The right and bottom edges count as inside, whereas PointInRect leaves them out.
bool PointInClipRect(int32_t x, int32_t y, const ClipRect& c) {
    return c.x <= x && x <= c.x + c.width && c.y <= y && y <= c.y + c.height;
}

int32_t ClipRectTo(const RectXYWH& clip, RectXYWH* r, int mode) {
    int32_t clipRight = clip.x + clip.w, clipBottom = clip.y + clip.h;
    // Mode 1 moves the rectangle into the clip area before shrinking it. The left and top limits
    // are applied after the right and bottom ones, so an oversized rectangle ends at the clip
    // origin.
    if (mode == 1) {
        if (r->x + r->w > clipRight) r->x -= (r->x + r->w) - clipRight;
        if (r->y + r->h > clipBottom) r->y -= (r->y + r->h) - clipBottom;
        if (r->x < clip.x) r->x = clip.x;
        if (r->y < clip.y) r->y = clip.y;
        if (r->w > clip.w) r->w = clip.w;
        if (r->h > clip.h) r->h = clip.h;
        return 0;
    }
    int32_t right = r->x + r->w, bottom = r->y + r->h;
    if (right > clip.x && bottom > clip.y && r->x < clipRight && r->y < clipBottom) {
        // The original width is the row length of the source image, so it is saved before the cuts
        // change r->w.
        int32_t width = r->w;
        if (right > clipRight) r->w -= right - clipRight;
        if (bottom > clipBottom) r->h -= bottom - clipBottom;
        int32_t cutLeft = 0, cutTop = 0;
        if (r->x < clip.x) {
            cutLeft = clip.x - r->x;
            r->x = clip.x;
            r->w -= cutLeft;
        }
        if (r->y < clip.y) {
            cutTop = clip.y - r->y;
            r->y = clip.y;
            r->h -= cutTop;
        }
        // This is the index of the first visible source pixel. Clip (0,0,100,100) with r
        // (-10,-5,50,20) leaves (0,0,40,15) and returns 5 * 50 + 10 = 260.
        return cutTop * width + cutLeft;
    }
    // Without overlap the size becomes zero, but the position is still pulled to the nearest point
    // inside the clip area.
    r->x = r->x < clip.x ? clip.x : (r->x < clipRight - 1 ? r->x : clipRight - 1);
    r->y = r->y < clip.y ? clip.y : (r->y < clipBottom - 1 ? r->y : clipBottom - 1);
    r->w = 0;
    r->h = 0;
    return 0;
}

int32_t ClipRectToClip(const ClipRect& clip, ClipRect* rect) {
    RectXYWH c{clip.x, clip.y, clip.width, clip.height};
    RectXYWH r{rect->x, rect->y, rect->width, rect->height};
    // The source offset that ClipRectTo returns is dropped; only the cut rectangle goes back to
    // the caller.
    ClipRectTo(c, &r, 0);
    rect->x = r.x;
    rect->y = r.y;
    rect->width = r.w;
    rect->height = r.h;
    return 0;
}

uint16_t BlendPixelRgb(uint16_t pixel, int r, int g, int b, float weight) {
    // The weight becomes a fraction of 256, so 0.5 is passed on as 128.
    return BlendRgb555(pixel, r, g, b, int(weight * 256.0f));
}

// ---------------------------------------------------------------------------
// Dungeon file search

CDgFileSearch::~CDgFileSearch() { Close(); }

static bool CollectName(const char* name, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(name);
    return true;
}

int CDgFileSearch::First() {
    // CollectName appends, so names from an earlier search must be cleared first. The search then
    // stands on the first name already; Next is called only for the second and later ones.
    Close();
    PlatListFiles(gTextBuffer, ".dg", CollectName, &names_);
    // Names come sorted, so the leading-dot names the search skips come first.
    size_t skip = 0;
    while (skip < names_.size() && names_[skip][0] == '.') ++skip;
    names_.erase(names_.begin(), names_.begin() + long(skip));
    return names_.empty() ? -1 : 0;
}

int CDgFileSearch::Next() {
    // Adding to the index rather than subtracting from the size keeps an empty list from wrapping
    // around. At the end the index stays on the last name.
    if (index_ + 1 >= names_.size()) return 0;
    ++index_;
    return 1;
}

const char* CDgFileSearch::Name() const { return index_ < names_.size() ? names_[index_].c_str() : ""; }

void CDgFileSearch::Close() {
    names_.clear();
    index_ = 0;
}
