// The DG container: every dungeon file (the player's own, the story dungeons
// in the archive, downloaded ones). A 96-byte header, then the dungeon image
// packed with LZSS, passed through a per-byte scramble and a forward XOR
// chain, and guarded by two check sums.
//
// Scramble of the packed byte p at 1-based position i, with k the table index
// (header byte 3 at the first byte, then k + 1 mod 8) and x the low byte of
// random word 1 XOR the low byte of random word 2:
//   s = p ^ gDgScrambleTable[k] ^ x ^ kDgByteMask
//   sum A += kDgSumMultiple * p   (starting at word 1 + word 2)
//   sum B += s * i                (starting at word 1 * word 2)
// all wrapping at 32 bits. Then, from the front, byte[i] ^= byte[i + 1] for
// every byte but the last. The table, the mask and the multiple are constants
// of the file format: files already written and shared depend on them, so they
// never change.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "dungeon/dg_file.h"

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian, read in place");

struct DgFileHeader {
    uint8_t magic[3];    // 0x0C 0x0A 'd'
    uint8_t startIndex;  // first scramble table index, 0 to 7
    uint32_t sumA;
    uint32_t sumB;
    uint32_t word1;
    uint32_t word2;
    uint32_t storedLength;  // bytes after the header
    uint32_t plainSize;     // kDungeonImageSize
    uint32_t zero;
    char title[kDgTitleSize];  // the dungeon name, Shift-JIS
};
static_assert(sizeof(DgFileHeader) == kDgHeaderSize);
static_assert(offsetof(DgFileHeader, startIndex) == 3);
static_assert(offsetof(DgFileHeader, sumA) == 4);
static_assert(offsetof(DgFileHeader, sumB) == 8);
static_assert(offsetof(DgFileHeader, word1) == 12);
static_assert(offsetof(DgFileHeader, word2) == 16);
static_assert(offsetof(DgFileHeader, storedLength) == 20);
static_assert(offsetof(DgFileHeader, plainSize) == 24);
static_assert(offsetof(DgFileHeader, zero) == 28);
static_assert(offsetof(DgFileHeader, title) == 32);

inline constexpr uint8_t gDgScrambleTable[8] = {0x5B, 0xC3, 0x17, 0x8E, 0xA4, 0x39, 0xF2, 0x6D};
constexpr uint8_t kDgByteMask = 0xA5;
constexpr uint32_t kDgSumMultiple = 2971;

// A file of the header and a one-byte body is the shortest a reader accepts;
// no file is longer than the unpacked image.
constexpr uint32_t kDgMinFileSize = kDgHeaderSize + 1;
constexpr uint32_t kDgMaxFileSize = kDungeonImageSize;

// Why a container was refused.
enum class DgStatus {
    Ok,
    TooShort,          // 96 bytes or less
    TooLong,           // over kDgMaxFileSize
    BadMagic,
    BadStartIndex,     // header byte 3 above 7
    BadStoredLength,   // not the file size - 96
    BadPlainSize,      // not kDungeonImageSize
    BadSums,
    BadBody,           // the body does not unpack to exactly kDungeonImageSize bytes
    Unreadable,        // the file does not open or cannot be read
    NoMemory,
};
const char* DgStatusText(DgStatus status);

// Builds a container file in out (header and body) from the image. Draws the
// random words and the start index from the game's generator (reseeded from the
// clock first). 1, 0 when the file would be longer than kDgMaxFileSize, -1 out
// of memory.
int EncodeDgContainer(const uint8_t* image, const char* title, CMemBuffer* out);

// Unpacks a whole container file of `size` bytes into out (kDungeonImageSize
// bytes). Ok, a refusal, or NoMemory; out is empty unless Ok.
DgStatus DecodeDgContainer(const uint8_t* file, uint32_t size, CMemBuffer* out);
// The same for a file on disk.
DgStatus ReadDgContainerFile(const char* path, CMemBuffer* out);
