// The download screen: the web service's list of dungeons other players made,
// in a sortable table; a chosen row is downloaded into the "UserDG" folder and
// its first download counted by the service.
#pragma once

#include <cstdint>

class CTableView;

enum : int32_t {
    kDownloadRowCapacity = 320,
    kDownloadDateBytes = 16,
    kDownloadFileBytes = 88,
};

// One entry of the list. A file of "--" marks a row downloaded (or failed)
// in this visit of the screen.
struct DownloadRow {
    char date[kDownloadDateBytes];  // as the service sends it
    int32_t downloads;
    char file[kDownloadFileBytes];
};
extern DownloadRow* gDownloadRows;  // the screen's 320 rows

// Fills rows (capacity of them, zeroed first) from the text of "dl.txt":
// entries of four ','-ended fields (date, download count, file name, a value
// not used). The entry count is the ',' outside two-byte characters / 4, at
// most capacity. Returns the entry count.
int32_t ParseDownloadList(const char* text, DownloadRow* rows, int32_t capacity);

// Whether a file name from the list may be joined to the "UserDG" folder: a
// plain name of at most 87 bytes ending in ".dg" in any case, without '/',
// '\\', control bytes or spaces, not starting with '.' (two-byte characters
// are stepped over whole).
bool IsSafeDungeonFileName(const char* name);

// The title's download entry: 0 go on to the play list (gPlayKind bit 1 set),
// 1 the connection failed (the message was shown), -1 quit.
int32_t RunDownloadScreen();
// Column and row callbacks of the download table.
int32_t SortDownloadList(CTableView* table, int32_t column, int32_t event);
int32_t DownloadListRow(CTableView* table, int32_t row, int32_t event);
// Downloads one file into "UserDG": 0 done and go on (also after a failure
// that was shown), 1 done and stop, -1 quit.
int32_t DownloadDungeonFile(const char* file);
