// Screen transitions.
#include "engine/transitions.h"

#include <cstring>

#include "engine/base/geometry.h"
#include "engine/base/memory.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/play_state.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/rect.h"

// Per-row edge offsets of the ragged wipe; kept for the whole run.
static CMemBuffer gWipeOffsets;

namespace {

// Read as pairs with the columns below, the entries name each cell of a 3 x 3 block once: the
// corners (0,0), (2,2), (0,2), (2,0), then the centre (1,1), then the edge middles. Changing one
// table alone could repeat a cell and leave another uncopied.
constexpr int8_t kDissolveRows[9] = {0, 2, 0, 2, 1, 0, 2, 1, 1};
constexpr int8_t kDissolveColumns[9] = {0, 2, 2, 0, 1, 1, 1, 0, 2};

// Sets a transition's frame period and puts the old one back on every way out.
struct PeriodScope {
    uint16_t kept;
    // The period is stored as milliseconds times 100 in 16 bits: 40 ms gives 4000, and 655 ms is
    // the largest value that fits.
    explicit PeriodScope(int32_t ms) : kept(gFramePeriod) { gFramePeriod = uint16_t(ms * 100); }
    ~PeriodScope() { gFramePeriod = kept; }
};

bool ButtonHeld() { return (gMainWindow.flags & (CWind::kFlagLeftHeld | CWind::kFlagRightHeld)) != 0; }

// Presents, then waits until the frame clock is due, pumping messages between tries.
int32_t PresentAndHold() {
    if (ShowFrame(1) == -1) return -1;
    // The buttons are not looked at here, so the closing black or white frame stays up for its
    // full period even when the steps before it were cut short.
    while (!FrameDue()) {
        SleepMs(1);
        if (PumpMessages() == -1) return -1;
    }
    return 0;
}

// The pitch counts pixels, not bytes, because it is added to a 16-bit pointer; the callers also
// use it as the row width.
uint16_t* Row(const SurfaceView& v, int32_t y) { return v.Pixels16() + size_t(y) * size_t(v.pitch); }

// The whole source over the destination (the early end of the dissolve and the blinds).
void CopyPicture(const SurfaceView& destination, const SurfaceView& source) {
    const int32_t w = source.pitch < destination.pitch ? source.pitch : destination.pitch;
    const int32_t h = source.height < destination.height ? source.height : destination.height;
    for (int32_t y = 0; y < h; ++y) memcpy(Row(destination, y), Row(source, y), size_t(w) * 2);
}

SurfaceView ScreenCopyView() {
    SurfaceView v;
    gScreenCopy.GetView(v);
    return v;
}

}  // namespace

int32_t FadeInSteps() {
    PeriodScope period(40);
    ResetInput();
    for (int n = 0; n < 7; ++n) {
        // Each step starts again from the untouched copy, so the tables do not compound. Without a
        // copy the steps still run and take their time, but draw nothing.
        if (gScreenCopy.pixels) RecolorScreenCopy(gScreenView, gFadeTables[n]);
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) return 0;
        if (EndFrame() == -1) return -1;
    }
    return 0;
}

int32_t FadeToBlack(const SurfaceView& view, int32_t ms) {
    PeriodScope period(ms);
    ResetInput();
    for (int n = 0; n < 9; ++n) {
        // Table 5, the 6/8 step of the fade-in, is applied to the view's own pixels again and
        // again, so the darkening compounds: nine passes leave about 0.75^9, or 7.5 %. The fill
        // after the loop removes that rest.
        RecolorRect(view, 0, 0, view.pitch, view.height, gFadeTables[5]);
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) break;
        if (EndFrame() == -1) return -1;
    }
    FillRect(view, 0, 0, view.pitch, view.height, 0);
    return PresentAndHold();
}

int32_t WhiteOut() {
    PeriodScope period(33);
    ResetInput();
    for (int i = 1; i <= 15; ++i) {
        // The factor falls from 0.9375 at i = 1 to 0.0625 at i = 15; the sixteenth step would be 0
        // and is replaced by the plain fill below. 248 is 31 << 3, the full value of a five-bit
        // channel, which matches 0x7FFF there.
        BlendScreenCopy(gScreenView, 248, 248, 248, 1.0f - float(i) * 0.0625f);
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) break;
        if (EndFrame() == -1) return -1;
    }
    const SurfaceView copy = ScreenCopyView();
    FillRect(gScreenView, 0, 0, copy.pitch, copy.height, 0x7FFF);
    return PresentAndHold();
}

int32_t RaggedWipe() {
    PeriodScope period(30);
    ResetInput();
    const SurfaceView& frame = gScreenView;
    const SurfaceView copy = ScreenCopyView();
    const int32_t width = frame.pitch;
    const int32_t rows = frame.height;
    const uint32_t bytes = uint32_t(rows) * 2;
    // The buffer only grows and is kept between wipes. A failed allocation returns -1, which
    // callers cannot tell from a quit.
    if (gWipeOffsets.size < bytes && gWipeOffsets.Alloc(bytes) != 0) return -1;
    int16_t* offset = reinterpret_cast<int16_t*>(gWipeOffsets.data);
    const int32_t spread = (width * 2 / 11) / 2;  // 87 for the 960-pixel frame
    // Rows start at or left of the frame's edge by differing amounts, which gives the ragged front
    // from the first frame on.
    for (int32_t y = 0; y < rows; ++y) offset[y] = int16_t(-RandomBelow(spread));

    // Counted with the smallest step of 30: (87 + 960) / 30 = 34 frames for the 960-pixel frame.
    const int32_t frames = (spread + width) / 30;
    const int32_t copyRows = copy.pixels ? (copy.height < rows ? copy.height : rows) : 0;
    const int32_t copyWidth = copy.pitch < width ? copy.pitch : width;
    for (int32_t f = 0; f < frames; ++f) {
        for (int32_t y = 0; y < rows; ++y) {
            const int32_t old = offset[y];
            const int32_t step = RandomBelow(15) + 30;
            // The offset advances before the skip below, so a row still left of the frame keeps
            // moving towards it.
            offset[y] = int16_t(old + step);
            if (old + step < 0 || old >= width || y >= copyRows) continue;
            // Only the strip crossed in this frame is copied; earlier strips remain in the frame
            // buffer. With old = -10 and step = 35, columns 0 to 24 are copied.
            const int32_t from = old < 0 ? 0 : old;
            const int32_t to = old + step < copyWidth ? old + step : copyWidth;
            if (to > from) memcpy(Row(frame, y) + from, Row(copy, y) + from, size_t(to - from) * 2);
        }
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) {
            // An early end skips the remaining steps but still leaves the complete new picture on
            // screen, without waiting out the period.
            if (copy.pixels) CopyPicture(frame, copy);
            return ShowFrame(1) == -1 ? -1 : 0;
        }
        if (EndFrame() == -1) return -1;
    }
    return 0;
}

void DissolveStep(const SurfaceView& destination, const SurfaceView& source, int32_t step) {
    // The check keeps step inside the two nine-entry tables.
    if (step < 0 || step > 8) return;
    const int32_t w = source.pitch < destination.pitch ? source.pitch : destination.pitch;
    const int32_t h = source.height < destination.height ? source.height : destination.height;
    // Step 1, for example, starts at row 2 and column 2 and copies every third pixel from there:
    // 2, 5, 8 and so on in both directions.
    for (int32_t y = kDissolveRows[step]; y < h; y += 3) {
        const uint16_t* s = Row(source, y);
        uint16_t* d = Row(destination, y);
        for (int32_t x = kDissolveColumns[step]; x < w; x += 3) d[x] = s[x];
    }
}

int32_t Dissolve3x3(const SurfaceView& destination, const SurfaceView& source, int32_t ms) {
    PeriodScope period(ms);
    ResetInput();
    // The nine steps together touch each pixel of the common area once, so a full run needs no
    // closing CopyPicture.
    for (int32_t step = 0; step < 9; ++step) {
        DissolveStep(destination, source, step);
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) {
            CopyPicture(destination, source);
            return ShowFrame(1) == -1 ? -1 : 0;
        }
        if (EndFrame() == -1) return -1;
    }
    return 0;
}

void BlendRow(uint16_t* destination, const uint16_t* source, int32_t count, float factor) {
    // The weight is in 256ths, cut to a whole number: a factor of 0.4 gives 102. The destination's
    // five-bit channels are widened by << 3 for the blend, so 31 becomes 248.
    const int32_t w = uint16_t(int32_t(factor * 256.0f));
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t d = destination[i];
        destination[i] = BlendRgb555(source[i], ((d >> 10) & 31) << 3, ((d >> 5) & 31) << 3, (d & 31) << 3, w);
    }
}

int32_t BlindsTransition(const SurfaceView& destination, const SurfaceView& source, uint16_t, uint16_t,
                         float factor, int32_t ms) {
    PeriodScope period(ms);
    ResetInput();
    // A 540-row picture gives 54 bands. Only full bands are animated, so rows past the last
    // multiple of ten are not drawn by the steps.
    const int32_t bands = (source.height < destination.height ? source.height : destination.height) / 10;
    const int32_t width = source.pitch < destination.pitch ? source.pitch : destination.pitch;
    // Starting at -4 gives row 0 of each band the same lead-in as the others: row r is blended at
    // i = r - 4 to r - 1 and copied exactly at i = r. The blends build on each other, so a factor
    // of 0.25 leaves 0.75^4, about 32 %, of the old picture before the copy.
    for (int32_t i = -4; i <= 9; ++i) {
        for (int32_t b = 0; b < bands; ++b) {
            const int32_t top = b * 10;
            if (i >= 0) memcpy(Row(destination, top + i), Row(source, top + i), size_t(width) * 2);
            for (int32_t k = 1; k <= 4; ++k) {
                const int32_t r = i + k;
                if (r >= 0 && r <= 9) BlendRow(Row(destination, top + r), Row(source, top + r), width, factor);
            }
        }
        if (ShowFrame(1) == -1) return -1;
        if (ButtonHeld()) {
            CopyPicture(destination, source);
            return ShowFrame(1) == -1 ? -1 : 0;
        }
        if (EndFrame() == -1) return -1;
    }
    return 0;
}

void BlurRect(const SurfaceView& view, const ClipRect& rect) {
    // The rectangle is kept inside the view.
    ClipRect r = rect;
    ClipRectToClip(ViewClip(view), &r);
    // Each pixel is mixed with a neighbour column and a neighbour row, so anything smaller than 2
    // x 2 has nothing to mix.
    if (r.width < 2 || r.height < 2) return;
    constexpr uint16_t kMasks[3] = {0x7C00, 0x03E0, 0x001F};
    auto mix = [&](uint16_t p, uint16_t a, uint16_t b, uint16_t c) {
        uint16_t out = 0;
        for (uint16_t m : kMasks) {
            // The pixel keeps half its weight and its three neighbours share the other half: with
            // p = 0 and neighbours of 31 in the low channel, (93 / 3 + 0) / 2 = 15. The sums need
            // 32 bits because three top channels overflow 16, and the mask below drops fractions
            // that would spill into the next channel.
            const uint32_t avg = ((uint32_t(a & m) + uint32_t(b & m) + uint32_t(c & m)) / 3 + uint32_t(p & m)) / 2;
            out = uint16_t(out | (avg & m));
        }
        return out;
    };
    // The last column and row that still have a neighbour inside the rectangle: x = 0 with width
    // 10 gives 8, which reads column 9.
    const int32_t x1 = r.x + r.width - 2;
    const int32_t y1 = r.y + r.height - 2;
    // Going right and down, each pixel reads only neighbours this pass has not changed yet.
    // Another direction would feed results back in and smear the picture.
    for (int32_t y = r.y; y <= y1; ++y) {
        uint16_t* row = Row(view, y);
        const uint16_t* below = Row(view, y + 1);
        for (int32_t x = r.x; x <= x1; ++x) row[x] = mix(row[x], row[x + 1], below[x], below[x + 1]);
    }
    // The mirrored pass runs from the bottom right and reads left and above, again before those
    // pixels change, which balances the one-sided pull of the first pass.
    for (int32_t y = y1; y >= r.y; --y) {
        const uint16_t* above = Row(view, y);
        uint16_t* row = Row(view, y + 1);
        for (int32_t x = x1; x >= r.x; --x) row[x + 1] = mix(row[x + 1], row[x], above[x + 1], above[x]);
    }
}

void ReleaseWipeBuffer() { gWipeOffsets.Free(); }

int32_t OnGameCleared() {
    // Sets bit 0 and keeps the other unlocks, so clearing the game again changes nothing.
    gSpecialUnlocks |= 1;
    return 0;
}
