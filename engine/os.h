// OS services, system message boxes and small shared helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ClipRect;

extern const char* gBoxCaption;
extern char gErrorBoxText[3136];
extern char gUtf8Buffer[260];
extern char gTextBuffer[2048];

// System message boxes, owned by the main window once it exists.
// ErrorBox formats with printf rules: pass outside text only as an argument.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Flags & 15: 0 OK, 1 Yes/No, 2 OK/Cancel, 3 Yes/No/Cancel; 0x80 exclamation,
// 0x40 question, 0x20 error (0x60 exclamation). Returns 0 OK/Yes, 1 No, -1 else.
int AskBox(uint32_t flags, const char* text, const char* caption);
int AskBoxOwned(void* owner, uint32_t flags, const char* text);
int MapBoxAnswer(int systemAnswer);

// Dispatches queued window messages; -1 when the quit message is pending (it stays queued).
int PumpMessages();

uint32_t GetTimeMs();
void GetLocalDateTime(uint16_t* year, uint16_t* month, uint16_t* dayOfWeek, uint16_t* day, uint16_t* hour,
                      uint16_t* minute, uint16_t* second, uint16_t* millisecond);
uint32_t GetFreeDiskMb();
int32_t DisplayBitsPerPixel();
int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t AsyncKeyState(int vk);
void FlushAsyncKeys();
void OpenWebsite();
extern const char* gWebsiteUrl;  // a setting of the build
int MakeDirectory(const char* path);
int DeleteTextBufferFile();

// Window helpers (nothing for no window).
void SetWindowDisabled(bool disabled);
void BringWindowToTop();
void RepaintWindow();
void HideSystemCursor();

// Text.
// Converts Shift-JIS to UTF-8 into gUtf8Buffer; nullptr when it does not fit.
const char* AnsiToUtf8(const char* text);
// 0, or -1 when it does not fit (out is then an empty text).
int Utf8ToAnsi(const char* utf8, char* out, uint32_t outSize);
int IsSjisLeadByte(uint8_t c);
int IsSjisLeadByteInText(uint8_t c);
void UpperAscii(char* text);
int StripFileName(char* path);
void CopyString(char* dst, const char* src);
void ClearBytes(void* p, uint32_t count);

// Numbers, bits and geometry.
struct RectXYWH {
    int32_t x, y, w, h;
};
struct PathPair {
    uint32_t high, low;
};
int CountBits(uint32_t v);
void SetBit(uint8_t* bits, int32_t i);
int TestBit(const uint8_t* bits, int32_t i);
void ShiftPairRight2(PathPair* p);
void ShiftPairLeft2(PathPair* p);
int32_t AddTenPercent(int32_t x);
void StepToward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t d, int32_t* outX, int32_t* outY);
float AngleTo(float x0, float y0, float x1, float y1);
bool PointInRect(int32_t x, int32_t y, const RectXYWH& r);
bool PointInFieldClip(int32_t x, int32_t y);
bool PointInClipRect(int32_t x, int32_t y, const ClipRect& c);
int32_t ClipRectTo(const RectXYWH& clip, RectXYWH* rect, int mode);
int32_t ClipRectToClip(const ClipRect& clip, ClipRect* rect);
uint16_t BlendPixelRgb(uint16_t pixel, int r, int g, int b, float weight);

// Dungeon files of a folder (gTextBuffer holds the folder with its separator).
class CDgFileSearch {
public:
    CDgFileSearch() = default;
    ~CDgFileSearch();
    int First();
    int Next();
    const char* Name() const;
    void Close();

private:
    std::vector<std::string> names_;
    size_t index_ = 0;
};
