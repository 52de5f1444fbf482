// The DG files that carry a dungeon image: the file operations of the DG
// container (dg_container.h has its format). The container lies here, beside
// the dungeon image, because the image's loader and writer call it and no
// folder may take code from one above it; the game shell, the online services
// and the tools use it from here.
#pragma once

#include <cstdint>

class CMemBuffer;

// Bytes of the dungeon image a DG file holds, unpacked.
constexpr uint32_t kDungeonImageSize = 942692;
// Bytes of the DG file header, which the title lists read without unpacking.
constexpr uint32_t kDgHeaderSize = 96;
constexpr uint32_t kDgTitleSize = 64;

// The message of every failed write of a player file (save, options, DG).
inline constexpr char kSaveFailedText[] = "Save failed.\nSAVEに失敗しました。";
// The message of a save file that could not be loaded (missing or refused).
inline constexpr char kLoadFailedText[] = "Load failed.\nLOADに失敗しました。";

// Writes a container of the kDungeonImageSize bytes of image with the 64 bytes
// of title copied whole. 1 written, 0 not written (the file cannot be
// created or written, or the packed image would be longer than a reader
// accepts), -1 out of memory (packing included). An old file at path is
// replaced only by a complete new one.
int WriteDgFile(const char* path, const uint8_t* image, const char* title);

// Copies the first kDgHeaderSize bytes of the file into out, unchecked.
// 0 when the file opens and is longer than the header, else -1.
int ReadDgHeader(const char* path, uint8_t* out);

// Reads a container from the file at path or, when fileImage is given, from
// those fileSize bytes (path is then not used). On success out holds the
// kDungeonImageSize bytes of the unpacked image. 1 read, 0 not a valid
// container (also a file that does not open), -1 out of memory.
int ReadDgFile(const char* path, CMemBuffer* out, const uint8_t* fileImage = nullptr, uint32_t fileSize = 0);
