// The download screen, its table callbacks and the download of one file.
#include "online/downloads.h"

#include <cstdio>
#include <cstring>

#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/play_globals.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/main_loop.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/rect.h"
#include "graphics/sprite_font.h"
#include "online/http.h"
#include "online/download_ui.h"
#include "online/reply_fields.h"
#include "shell/achievements.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/message_box.h"
#include "ui/panels.h"
#include "ui/table_view.h"
#include "ui/text_colors.h"

namespace {

// Fetches the service's dungeon list, shows it in a sortable table and stores a chosen dungeon in
// the "UserDG" folder. RunDownloadScreen requests "dl.txt", ParseDownloadList turns it into rows,
// and the table calls back SortDownloadList for its headers and DownloadListRow for its lines. The
// table's sort records hold row indices, so sorting moves the records and leaves the rows in
// place. Requests are written into the shared gTextBuffer, which must be filled again before each
// one. A result of -1 means quit and is passed straight up.
DownloadRow gRows[kDownloadRowCapacity];

// The values are indices into kDownloadColumns, so the two must keep the same order.
enum : int32_t {
    kColumnUpdate = 0,
    kColumnDungeon = 1,
    kColumnDownloads = 2,
};

// The fourth entry, empty and of width 0, is not counted: the screen passes 3 as the number of
// columns.
const TableColumn kDownloadColumns[4] = {
    {"Update", 150}, {"Dungeon Data", 400}, {"Downloads", 150}, {"", 0}};

// The row a table position shows, through the sort record of that position;
// nullptr past the list.
DownloadRow* RowAt(const CTableView* table, int32_t position) {
    // A table can ask for a position beyond a short list, or before any records exist; both give
    // nullptr, and the row callback then does nothing.
    if (position < 0 || position >= table->sortList.count || !table->sortList.records) return nullptr;
    const uintptr_t index = table->sortList.records[position].payload;
    // The payload is unsigned, so this one comparison bounds it to the 320 rows.
    return index < uintptr_t(kDownloadRowCapacity) ? &gDownloadRows[index] : nullptr;
}

// The records keyed for one column, from the rows they name (a reversal moves
// key1 with the record but leaves key2 in place, so every sort keys afresh).
void KeyRecords(CTableView* table, int32_t column) {
    // The payloads must already number the rows, which HandleSortColumn does on its first call,
    // before it sorts.
    CSortList& list = table->sortList;
    for (int32_t i = 0; i < list.count; ++i) {
        SortRecord& r = list.records[i];
        const DownloadRow& row = gDownloadRows[r.payload];
        // The download count goes into key2 whatever the column, while key1 or the text carries
        // the column chosen.
        r.key2 = row.downloads;
        if (column == kColumnDownloads)
            r.key1 = row.downloads;
        else
            r.SetText(column == kColumnDungeon ? row.file : row.date);
    }
}

// Keys the records, sorts them, then turns the order round when kSortDescending is clear.
// RunDownloadScreen clears that flag to get the newest date on top.
void SortRecords(CTableView* table, int32_t column) {
    KeyRecords(table, column);
    if (column == kColumnDownloads)
        table->sortList.SortByKeys(-1);
    else
        table->sortList.SortByText();
    if (!(table->sortFlags & kSortDescending)) table->sortList.Reverse();
}

// Two bytes is the length of the "--" mark. A name that can be downloaded has at least four bytes
// ("a.dg"), so it is never taken for a done row; an empty name counts as done.
bool IsDoneRow(const DownloadRow& row) { return std::strlen(row.file) <= 2; }

// The failure of a download: the connection-failed message; the row is then
// marked like a downloaded one.
int32_t DownloadFailed() {
    // Closing here lets callers fail at any step without tracking whether a connection is open;
    // NetClose does nothing when there is none. The result is 0 rather than an error because the
    // player may go on choosing.
    HttpClose();
    PlaySe(18, 0);
    if (ShowGameMessage(gScreenView, gMsgNet[0], 0, 0, kNetMessageOutline, 300) == -1) return -1;
    return 0;
}

}  // namespace

// The screen and its callbacks reach the rows through this pointer, never through gRows directly.
DownloadRow* gDownloadRows = gRows;

int32_t ParseDownloadList(const char* text, DownloadRow* rows, int32_t capacity) {
    // A negative capacity would become a huge size_t in the memset below, so it is treated as 0.
    if (capacity < 0) capacity = 0;
    std::memset(rows, 0, sizeof(DownloadRow) * size_t(capacity));
    if (!text) return 0;
    // Four separators make an entry and a remainder is dropped: 9 commas give 9 / 4 = 2 entries.
    // Capping the count keeps a longer list inside rows.
    int32_t count = CountFieldSeparators(text) / 4;
    if (count > capacity) count = capacity;
    const char* p = text;
    int32_t n = 0;
    while (n < count) {
        DownloadRow& row = rows[n];
        int32_t unused = 0;
        p = ReadTextField(p, row.date, sizeof row.date);
        p = ReadIntField(p, &row.downloads);
        p = ReadTextField(p, row.file, sizeof row.file);
        // The fourth field has to be read although its value is dropped, since p must stand at the
        // next entry's date.
        p = ReadIntField(p, &unused);
        ++n;
        // The text can end before the counted entries do. The entry just read still counts.
        if (!*p) break;
    }
    return n;
}

// Walks the name by characters, counting bytes in n, and checks the extension last. The name comes
// from the service and ends up both in a request and in a local path.
bool IsSafeDungeonFileName(const char* name) {
    if (!name || name[0] == '.') return false;
    size_t n = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p;) {
        const uint8_t c = *p;
        // First bytes of Shift-JIS two-byte characters. Their second byte can be 0x5C, the code of
        // '\\', so stepping over the pair keeps such a character from being refused as a path
        // separator.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead) {
            // A name cut after a first byte has its NUL here, which is below 0x40; returning now
            // also stops p from stepping past the end.
            if (p[1] < 0x40) return false;  // a cut character (or a control byte behind a first byte)
            p += 2;
            n += 2;
            continue;
        }
        if (c <= 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
        ++p;
        ++n;
    }
    // The upper limit leaves room for the NUL in DownloadRow::file: 88 - 1 = 87 bytes.
    if (n < 4 || n > size_t(kDownloadFileBytes - 1)) return false;
    // For "a.dg", n is 4 and ext points at offset 1. The '.' cannot be half of a two-byte
    // character, as second bytes below 0x40 were refused above.
    const char* ext = name + n - 3;
    return ext[0] == '.' && (ext[1] == 'd' || ext[1] == 'D') && (ext[2] == 'g' || ext[2] == 'G');
}

int32_t SortDownloadList(CTableView* table, int32_t column, int32_t event) {
    return HandleSortColumn(table, column, event, kColumnUpdate, SortRecords);
}

int32_t DownloadListRow(CTableView* table, int32_t position, int32_t event) {
    DownloadRow* row = RowAt(table, position);
    if (!row) return 0;
    switch (event) {
        case kTableActivate: {
            // A done row no longer holds its file name, so there is nothing to fetch again.
            if (IsDoneRow(*row)) {
                PlaySe(5, 0);
                return 1;
            }
            PlaySe(3, 0);
            const int32_t r = DownloadDungeonFile(row->file);
            if (r == -1) return -1;
            // The player chose to stop after this download; the row is left unmarked.
            if (r == 1) return 1;
            // Marks the row in place, after success and after a shown failure alike. The sort
            // records keep their old keys until the next sort, so the row does not jump.
            std::snprintf(row->file, sizeof row->file, "--");
            std::snprintf(row->date, sizeof row->date, "--");
            return 0;
        }
        case kTableRightHeld:
            PlaySe(2, 0);
            return 0;
        case kTableDraw:
            break;
        default:
            return 0;
    }
    int32_t x, y;
    table->GetRowOrigin(position, &x, &y);
    // The date in the default colour, whatever markup a file name before it left in force.
    gFonts[0].SetPalette(gFonts[0].defaultPalette);
    DrawTextInColor(gScreenView, table->GetColumnX(kColumnUpdate, 1), y + 4, row->date, -1, 1, 16, 0, 0);
    table->DrawCellText(kColumnDungeon, position, row->file);
    const int32_t mid = table->GetColumnX(kColumnDownloads, 1);
    // The count stays in the row and still keys the "Downloads" column, but is no longer shown.
    if (IsDoneRow(*row)) {
        gFonts[0].SetPalette(gFonts[0].defaultPalette);
        DrawTextInColor(gScreenView, mid, y + 4, "--", -1, 1, 16, 0, 0);
    } else {
        DrawNumber(gScreenView, mid, y + 5, row->downloads, 0, 1, 0, 0, 1.0f);
    }
    return 0;
}

int32_t DownloadDungeonFile(const char* file) {
    PlaySe(43, 0);
    // The banner needs a frame of its own before the requests, because nothing is drawn while they
    // block.
    DrawWaitingBanner(gScreenView, 100, kWaitingText);
    if (ShowFrame(1) == -1) return -1;
    // The name becomes part of a path: only a plain ".dg" name is fetched.
    if (!IsSafeDungeonFileName(file)) return DownloadFailed();

    if (HttpConnect() != 0) return DownloadFailed();
    const int n = std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/dg/%s", gServiceHost, file);
    if (n < 0 || size_t(n) >= sizeof gTextBuffer) return DownloadFailed();
    CMemBuffer body;
    // The 0 leaves the bytes unconverted: a dungeon file is not text, and a conversion from UTF-8
    // would alter it. An empty body counts as a failure too.
    const int32_t size = HttpGetBody(body, 0);
    if (size <= 0) return DownloadFailed();
    HttpClose();
    if (PumpMessages() == -1) return -1;

    char folder[2048];
    char path[2048];
    const int nf = std::snprintf(folder, sizeof folder, "%s%s", gExeDir, "UserDG");
    const int np = std::snprintf(path, sizeof path, "%s\\%s", folder, file);
    if (nf < 0 || size_t(nf) >= sizeof folder || np < 0 || size_t(np) >= sizeof path) return DownloadFailed();
    MakeDirectory(folder);
    // Must be asked before the write, after which the file exists in any case and no download
    // would be counted.
    const int existed = CWinFile::Exists(path);
    // A file that could not be written is a failed download, not a finished one.
    if (WriteFileAtomic(path, body.data, uint32_t(size)) != 0) return DownloadFailed();

    if (!existed) {
        if (HttpConnect() != 0) return DownloadFailed();
        // HttpGetRaw sends gTextBuffer as it stands, whereas HttpGetBody converts it, so the name
        // is turned into UTF-8 here.
        const char* utf8 = AnsiToUtf8(file);
        if (!utf8) return DownloadFailed();
        const int nc = std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/dlcnt.php?f=%s", gServiceHost, utf8);
        if (nc < 0 || size_t(nc) >= sizeof gTextBuffer) return DownloadFailed();
        CMemBuffer answer;
        // HttpGetRaw fills a buffer its caller has sized. The answer is read only to complete the
        // request; its content is not looked at.
        if (answer.Alloc(1024) != 0) {
            HttpClose();
            return -1;
        }
        HttpGetRaw(answer);
        HttpClose();
        if (PumpMessages() == -1) return -1;
    }

    PlaySe(44, 0);
    if (UnlockAchievement(5) == -1) return -1;
    if (AutoSave(1) == -1) return -1;
    PlaySe(6, 0);
    // The requests are over, so gTextBuffer is free to hold the question.
    std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgNet[3], file);
    const int32_t answer = ShowMessageBox(0, gTextBuffer, kBoxYesNo, 1, 3, 3);
    if (answer == -1) return -1;
    return answer == 0 ? 0 : 1;
}

int32_t RunDownloadScreen() {
    PlaySe(6, 0);
    const int32_t asked = ShowMessageBox(0, gMsgNet[4], kBoxYesNo, 1, 3, 1);
    if (asked == -1) return -1;
    // Any answer but 0 skips the download and goes on to the play list, with the same play kind
    // set as after the table.
    if (asked != 0) {
        gPlayKind |= kPlayDownloaded;
        return 0;
    }

    PlaySe(9, 0);
    PlaySe(43, 0);
    DrawWaitingBanner(gScreenView, 100, kWaitingText);
    if (ShowFrame(1) == -1) return -1;

    CMemBuffer body;
    bool fetched = false;
    if (HttpConnect() == 0) {
        std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/%s", gServiceHost, "dl.txt");
        // The 1 converts the list to Shift-JIS, the encoding the field reader, the name check and
        // the local paths work in.
        fetched = HttpGetBody(body, 1) > 0;
    }
    // Closes on both outcomes, before a message or the table can keep the connection waiting.
    HttpClose();
    if (!fetched) {
        DimScreen();
        PlaySe(18, 0);
        return ShowGameMessage(gScreenView, gMsgNet[0], 0, 0, kNetMessageOutline, 300) == -1 ? -1 : 1;
    }

    if (WaitMs(100) == -1) return -1;
    const int32_t count =
        ParseDownloadList(reinterpret_cast<const char*>(body.data), gDownloadRows, kDownloadRowCapacity);
    // The rows hold their own copies of the fields, so the text can go before the table runs.
    body.Free();

    DimScreen();
    DrawCaptionBox(gScreenView, 0, -220, "- Select download Dungeon -", 0, kCaptionColour);
    if (ShowFrame(1) == -1) return -1;

    PlaySe(22, 0);
    CTableView table;
    table.background = 0x18C7;
    table.frameColour = 0x318C;
    table.light = 0x3DEF;
    table.dark = 0x294A;
    // Sorted by "Update", highest date first.
    table.sortFlags = uint16_t(table.sortFlags & ~(kSortColumnMask | kSortDescending));
    const int32_t r = table.Run(CenterTableX(kDownloadColumns, 3), 72, 16, kDownloadColumns, 3, 0, count, 24,
                                SortDownloadList, DownloadListRow, 0, 0, 0);
    if (r == -1) return -1;
    gPlayKind |= kPlayDownloaded;
    return 0;
}
