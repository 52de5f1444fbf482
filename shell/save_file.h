// The save files "save_mq2_1.dat" to "save_mq2_3.dat": a 32-byte header, then
// the save block packed with LZSS and scrambled with a running XOR chain, with
// one check value over the block and one over the stored data.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/save_block.h"

class CMemBuffer;
struct LoadCheck;

struct SaveHeader {
    uint16_t magic;         // 0x5A31
    uint16_t version;       // 211
    uint32_t plainSize;     // kSaveBlockSize
    uint32_t blockCheck;    // the block's check value, as gSaveCheck
    uint32_t storedCheck;   // check value of the stored data, seeded with the key
    uint32_t storedLength;  // bytes after the header
    uint8_t key;            // start of the XOR chain
    uint8_t zero[11];
};
static_assert(sizeof(SaveHeader) == 32);
static_assert(offsetof(SaveHeader, version) == 2);
static_assert(offsetof(SaveHeader, plainSize) == 4);
static_assert(offsetof(SaveHeader, blockCheck) == 8);
static_assert(offsetof(SaveHeader, storedCheck) == 12);
static_assert(offsetof(SaveHeader, storedLength) == 16);
static_assert(offsetof(SaveHeader, key) == 20);
static_assert(offsetof(SaveHeader, zero) == 21);

constexpr uint16_t kSaveMagic = 0x5A31;
constexpr uint16_t kSaveVersion = 211;
constexpr uint32_t kSaveHeaderSize = 32;
// A header and one byte is the shortest file read; no file is longer than
// twice the block.
constexpr uint32_t kSaveMinFileSize = kSaveHeaderSize + 1;
constexpr uint32_t kSaveMaxFileSize = 2 * kSaveBlockSize;

// Why a save file was refused.
enum class SaveStatus {
    Ok,
    Missing,         // no file, or one that does not open
    TooShort,        // 32 bytes or less
    TooLong,         // over kSaveMaxFileSize
    BadMagic,
    BadVersion,
    BadPlainSize,
    BadStoredLength,
    BadStoredCheck,
    BadBody,         // the data do not unpack to exactly kSaveBlockSize bytes
    BadBlockCheck,
    Implausible,     // format marker, play time or byte 0x050
    Invalid,         // a field the game cannot use (see ValidateSaveBlock)
    Unreadable,
    NoMemory,
};
const char* SaveStatusText(SaveStatus status);

// "save_mq2_<slot + 1>.dat" in the program's folder.
const char* SaveFilePath(int32_t slot);

// Builds a save file of block into out. Sets the block's format marker, a new
// salt and its check value, as a save does; the key comes from the game's
// generator. 0, or -1 out of memory.
int EncodeSaveFile(SaveBlock* block, CMemBuffer* out);
// Unpacks a whole save file into *out and runs CheckSaveBlock; the block's
// check value stays in its field. The fields the game uses are not checked
// here (ValidateSaveBlock). *out holds nothing meaningful unless Ok.
SaveStatus DecodeSaveFile(const uint8_t* file, uint32_t size, SaveBlock* out);
// The same for the file at path, and then ValidateSaveBlock (into check, when given).
SaveStatus ReadSaveFile(const char* path, SaveBlock* out, LoadCheck* check = nullptr);

// Writes the game to the current slot's file (the queen stored and the play
// time updated first). 0 written, 1 not written ("Save failed." was shown; the
// old file stays), -1 out of memory.
int WriteSaveGame();
// Reads the current slot's file. 0 loaded; 1 missing or refused, with the game
// in progress left as it was and a refused file renamed aside (".bad") so that
// the next save cannot overwrite it; -1 out of memory.
int ReadSaveGame();
// The running play time belongs to no slot's game any more (a new game, the
// state reset): the next load takes the file's count as it stands.
void ForgetPlayTimeSlot();
