// "sc.dat" in the "UserDG" folder: the player's best score of every
// downloaded dungeon, as records of 260 bytes (256 name bytes, then the score,
// little-endian) without a header.
#pragma once

#include <cstdint>

#include "dungeon/results.h"

enum : uint32_t { kScoreRecordBytes = 260 };

// The path of "sc.dat" into gTextBuffer.
void ScoreFilePath();
// Records from the bytes of a score file into rows (room for 300): the record
// count is size / 260, at most 300; every name is cut to 255 bytes. The count.
int32_t ReadScoreRecords(const uint8_t* data, uint32_t size, ScoreRow* rows);
// "sc.dat" into rows (room for 300): the rows read; 0 when the file was
// missing and has been created empty (or could not be read), -1 when it
// cannot be created.
int32_t LoadScoreFile(ScoreRow* rows);
// Replaces "sc.dat" with exactly count records, through a temporary file, so a
// failed write leaves the old file whole. 0.
int32_t SaveScoreFile(const ScoreRow* rows, int32_t count);
