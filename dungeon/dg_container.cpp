// The DG container: writing and reading dungeon files.
#include "dungeon/dg_container.h"

#include <cstring>

#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/packing.h"
#include "engine/base/random.h"

// Converts a dungeon image to a DG file and back. Writing packs the image, scrambles the packed
// bytes while summing them, chains each byte to its neighbour and puts the header in front;
// reading undoes these steps in reverse order and compares the sums before unpacking.
// EncodeDgContainer and DecodeDgContainer work on memory, and the file functions wrap them and
// reduce their results to 1, 0 and -1. Both directions must change together, or files already
// written stop loading.
static constexpr uint8_t kDgMagic[3] = {0x0C, 0x0A, 'd'};

const char* DgStatusText(DgStatus status) {
    switch (status) {
        case DgStatus::Ok: return "valid";
        case DgStatus::TooShort: return "not a DG file: 96 bytes or less";
        case DgStatus::TooLong: return "not a DG file: longer than 942692 bytes";
        case DgStatus::BadMagic: return "not a DG file: wrong magic";
        case DgStatus::BadStartIndex: return "damaged DG file: scramble start index above 7";
        case DgStatus::BadStoredLength: return "damaged DG file: stored length does not match the file size";
        case DgStatus::BadPlainSize: return "not a dungeon of this format: plain size is not 942692";
        case DgStatus::BadSums: return "damaged DG file: check sums do not match";
        case DgStatus::BadBody: return "damaged DG file: body does not unpack to 942692 bytes";
        case DgStatus::Unreadable: return "cannot read the file";
        case DgStatus::NoMemory: return "out of memory";
    }
    // Reached only by a value outside the enumeration.
    return "refused";
}

// Both words are in the header, so a reader derives the same byte without it being stored: low
// bytes 0x12 and 0x34 give 0x26.
static uint8_t ScrambleKey(const DgFileHeader& h) { return uint8_t((h.word1 ^ h.word2) & 0xFF); }

int EncodeDgContainer(const uint8_t* image, const char* title, CMemBuffer* out) {
    out->Free();
    // This replaces the state of the game's shared generator, so a seeded sequence does not
    // survive a save.
    ReseedRandom();
    DgFileHeader h;
    // The header is written out as raw bytes, so the fields not set below must be zero.
    memset(&h, 0, sizeof h);
    memcpy(h.magic, kDgMagic, sizeof kDgMagic);
    h.word1 = RandomWide();
    h.word2 = RandomWide();
    h.plainSize = kDungeonImageSize;
    // Copies all 64 bytes, beyond any NUL, so title must point to at least that many readable
    // bytes.
    memcpy(h.title, title, kDgTitleSize);

    CMemBuffer packed;
    const int32_t n = PackBuffer(kDungeonImageSize, image, &packed);
    if (n < 0) return -1;
    // A file no reader would accept is not written.
    if (uint64_t(n) + kDgHeaderSize > kDgMaxFileSize) return 0;
    h.storedLength = uint32_t(n);

    uint32_t sumA = h.word1 + h.word2;
    uint32_t sumB = h.word1 * h.word2;
    uint32_t k = uint32_t(RandomBelow(8));
    h.startIndex = uint8_t(k);
    const uint8_t x = ScrambleKey(h);
    uint8_t* b = packed.data;
    // Sum A takes the byte before scrambling and ignores order; sum B takes it afterwards,
    // weighted by its place, and so also notices swapped bytes. The table index wraps after 7: a
    // start of 6 gives 6, 7, 0, 1.
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
        const uint8_t p = b[i];
        sumA += kDgSumMultiple * p;
        const uint8_t s = uint8_t(p ^ gDgScrambleTable[k] ^ x ^ kDgByteMask);
        sumB += uint32_t(s) * (i + 1);
        b[i] = s;
        k = (k + 1) & 7;
    }
    // Going forward, each byte meets a neighbour not yet changed: 1, 2, 4 becomes 3, 6, 4. Writing
    // i + 1 < n also avoids wrapping when n is 0.
    for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) b[i] ^= b[i + 1];
    h.sumA = sumA;
    h.sumB = sumB;

    if (out->Alloc(kDgHeaderSize + uint32_t(n)) != 0) return -1;
    memcpy(out->data, &h, kDgHeaderSize);
    memcpy(out->data + kDgHeaderSize, b, uint32_t(n));
    return 1;
}

DgStatus DecodeDgContainer(const uint8_t* file, uint32_t size, CMemBuffer* out) {
    out->Free();
    // The size is tested first because the header copy below reads 96 bytes, and n further down
    // must be at least 1.
    if (size < kDgMinFileSize) return DgStatus::TooShort;
    if (size > kDgMaxFileSize) return DgStatus::TooLong;
    DgFileHeader h;
    memcpy(&h, file, kDgHeaderSize);
    if (memcmp(h.magic, kDgMagic, sizeof kDgMagic) != 0) return DgStatus::BadMagic;
    // The index is used directly on a table of eight entries.
    if (h.startIndex > 7) return DgStatus::BadStartIndex;
    const uint32_t n = size - kDgHeaderSize;
    if (h.storedLength != n) return DgStatus::BadStoredLength;
    // Exactly the image this game reads: no other plain size is unpacked.
    if (h.plainSize != kDungeonImageSize) return DgStatus::BadPlainSize;

    CMemBuffer body;
    if (body.Alloc(n) != 0) return DgStatus::NoMemory;
    uint8_t* b = body.data;
    memcpy(b, file + kDgHeaderSize, n);
    // Runs from the last byte but one to the front, so each neighbour is already restored: 3, 6, 4
    // gives 2 and then 1. With a single byte the loop does nothing.
    for (uint32_t i = n - 1; i-- > 0;) b[i] ^= b[i + 1];

    uint32_t sumA = h.word1 + h.word2;
    uint32_t sumB = h.word1 * h.word2;
    uint32_t k = h.startIndex;
    const uint8_t x = ScrambleKey(h);
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t s = b[i];
        sumB += uint32_t(s) * (i + 1);
        const uint8_t p = uint8_t(s ^ gDgScrambleTable[k] ^ x ^ kDgByteMask);
        sumA += kDgSumMultiple * p;
        b[i] = p;
        k = (k + 1) & 7;
    }
    // Compared before unpacking, so a body with wrong sums never reaches UnpackBuffer.
    if (sumA != h.sumA || sumB != h.sumB) return DgStatus::BadSums;

    if (out->Alloc(kDungeonImageSize) != 0) return DgStatus::NoMemory;
    if (UnpackBuffer(n, b, out->data, kDungeonImageSize) != int64_t(kDungeonImageSize)) {
        // Drops the partly filled buffer, since out must be empty after a refusal.
        out->Free();
        return DgStatus::BadBody;
    }
    return DgStatus::Ok;
}

DgStatus ReadDgContainerFile(const char* path, CMemBuffer* out) {
    out->Free();
    CWinFile f;
    if (f.Open(path, CWinFile::kRead) != 0) return DgStatus::Unreadable;
    const uint32_t size = f.Size();
    // The limits are tested here as well as in DecodeDgContainer, so that an oversized file is
    // refused before memory is taken for it.
    if (size < kDgMinFileSize) return DgStatus::TooShort;
    if (size > kDgMaxFileSize) return DgStatus::TooLong;
    CMemBuffer file;
    if (file.Alloc(size) != 0) return DgStatus::NoMemory;
    if (!f.Read(file.data, size)) return DgStatus::Unreadable;
    return DecodeDgContainer(file.data, size, out);
}

int WriteDgFile(const char* path, const uint8_t* image, const char* title) {
    CMemBuffer file;
    const int r = EncodeDgContainer(image, title, &file);
    // Passes on 0 for too long and -1 for out of memory before any file is touched.
    if (r != 1) return r;
    return WriteFileAtomic(path, file.data, file.size) == 0 ? 1 : 0;
}

int ReadDgHeader(const char* path, uint8_t* out) {
    CWinFile f;
    if (f.Open(path, CWinFile::kRead) != 0) return -1;
    // Requires at least one byte after the header. The magic is left to the caller.
    if (f.Size() <= kDgHeaderSize) return -1;
    return f.Read(out, kDgHeaderSize) ? 0 : -1;
}

int ReadDgFile(const char* path, CMemBuffer* out, const uint8_t* fileImage, uint32_t fileSize) {
    const DgStatus s = fileImage ? DecodeDgContainer(fileImage, fileSize, out) : ReadDgContainerFile(path, out);
    if (s == DgStatus::Ok) return 1;
    // Only lack of memory is told apart; a missing file and a damaged one both give 0.
    return s == DgStatus::NoMemory ? -1 : 0;
}
