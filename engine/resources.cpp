// The version stamp check and the resource loads from the main archive.
#include "engine/resources.h"

#include <cstdio>

#include "engine/base/archive.h"
#include "engine/base/boxes.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "graphics/bitmap_font.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"

namespace {

// A sheet or picture that refuses the image has freed it; that is a failed load.
int TakeSheet(void* target, uint8_t* block, uint32_t size) {
    // The untyped target must really be a CV12HF. LoadDataSheet ensures this by handing over its
    // sheet together with this callback, as LoadDataPicture does for CVH.
    return static_cast<CV12HF*>(target)->AttachAndConvert(block, size) == 0 ? 0 : -1;
}

int TakePicture(void* target, uint8_t* block, uint32_t size) {
    return static_cast<CVH*>(target)->AttachVh(block, size) == 0 ? 0 : -1;
}

int TakeMainVha(void*, uint8_t* block, uint32_t size) { return AttachMainVha(block, size) == 0 ? 0 : -1; }

}  // namespace

int LoadDataSheet(const char* path, CV12HF* sheet) { return LoadDataEntry(path, false, TakeSheet, sheet); }

int LoadDataPicture(const char* path, CVH* picture) { return LoadDataEntry(path, false, TakePicture, picture); }

int LoadMainVha() { return LoadDataEntry("DATAF\\main.vha", false, TakeMainVha, nullptr); }

// Returns 0 for a matching stamp, 1 for a different or unreadable number pair and -1 when the file
// cannot be loaded.
int CheckDataVersion() {
    CMemBuffer text;
    if (LoadDataBytes("DATAF\\ver.txt", &text, true) != 0) return -1;
    int major = 0;
    int minor = 0;
    // An empty stamp has no terminator of its own and holds no numbers.
    bool right = text.size > 0 && std::sscanf(reinterpret_cast<const char*>(text.data), "%d %d", &major, &minor) == 2 &&
                 major == 170 && minor == 2;
    // The numbers are already parsed into locals here, so the text can go before the result is
    // returned.
    text.Free();
    return right ? 0 : 1;
}

// The sprite fonts, then the bitmap font's glyph sheet and advance table.
static int LoadFonts() {
    char path[32];
    for (int i = 0; i < kAlphaFontCount; ++i) {
        std::snprintf(path, sizeof path, "DATAF\\font_alf%02d.v12", i);
        if (LoadDataSheet(path, &gAlphaFonts[i]) != 0) return -1;
    }
    if (LoadDataSheet("DATAF\\font_num.v12", &gNumberFont) != 0) return -1;
    if (LoadDataSheet("DATAF\\font_kana.v12", &gKanaFont) != 0) return -1;
    CBitmapFont& font = gFonts[0];
    if (LoadDataSheet("DATAF\\FONT_PLUM3.V12", &font.glyphs) != 0) return -1;
    CMemBuffer widths;
    if (LoadDataBytes("DATAF\\pf_PLUM3.pff", &widths) != 0) return -1;
    // The result is kept so that the buffer is freed whether or not the table was accepted.
    const int loaded = font.LoadWidthTable(widths.data, widths.size);
    widths.Free();
    if (loaded != 0) return -1;
    font.ResetMetrics();
    return 0;
}

int LoadBaseResources() {
    // Both a missing and a differing stamp end here. Only this failure shows a box; the later ones
    // just return -1. The message replaces whatever gTextBuffer held.
    if (CheckDataVersion() != 0) {
        std::snprintf(gTextBuffer, sizeof gTextBuffer,
                      "Failed to load %s. \nOr the version is different.\n%s のLOADに失敗しました。\n又はバージョンが違います。",
                      kDataArchive, kDataArchive);
        AskBox(0, gTextBuffer, "Morvane2");
        return -1;
    }
    // Every load below shares the one open archive.
    if (OpenDataArchive(kDataArchive, false) != 0) return -1;
    // The chain stops at the first failed load. Sheets loaded before it stay loaded, but the
    // archive is closed on this path too.
    if (LoadFonts() != 0 || LoadDataSheet("DATAF\\curs.v12", &gCursorSheet) != 0 ||
        LoadDataSheet("DATAF\\mes_box.v12", &gMesBoxSheet) != 0 || LoadDataSheet("DATAF\\trap.v12", &gTrapSheet) != 0 ||
        LoadDataSheet("DATAF\\effect.v12", &gEffectSheet) != 0) {
        CloseDataArchive();
        return -1;
    }
    CloseDataArchive();
    return 0;
}

void ReleaseScreenImages() {
    for (CVH& picture : gTitleImages) picture.Free();
    gMainVha.FreeData();
}

// Runs the loads with "dataf.le7" open for all of them; stops at the first failure.
template <class Loads>
static int WithDataArchive(Loads loads) {
    if (OpenDataArchive(kDataArchive, false) != 0) return -1;
    // loads reports success as true, which is turned into the 0 or -1 used elsewhere. The result
    // is stored so that the archive closes before returning.
    const int result = loads() ? 0 : -1;
    CloseDataArchive();
    return result;
}

int LoadTitleImages() {
    // The title and shop screens use the same two picture slots, so the old screen's images are
    // freed before new ones arrive. A failed load therefore does not bring the previous images
    // back.
    ReleaseScreenImages();
    return WithDataArchive([] {
        return LoadDataPicture("DATAF\\title01.vh", &gTitleImages[0]) == 0 &&
               LoadDataPicture("DATAF\\title02.vh", &gTitleImages[1]) == 0 &&
               LoadDataSheet("DATAF\\main.v12", &gMainSheet) == 0 && LoadDataSheet("DATAF\\chr.v12", &gChrSheet) == 0 &&
               LoadDataSheet("DATAF\\KES.v12", &gKesSheet) == 0;
    });
}

int LoadStoryBackground(CVH* picture) {
    return WithDataArchive([picture] { return LoadDataPicture("DATAF\\story_bg.vh", picture) == 0; });
}

int LoadShopImages() {
    ReleaseScreenImages();
    return WithDataArchive([] {
        // Slot 0 is created as a 960 by 540 picture rather than loaded; the shop background goes
        // into slot 1.
        return gTitleImages[0].Create(960, 540) == 0 && LoadDataPicture("DATAF\\shop_bg.vh", &gTitleImages[1]) == 0 &&
               LoadMainVha() == 0;
    });
}

int LoadDungeonTileSheet(int n) {
    // Zero or a negative number means no tile sheet: the current one is released and that counts
    // as success.
    if (n <= 0) {
        gDungeonSheet.Release();
        return 0;
    }
    char path[32];
    // The number is padded to two digits, so 7 loads DG07.V12.
    std::snprintf(path, sizeof path, "DATAF\\DG%02d.V12", n);
    return LoadDataSheet(path, &gDungeonSheet);
}

int LoadBackgroundPicture() {
    char path[32];
    // The number is fixed at 1, so the path is always BG01.VH in the DATAF folder.
    std::snprintf(path, sizeof path, "DATAF\\BG%02d.VH", 1);
    return LoadDataPicture(path, &gBgImage);
}
