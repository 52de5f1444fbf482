// The play list of downloaded dungeons and the load of the chosen one.
#include "online/play_list.h"

#include <cstdio>
#include <cstring>

#include "dungeon/dungeon_image.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "engine/base/dg_file_search.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/main_loop.h"
#include "graphics/sprite_font.h"
#include "online/download_ui.h"
#include "online/score_file.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/message_box.h"
#include "ui/panels.h"
#include "ui/table_view.h"

namespace {

ScoreRow gRows[kScoreRowCapacity];
// Holds the rows loaded from "sc.dat" apart from the files found in the folder, so that
// RunPlayListScreen can match the two by name.
ScoreRow gStoredRows[kScoreRowCapacity];
// An index into gScoreRows, not a table position, so it stays right however the table is sorted;
// -1 means nothing was chosen.
int32_t gChosenRow = -1;

enum : int32_t {
    kColumnDungeon = 0,
    kColumnScore = 1,
};

const TableColumn kPlayColumns[3] = {{"Dungeon Data", 400}, {"Your High score", 150}, {"", 0}};

// Goes from a table position through the sort record's payload to the row. The payload is compared
// unsigned, so a value outside the 300 rows gives nullptr and not a stray pointer.
ScoreRow* RowAt(const CTableView* table, int32_t position) {
    if (position < 0 || position >= table->sortList.count || !table->sortList.records) return nullptr;
    const uintptr_t index = table->sortList.records[position].payload;
    return index < uintptr_t(kScoreRowCapacity) ? &gScoreRows[index] : nullptr;
}

// An empty name and the "--" of a deleted file are both at most 2 bytes long, so neither can be
// chosen or deleted.
bool IsLiveRow(const ScoreRow& row) { return std::strlen(row.name) > 2; }

// A path in the "UserDG" folder into out: false when it does not fit.
bool UserDgPath(const char* name, char* out, size_t size) {
    // snprintf returns the length the whole path needs, so a result equal to size already means
    // that its last byte was cut to make room for the NUL.
    const int n = std::snprintf(out, size, "%s%s\\%s", gExeDir, "UserDG", name);
    return n >= 0 && size_t(n) < size;
}

// The records keyed for one column from the rows they name (every sort keys
// afresh: a reversal leaves key2 where it was).
void SortRecords(CTableView* table, int32_t column) {
    CSortList& list = table->sortList;
    for (int32_t i = 0; i < list.count; ++i) {
        SortRecord& r = list.records[i];
        const ScoreRow& row = gScoreRows[r.payload];
        if (column == kColumnScore) {
            r.key1 = row.bestScore;
            // Packs the first two name bytes into the second key: "Ab" gives 65 * 256 + 98 =
            // 16738. Bytes from 0x80 up count as negative.
            r.key2 = int32_t(int8_t(row.name[0])) * 256 + int32_t(int8_t(row.name[1]));
        } else {
            r.SetText(row.name);
            r.key2 = row.bestScore;
        }
    }
    if (column == kColumnScore)
        list.SortByKeys(-1);
    else
        list.SortByText();
    // With the descending flag set the order stays as the sort left it. RunPlayListScreen starts
    // with the flag set, which is why the names first appear ascending.
    if (!(table->sortFlags & kSortDescending)) list.Reverse();
}

}  // namespace

ScoreRow* gScoreRows = gRows;

int32_t SortPlayList(CTableView* table, int32_t column, int32_t event) {
    return HandleSortColumn(table, column, event, kColumnDungeon, SortRecords);
}

// A choice is passed on through gChosenRow, which RunPlayListScreen reads after the table has
// closed. -1 comes back when the message box reports a quit.
int32_t PlayListRow(CTableView* table, int32_t position, int32_t event) {
    ScoreRow* row = RowAt(table, position);
    if (!row) return 0;
    switch (event) {
        case kTableActivate:
            if (!IsLiveRow(*row)) return 0;
            PlaySe(3, 0);
            gChosenRow = int32_t(row - gScoreRows);
            return 1;
        case kTableRightHeld: {
            if (!IsLiveRow(*row)) return 0;
            PlaySe(6, 0);
            std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgNet[7], row->name);
            const int32_t answer = ShowMessageBox(0, gTextBuffer, kBoxOkCancel, 0, 3, 5);
            if (answer == -1) return -1;
            if (answer != 0) return 0;
            // gTextBuffer held the question until the box closed. It must hold the path now,
            // because DeleteTextBufferFile takes no argument.
            if (UserDgPath(row->name, gTextBuffer, sizeof gTextBuffer)) DeleteTextBufferFile();
            PlaySe(17, 0);
            // The row is renamed and not removed: the sort records refer to rows by index, so
            // moving rows up would make them name the wrong dungeons.
            std::memset(row->name, 0, sizeof row->name);
            std::snprintf(row->name, sizeof row->name, "--");
            row->bestScore = 0;
            return 0;
        }
        case kTableDraw:
            break;
        default:
            return 0;
    }
    int32_t x, y;
    table->GetRowOrigin(position, &x, &y);
    table->DrawCellText(kColumnDungeon, position, row->name);
    // Corrects the row itself and not just the number drawn, so a later sort by score also sees 0.
    if (row->bestScore < 0) row->bestScore = 0;
    DrawNumber(gScreenView, table->GetColumnX(kColumnScore, 1), y + 5, row->bestScore, 0, 1, 0, 0, 1.0f);
    return 0;
}

int32_t LoadChosenUserDungeon() {
    char path[2048];
    // Starting from 0 sends a path that does not fit down the same way as a failed load: the
    // message, then the title.
    int r = 0;
    if (UserDgPath(gUserDungeonName, path, sizeof path)) r = LoadDungeonImage(path, 0, 0, gDifficulty);
    if (r == -1) return -1;
    if (r == 1) return 0;
    PlaySe(18, 0);
    if (ShowGameMessage(gScreenView, gMsgNet[6], 0, 0, kNetMessageOutline, 0) == -1) return -1;
    if (ReturnToTitle(0) == -1) return -1;
    return 1;
}

int32_t RunPlayListScreen() {
    gEditorFlags &= ~kEditorRetry;
    std::memset(gScoreRows, 0, sizeof(ScoreRow) * kScoreRowCapacity);

    std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s%s\\", gExeDir, "UserDG");
    CDgFileSearch search;
    if (search.First() != 0) {
        PlaySe(18, 0);
        if (ShowGameMessage(gScreenView, gMsgNet[5], 0, 0, kNetMessageOutline, 0) == -1) return -1;
        if (ReturnToTitle(0) == -1) return -1;
        return 1;
    }
    int32_t count = 0;
    // The count is tested before Next, so the search stops at 300 files without writing behind the
    // last row.
    do {
        std::snprintf(gScoreRows[count].name, sizeof gScoreRows[count].name, "%s", search.Name());
        ++count;
    } while (count < kScoreRowCapacity && search.Next());
    search.Close();

    // Each file takes the score of its first record; "sc.dat" then lists exactly these files.
    std::memset(gStoredRows, 0, sizeof gStoredRows);
    int32_t stored = LoadScoreFile(gStoredRows);
    // Without a usable score file the list is still shown, with every score at 0 from the memset
    // above.
    if (stored < 0) stored = 0;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < stored; ++k)
            if (std::strncmp(gScoreRows[i].name, gStoredRows[k].name, kScoreRowNameBytes) == 0) {
                gScoreRows[i].bestScore = gStoredRows[k].bestScore;
                break;
            }
    SaveScoreFile(gScoreRows, count);

    DimScreen();
    DrawCaptionBox(gScreenView, 0, -220, "- Select play Dungeon -", 0, kCaptionColour);
    if (ShowFrame(1) == -1) return -1;

    PlaySe(22, 0);
    CTableView table;
    // Sorted by "Dungeon Data", names ascending.
    table.sortFlags = uint16_t((table.sortFlags & ~kSortColumnMask) | kSortDescending);
    gChosenRow = -1;
    const int32_t r = table.Run(CenterTableX(kPlayColumns, 0), 72, 16, kPlayColumns, 0, 0, count, 24, SortPlayList,
                                PlayListRow, 0, 0, 0);
    if (r == -1) return -1;
    // Still -1 when the table was closed without a choice; then the title is entered instead.
    if (gChosenRow >= 0) {
        std::memcpy(gUserDungeonName, gScoreRows[gChosenRow].name, sizeof gUserDungeonName);
        return LoadChosenUserDungeon();
    }
    PlaySe(17, 0);
    if (ReturnToTitle(0) == -1) return -1;
    return 1;
}
