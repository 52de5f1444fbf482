// The version stamp check and the resource loads from the main archive.
#include "engine/resources.h"

#include <cstdio>

#include "engine/archive.h"
#include "engine/memory.h"
#include "engine/os.h"

int CheckDataVersion() {
    CMemBuffer text;
    if (LoadDataBytes("DATAF\\ver.txt", &text, true) != 0) return -1;
    int major = 0;
    int minor = 0;
    // An empty stamp has no terminator of its own and holds no numbers.
    bool right = text.size > 0 && std::sscanf(reinterpret_cast<const char*>(text.data), "%d %d", &major, &minor) == 2 &&
                 major == 170 && minor == 2;
    text.Free();
    return right ? 0 : 1;
}

int LoadBaseResources() {
    if (CheckDataVersion() != 0) {
        std::snprintf(gTextBuffer, sizeof gTextBuffer,
                      "Failed to load %s. \nOr the version is different.\n%s のLOADに失敗しました。\n又はバージョンが違います。",
                      kDataArchive, kDataArchive);
        AskBox(0, gTextBuffer, "Morvane2");
        return -1;
    }
    // Every load below shares the one open archive.
    if (OpenDataArchive(kDataArchive, false) != 0) return -1;
    // The fonts and the start-up sheets are loaded here once the sheet, picture
    // and font classes exist: the six alphabet fonts, the number and kana fonts,
    // the glyph sheet and width table of the bitmap font, then the pointer,
    // message-box, trap and effect sheets.
    CloseDataArchive();
    return 0;
}

// Screen pictures come with the picture and sheet classes.
void ReleaseScreenImages() {}
int LoadTitleImages() { return 0; }
int LoadShopImages() { return 0; }
int LoadDungeonTileSheet(int) { return 0; }
int LoadBackgroundPicture() { return 0; }
