// The save reader and the load check on arbitrary input: a file is unpacked
// only into the bounds of a block of its own, a refused file leaves the game
// in progress untouched, and a loaded one leaves a game that passes the check.
//
// Input: a save file (it starts with the magic 31 5A), read through the game's
// file path; or else a list of 4-byte patches (24-bit offset, byte) applied to
// a sound save block, which is checked, and when it passes stored as a file
// (its data as LZSS literals, so no packing slows the run) and read back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/load_check.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "engine/startup.h"
#include "engine/base/packing.h"
#include "engine/play_state.h"
#include "platform/headless/headless.h"
#include "shell/save_file.h"
#include "shell/save_scramble.h"

namespace {

std::string gFolder;

const SaveBlock& Setup() {
    static std::unique_ptr<SaveBlock> base;
    if (base) return *base;
    char tmpl[] = "/tmp/fuzz_save_read_XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    gFolder = std::string(tmpl) + "/";
    std::atexit([] { std::filesystem::remove_all(gFolder); });  // the folder goes with the run
    std::strcpy(gExeDir, gFolder.c_str());
    gOptions.flags = kDefaultOptionFlags;
    ResetSaveData();
    std::strcpy(gPlayerName, "Queen");
    std::strcpy(gDungeonName, "fuzz");
    gPlaySeconds = 100;
    gDungeonGrid.cells[300].trapKind = 14;
    gHumanBlock.count = 1;
    gHumanBlock.rows[0] = {12, 3, 1, 0, 2, 1, {}};
    StoreQueen();
    GatherSaveFields();
    base = std::make_unique<SaveBlock>(gSaveBlock);
    return *base;
}

void FromFile(const uint8_t* data, size_t size) {
    const std::string path = gFolder + "save_mq2_1.dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    static std::unique_ptr<SaveBlock> before = std::make_unique<SaveBlock>();
    GatherSaveFields();
    *before = gSaveBlock;
    const PlayStateBlock play = gPlayStateBlock;
    const int r = ReadSaveGame();
    GatherSaveFields();
    if (r == 1) {
        if (std::memcmp(before.get(), &gSaveBlock, sizeof gSaveBlock) != 0) abort();
        if (std::memcmp(&play, &gPlayStateBlock, sizeof play) != 0) abort();
    } else if (r == 0) {
        LoadCheck check;
        if (ValidateSaveBlock(gSaveBlock, &check) != 0) abort();
    }
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());
}

void FromPatches(const SaveBlock& base, const uint8_t* data, size_t size) {
    static std::unique_ptr<SaveBlock> block = std::make_unique<SaveBlock>();
    *block = base;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(block.get());
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t offset = (uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) % kSaveBlockSize;
        bytes[offset] = data[i + 3];
    }
    block->formatMarker = kSaveFormatMarker;
    if (block->playSeconds == 0) block->playSeconds = 1;
    LoadCheck check;
    if (ValidateSaveBlock(*block, &check) != 0) return;
    // The file round trip takes far longer than the check: one input in eight.
    if (size == 0 || (data[0] & 7) != 0) return;
    block->saveCheck = 0;
    block->saveCheck = ComputeSaveChecksum(bytes, kSaveBlockSize, block->playSeconds);
    static std::vector<uint8_t> file;
    file.assign(kSaveHeaderSize + kSaveBlockSize + (kSaveBlockSize + 7) / 8, 0);
    uint8_t* out = file.data() + kSaveHeaderSize;
    for (uint32_t i = 0; i < kSaveBlockSize; i += 8) {
        const uint32_t n = std::min<uint32_t>(8, kSaveBlockSize - i);
        *out++ = uint8_t((1u << n) - 1);
        std::memcpy(out, bytes + i, n);
        out += n;
    }
    const uint8_t key = 0x5D;
    const uint32_t stored = uint32_t(file.size()) - kSaveHeaderSize;
    EncodeXorChain(key, file.data() + kSaveHeaderSize, stored);
    SaveHeader h = {};
    h.magic = kSaveMagic;
    h.version = kSaveVersion;
    h.plainSize = kSaveBlockSize;
    h.blockCheck = block->saveCheck;
    h.storedCheck = ComputeSaveChecksum(file.data() + kSaveHeaderSize, stored, key);
    h.storedLength = stored;
    h.key = key;
    std::memcpy(file.data(), &h, sizeof h);
    static std::unique_ptr<SaveBlock> back = std::make_unique<SaveBlock>();
    if (DecodeSaveFile(file.data(), uint32_t(file.size()), back.get()) != SaveStatus::Ok) abort();
    if (std::memcmp(back.get(), block.get(), sizeof *back) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game's hooks and global objects, built once as the program entry builds them.
    static const bool ready = (InstallGameHooks(), CreateGlobalObjects(), true);
    (void)ready;
    const SaveBlock& base = Setup();
    headless::Reset();
    if (size >= 2 && data[0] == 0x31 && data[1] == 0x5A)
        FromFile(data, size);
    else
        FromPatches(base, data, size);
    return 0;
}
