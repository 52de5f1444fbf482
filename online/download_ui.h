// What the download screen, the play list and the upload draw alike.
#pragma once

#include <cstdint>

#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "sound/sound.h"
#include "ui/table_view.h"

// The band shown while a request blocks the frame.
inline constexpr const char* kWaitingText = "Waiting...";
// Outline of the network messages and colour of the screens' captions.
inline constexpr uint16_t kNetMessageOutline = 0x2C9F;
inline constexpr uint16_t kCaptionColour = 0x7FC2;

// The whole frame at half brightness.
inline void DimScreen() { RecolorRect(gScreenView, 0, 0, 960, 540, gFadeTables[3]); }

// The column callback both lists share: the first call numbers the sort
// records and sorts them by the first column; a header chosen re-sorts by its
// column (sound 3); the second button on a header plays sound 2.
inline int32_t HandleSortColumn(CTableView* table, int32_t column, int32_t event, int32_t firstColumn,
                                void (*sort)(CTableView*, int32_t)) {
    CSortList& list = table->sortList;
    if (list.user[0] == 0) {
        list.user[0] = 1;
        for (int32_t i = 0; i < list.count; ++i) list.records[i].payload = uintptr_t(i);
        sort(table, firstColumn);
    }
    if (event == kTableActivate) {
        PlaySe(3, 0);
        sort(table, column);
    } else if (event == kTableRightHeld) {
        PlaySe(2, 0);
    }
    return 0;
}
