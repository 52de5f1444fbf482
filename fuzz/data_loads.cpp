// The loads from a damaged "dt/dataf.le7", each through the game's own path
// (program folder, archive, loader): the version stamp, the start-up
// resources and glyph widths, the screens' pictures and sheets, the sound
// effect bank, file sounds and voices. Every load ends with its result (0, or
// -1 with the archive's boxes); what loaded draws and plays inside its bounds,
// and a load that opened the archive for itself closes it again.
//
// Input: a mode byte, then either the whole archive file (odd mode) or, to
// damage the directory's records directly, a u16 length, the unpacked
// directory of that length and the bytes that follow the directory in the
// file (even mode). Bits 1-2 of the mode pick the sound volume.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "fuzz/archive_input.h"
#include "graphics/bitmap_font.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave_loader.h"

namespace {

constexpr int32_t kW = 960, kH = 540;

// A program folder of its own: gExeDir/dt/dataf.le7 is the input.
const std::string& ProgramFolder() {
    static const std::string dir = [] {
        std::string d = "/tmp/fuzz_data_loads_" + std::to_string(getpid()) + "/";
        std::string dt = d + "dt";
        std::remove((dt + "/dataf.le7").c_str());
        (void)!std::system(("mkdir -p '" + dt + "'").c_str());
        return d;
    }();
    return dir;
}

bool WriteArchive(const std::vector<uint8_t>& bytes) {
    const std::string path = ProgramFolder() + "dt/dataf.le7";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// A load that opens the archive for itself leaves none open, whatever its result.
void CheckClosed() { Check(gArchiveName == nullptr && !gArchive.IsOpen()); }

// Draws a few cells of every loaded sheet, the loaded pictures and, after a
// start-up that succeeded (the game draws nothing else), texts.
void UseLoaded(const SurfaceView& view, bool started) {
    const ClipRect clip = ViewClip(view);
    CV12HF* const sheets[] = {&gCursorSheet, &gMesBoxSheet, &gTrapSheet, &gEffectSheet, &gMainSheet,
                              &gChrSheet,    &gKesSheet,    &gDungeonSheet, &gNumberFont, &gKanaFont};
    for (CV12HF* s : sheets)
        for (int32_t c = 0; c < s->CellCount() && c < 8; ++c) {
            s->DrawCell(view, clip, 3 * c - 10, 2 * c - 6, c);
            s->DrawCellSoft(view, clip, kW - 5 * c, kH - 7, c);
        }
    for (CV12HF& s : gAlphaFonts)
        for (int32_t c = 0; c < s.CellCount() && c < 4; ++c) s.DrawCell(view, clip, -2, kH - 3, c);
    for (CVH& p : gTitleImages) p.BlitClipped(view, clip);
    gBgImage.BlitToView(view);
    DecodeVhaFrame(view);
    CBitmapFont& font = gFonts[0];
    if (started) {
        int32_t lines = 0;
        static const char kText[] = "Morvane2 $0迷宮$- 100% \n「あいう、。」ｱｲｳ";
        font.MeasureTextBlock(kText, &lines);
        font.DrawTextBlock(view, clip, kW / 2, kH - 30, kText, 1, 0, 0);
        DrawTextWrapped(view, clip, kW - 100, 10, 90, kText, 18);
    }
    gSpriteDigitStyle = 2;
    gSpriteDigitDy = -7;
    for (int f = 0; f < kAlphaFontCount; ++f) DrawSpriteText(view, clip, kW - 60, 5 + 10 * f, "Lv12 Ab.c", f, f % 3, f & 1);
    for (int s = 0; s < kNumberStyleCount; ++s) DrawNumber(view, kW - 40, kH - 20 + s, -12345 * s, s, s % 3, 1, s & 1, 1.0f);
}

void ReleaseAll() {
    ReleaseScreenImages();
    CV12HF* const sheets[] = {&gCursorSheet, &gMesBoxSheet, &gTrapSheet, &gEffectSheet, &gMainSheet, &gChrSheet,
                              &gKesSheet,    &gDungeonSheet, &gNumberFont, &gKanaFont, &gFonts[0].glyphs};
    for (CV12HF* s : sheets) s->Release();
    for (CV12HF& s : gAlphaFonts) s.Release();
    gBgImage.Free();
    CloseDataArchive();
    ReleaseAllSound();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The game's hooks and global objects, built once as the program entry builds them.
    static const bool ready = (InstallGameHooks(), CreateGlobalObjects(), true);
    (void)ready;
    const std::vector<uint8_t> file = (data[0] & 1) ? std::vector<uint8_t>(data + 1, data + size)
                                                    : fuzz_input::ArchiveFromDirectory(data + 1, size - 1);
    if (!WriteArchive(file)) return 0;
    static const uint32_t kVolumes[4] = {100, 50, 150, 84};

    headless::Reset();
    std::strcpy(gExeDir, ProgramFolder().c_str());
    gErrorFlags = 0;
    gSoundFlags = 0;
    Check(InitSound(nullptr) == 0);
    gSeVolume = kVolumes[(data[0] >> 1) & 3];
    gOptions.flags = kOptionSoundOn;
    gNextFileSlot = kFirstFileSlot;
    static std::vector<uint16_t> frame(size_t(kW) * kH);
    SurfaceView view;
    view.pixels = frame.data();
    view.pitch = kW;
    view.height = kH;
    gScreenView = view;

    // Each load as the game makes it; `always` when the load closes an archive
    // it opened on every path, else only after success (an entry missing
    // through a loader leaves the archive open).
    struct Step {
        int (*load)();
        bool always;
    };
    static const Step kSteps[] = {
        {CheckDataVersion, false},
        {LoadBaseResources, false},
        {BuildGlyphWidths, true},
        {LoadTitleImages, true},
        {LoadShopImages, true},
        {[] { return LoadStoryBackground(&gBgImage); }, true},
        {[] { return LoadDungeonTileSheet(1); }, false},
        {LoadBackgroundPicture, false},
        {LoadSeBank, true},
        {[] { return PlayNamedSe(1); }, true},
        {[] { return PlayNamedSe(17); }, true},
        {[] { return PlayVoice(3, 1); }, true},
        {[] { return PlaySeFile("DATAF\\se07.wav"); }, true},
    };
    bool started = false;
    for (const Step& step : kSteps) {
        const int r = step.load();
        if (step.load == LoadBaseResources) started = r == 0;
        Check(r == 0 || r == -1 || (step.load == CheckDataVersion && r == 1));
        if (r != -1 || step.always) CheckClosed();
        CloseDataArchive();
    }

    UseLoaded(view, started);
    for (int slot = 0; slot < kBgmSlot; ++slot)
        if (gWaveSlots[slot].format) PlaySe(slot, 0);
    headless::MixAudio(512);

    ReleaseAll();
    gScreenView = SurfaceView();
    return 0;
}
