// The DG reader and the load check on arbitrary input: a file is unpacked only
// into its bounds, and whatever the loader takes in leaves a game whose
// dungeon saves and loads again.
//
// Input: a DG file (it starts with the magic 0C 0A 'd'), read through the
// game's file path; or else a list of 4-byte patches (24-bit offset, byte)
// applied to a sound dungeon image, so that mutations reach every field of
// the load check and the loader behind it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/dg_container.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/load_check.h"
#include "dungeon/saved_state.h"
#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/base/memory.h"
#include "engine/base/text.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "shell/save_block.h"

namespace {

std::string gFolder;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// A program folder with the dungeon tile sheets, and a small sound dungeon.
const DungeonImage& Setup() {
    static std::unique_ptr<DungeonImage> base;
    if (base) return *base;
    char tmpl[] = "/tmp/fuzz_dg_read_XXXXXX";
    if (!mkdtemp(tmpl)) abort();
    gFolder = std::string(tmpl) + "/";
    std::atexit([] { std::filesystem::remove_all(gFolder); });  // the folder goes with the run
    std::strcpy(gExeDir, gFolder.c_str());
    Le7WriterDir root;
    root.name = "DATAF";
    for (const char* sheet : {"DG01.V12", "DG02.V12", "DG03.V12"}) root.files.push_back({sheet, std::vector<uint8_t>(8, 0)});
    std::vector<uint8_t> archive;
    std::string error;
    if (BuildLe7Archive(root, &archive, &error) != 0) abort();
    std::string dt = gFolder + "dt";
    mkdir(dt.c_str(), 0755);
    WriteFile(dt + "/dataf.le7", archive.data(), archive.size());

    ResetSaveData();
    std::strcpy(gDungeonName, "fuzz");
    for (int x = 3; x < 9; ++x) CellAt(x, 5).ground = 2;
    CellAt(8, 5).trapKind = 14;
    CellAt(4, 5).occupants[0] = 2;
    CellAt(4, 5).occupantCount = 1;
    CreateActor(kKindSlimeChild, 2, 0, 3);
    ActorAt(2).x = 72.0f;
    ActorAt(2).y = 88.0f;
    Queen().x = 56.0f;
    Queen().y = 88.0f;
    gHumanBlock.count = 1;
    gHumanBlock.rows[0] = {12, 3, 1, 0, 2, 1, {}};
    std::strcpy(gHumanBlock.scripts[1].text, "CM\r\n");
    base = std::make_unique<DungeonImage>();
    BuildDungeonImage(base.get());
    return *base;
}

// After a load the current dungeon, made into an image again, passes the check.
void CheckLoadedState() {
    auto again = std::make_unique<DungeonImage>();
    BuildDungeonImage(again.get());
    LoadCheck check;
    CheckDungeonImage(*again, &check);
    if (check.refusals) abort();
    if (gHumanTotal != uint16_t(gHumanBlock.count)) abort();
}

void FromFile(const uint8_t* data, size_t size) {
    const std::string path = gFolder + "in.DG";
    WriteFile(path, data, size);
    const int r = LoadDungeonImage(path.c_str(), 0, 0, 0);
    if (r == 1) CheckLoadedState();
    if (ReadDungeonTitle(path.c_str()) == 0 && std::strlen(gTextBuffer) > kDgTitleSize) abort();
    CMemBuffer image;
    const DgStatus s = DecodeDgContainer(data, uint32_t(size), &image);
    if ((s == DgStatus::Ok) != (image.data != nullptr)) abort();
}

void FromPatches(const DungeonImage& base, const uint8_t* data, size_t size) {
    static std::unique_ptr<DungeonImage> image = std::make_unique<DungeonImage>();
    *image = base;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(image.get());
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t offset = (uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2]) % kDungeonImageSize;
        bytes[offset] = data[i + 3];
    }
    LoadCheck check;
    CheckDungeonImage(*image, &check);
    ResetDungeonData();
    ClearActors();
    const int r = ApplyDungeonImage(*image);
    if ((r == 0) != (check.refusals != 0)) abort();
    if (r == 1) CheckLoadedState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game's hooks and global objects, built once as the program entry builds them.
    static const bool ready = (InstallGameHooks(), CreateGlobalObjects(), true);
    (void)ready;
    const DungeonImage& base = Setup();
    headless::Reset();
    if (size >= 3 && data[0] == 0x0C && data[1] == 0x0A && data[2] == 'd')
        FromFile(data, size);
    else
        FromPatches(base, data, size);
    return 0;
}
