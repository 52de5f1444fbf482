// Save files: writing and reading the save block.
#include "shell/save_file.h"

#include <cstdio>
#include <cstring>

#include "dungeon/actors.h"
#include "dungeon/dg_file.h"
#include "dungeon/load_check.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/packing.h"
#include "engine/base/random.h"
#include "engine/play_state.h"
#include "shell/options.h"
#include "shell/play_time.h"
#include "shell/save_scramble.h"

// Turns the save block into a packed, scrambled file with check values, and back. A save brings
// the play time and the gathered fields up to date, stamps and encodes the block, and replaces the
// current slot's file. A load undoes the layers in reverse and tests each before using the next:
// sizes and header, stored bytes, unpacked block, single fields. It works on a separate block, so
// the globals change only after every test has passed. Both directions share the play-time counter
// and a note of the slot it belongs to.
const char* SaveStatusText(SaveStatus status) {
    switch (status) {
        case SaveStatus::Ok: return "valid";
        case SaveStatus::Missing: return "no save file";
        case SaveStatus::TooShort: return "not a save file: 32 bytes or less";
        case SaveStatus::TooLong: return "not a save file: longer than 996432 bytes";
        case SaveStatus::BadMagic: return "not a save file: wrong magic";
        case SaveStatus::BadVersion: return "not a save file of this version";
        case SaveStatus::BadPlainSize: return "not a save file of this format: plain size is not 498216";
        case SaveStatus::BadStoredLength: return "damaged save file: stored length does not match the file size";
        case SaveStatus::BadStoredCheck: return "damaged save file: stored data fail their check";
        case SaveStatus::BadBody: return "damaged save file: data do not unpack to 498216 bytes";
        case SaveStatus::BadBlockCheck: return "damaged save file: the block fails its check";
        case SaveStatus::Implausible: return "damaged save file: format marker, play time or reserved byte wrong";
        case SaveStatus::Invalid: return "save file with fields the game cannot use";
        case SaveStatus::Unreadable: return "cannot read the file";
        case SaveStatus::NoMemory: return "out of memory";
    }
    return "refused";
}

const char* SaveFilePath(int32_t slot) {
    char name[32];
    snprintf(name, sizeof name, "save_mq2_%d.dat", slot + 1);
    return DataPath(name);
}

// Changes the caller's block as well as filling out; the marker, salt and check value stay in it
// afterwards.
int EncodeSaveFile(SaveBlock* block, CMemBuffer* out) {
    out->Free();
    SaveHeader h;
    // Also clears the unused tail of the header, so those bytes are written as zeros.
    memset(&h, 0, sizeof h);
    h.magic = kSaveMagic;
    h.version = kSaveVersion;
    h.plainSize = kSaveBlockSize;
    block->formatMarker = kSaveFormatMarker;
    block->saveSalt = RandomWide();
    // The check value covers the whole block including its own field, so the field must be 0
    // during the sum, here and in DecodeSaveFile. The play time seeds it and therefore has to be
    // final by now.
    block->saveCheck = 0;
    block->saveCheck = ComputeSaveChecksum(reinterpret_cast<const uint8_t*>(block), kSaveBlockSize, block->playSeconds);
    h.blockCheck = block->saveCheck;

    CMemBuffer packed;
    const int32_t n = PackBuffer(kSaveBlockSize, reinterpret_cast<const uint8_t*>(block), &packed);
    if (n < 0) return -1;
    // Never 0 (the chain would then start where the data start).
    h.key = uint8_t(RandomBetween(1, 255));
    EncodeXorChain(h.key, packed.data, uint32_t(n));
    // Taken over the scrambled bytes, so a reader can test them before undoing anything. The key
    // is the seed, which ties the header's key to the data.
    h.storedCheck = ComputeSaveChecksum(packed.data, uint32_t(n), h.key);
    h.storedLength = uint32_t(n);

    if (out->Alloc(kSaveHeaderSize + uint32_t(n)) != 0) return -1;
    memcpy(out->data, &h, kSaveHeaderSize);
    memcpy(out->data + kSaveHeaderSize, packed.data, uint32_t(n));
    return 0;
}

SaveStatus DecodeSaveFile(const uint8_t* file, uint32_t size, SaveBlock* out) {
    // This also guarantees that the header copied below lies within the file.
    if (size < kSaveMinFileSize) return SaveStatus::TooShort;
    if (size > kSaveMaxFileSize) return SaveStatus::TooLong;
    SaveHeader h;
    memcpy(&h, file, kSaveHeaderSize);
    if (h.magic != kSaveMagic) return SaveStatus::BadMagic;
    if (h.version != kSaveVersion) return SaveStatus::BadVersion;
    if (h.plainSize != kSaveBlockSize) return SaveStatus::BadPlainSize;
    // A file of 1000 bytes must state a stored length of 968; a cut or extended file fails here.
    const uint32_t n = size - kSaveHeaderSize;
    if (h.storedLength != n) return SaveStatus::BadStoredLength;
    const uint8_t* stored = file + kSaveHeaderSize;
    if (ComputeSaveChecksum(stored, n, h.key) != h.storedCheck) return SaveStatus::BadStoredCheck;

    CMemBuffer data;
    if (data.Alloc(n) != 0) return SaveStatus::NoMemory;
    // The XOR chain is undone in place, so it works on a copy and leaves the caller's bytes alone.
    memcpy(data.data, stored, n);
    DecodeXorChain(h.key, data.data, n);
    // Exactly the block: the state kept after it is never reached.
    if (UnpackBuffer(n, data.data, reinterpret_cast<uint8_t*>(out), kSaveBlockSize) != int64_t(kSaveBlockSize))
        return SaveStatus::BadBody;

    const uint32_t taken = out->saveCheck;
    // Repeats the conditions of the save, with the field at 0 and the block's own play time as
    // seed, then puts the stored value back.
    out->saveCheck = 0;
    const uint32_t check =
        ComputeSaveChecksum(reinterpret_cast<const uint8_t*>(out), kSaveBlockSize, out->playSeconds);
    out->saveCheck = taken;
    // The sum has to match both copies, the one inside the block and the one in the header.
    if (check != taken || check != h.blockCheck) return SaveStatus::BadBlockCheck;
    if (CheckSaveBlock(*out) != 0) return SaveStatus::Implausible;
    return SaveStatus::Ok;
}

SaveStatus ReadSaveFile(const char* path, SaveBlock* out, LoadCheck* check) {
    CWinFile f;
    if (f.Open(path, CWinFile::kRead) != 0) return SaveStatus::Missing;
    const uint32_t size = f.Size();
    // Tested before the allocation, so an oversized file is never read into memory. DecodeSaveFile
    // repeats both tests for callers that bring their own bytes.
    if (size < kSaveMinFileSize) return SaveStatus::TooShort;
    if (size > kSaveMaxFileSize) return SaveStatus::TooLong;
    CMemBuffer file;
    if (file.Alloc(size) != 0) return SaveStatus::NoMemory;
    if (!f.Read(file.data, size)) return SaveStatus::Unreadable;
    f.Close();
    const SaveStatus s = DecodeSaveFile(file.data, size, out);
    if (s != SaveStatus::Ok) return s;
    // Validation counts its refusals in a LoadCheck, so a local one stands in when the caller
    // passes none, and its notes are dropped.
    LoadCheck own;
    if (!check) check = &own;
    return ValidateSaveBlock(*out, check) == 0 ? SaveStatus::Ok : SaveStatus::Invalid;
}

namespace {
// The save slot whose game the running play-time count belongs to, -1 none:
// a load keeps the larger count only within the same game.
int32_t gPlayTimeSlot = -1;
}  // namespace

void ForgetPlayTimeSlot() { gPlayTimeSlot = -1; }

int WriteSaveGame() {
    StoreQueen();
    UpdatePlayTime();
    // A block with play time 0 is refused by every reader: never write one.
    if (gPlaySeconds == 0) gPlaySeconds = 1;
    // Comes after the queen and the play time are brought up to date, since the block is encoded
    // as it stands after this.
    GatherSaveFields();
    CMemBuffer file;
    if (EncodeSaveFile(&gSaveBlock, &file) != 0) return -1;
    if (WriteFileAtomic(SaveFilePath(OptionSaveSlot(gOptions.flags)), file.data, file.size) != 0) {
        ErrorBox("%s", kSaveFailedText);
        return 1;
    }
    // Set only once the file is written; after a failed save the count still belongs to the slot
    // it had before.
    gPlayTimeSlot = OptionSaveSlot(gOptions.flags);
    return 0;
}

int ReadSaveGame() {
    UpdatePlayTime();
    // Taken before the loaded block overwrites gPlaySeconds, for the comparison further down.
    const uint32_t running = gPlaySeconds;
    char path[4200];
    snprintf(path, sizeof path, "%s", SaveFilePath(OptionSaveSlot(gOptions.flags)));

    // Decoded into a block of its own: the game in progress changes only when
    // the whole file is good.
    CMemBuffer scratch;
    if (scratch.Alloc(sizeof(SaveBlock)) != 0) return -1;
    SaveBlock* loaded = reinterpret_cast<SaveBlock*>(scratch.data);
    const SaveStatus s = ReadSaveFile(path, loaded);
    // Running out of memory says nothing about the file, so it returns before the renaming.
    if (s == SaveStatus::NoMemory) return -1;
    if (s != SaveStatus::Ok) {
        if (s != SaveStatus::Missing) {
            char aside[4300];
            snprintf(aside, sizeof aside, "%s.bad", path);
            RenameFile(path, aside);
        }
        return 1;
    }
    memset(&gPlayStateBlock, 0, sizeof gPlayStateBlock);
    memcpy(&gSaveBlock, loaded, sizeof gSaveBlock);
    // The loaded values reach the lower folders only here; until then their globals still hold the
    // old game.
    ScatterSaveFields();
    // The running count is another slot's game's: it does not carry over.
    if (gPlayTimeSlot == OptionSaveSlot(gOptions.flags) && gPlaySeconds < running) gPlaySeconds = running;
    gPlayTimeSlot = OptionSaveSlot(gOptions.flags);
    // Follows the scatter, which has just put the loaded queen into gSavedQueen.
    RestoreQueen();
    return 0;
}
