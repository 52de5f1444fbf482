// The options reader on arbitrary files: whatever "opt.sys" holds, the options
// in use afterwards are ones the game can use, and they are written and read
// back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/options.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "shell/options.h"

namespace {

std::string Folder() {
    static std::string folder;
    if (folder.empty()) {
        char tmpl[] = "/tmp/fuzz_options_read_XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        folder = std::string(tmpl) + "/";
        static const std::string made = folder;
        std::atexit([] { std::filesystem::remove_all(made); });  // the folder goes with the run
        std::strcpy(gExeDir, folder.c_str());
    }
    return folder;
}

bool Usable(const OptionsRecord& o) {
    return OptionSaveSlot(o.flags) <= 2 && (o.flags & kOptionScaleMask) != 0 && o.musicVolume <= 100 &&
           o.soundVolume <= 100 && o.zero[0] == 0 && o.zero[1] == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game's hooks and global objects, built once as the program entry builds them.
    static const bool ready = (InstallGameHooks(), CreateGlobalObjects(), true);
    (void)ready;
    const std::string path = Folder() + "opt.sys";
    headless::Reset();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::memset(&gOptions, 0xA5, sizeof gOptions);
    ReadOptions();
    if (!Usable(gOptions)) abort();
    if (size == sizeof(OptionsRecord)) {
        // Fields in range are kept as they were.
        OptionsRecord raw;
        std::memcpy(&raw, data, sizeof raw);
        if (raw.launchCount != gOptions.launchCount) abort();
        if (raw.musicVolume <= 100 && raw.musicVolume != gOptions.musicVolume) abort();
    }
    const OptionsRecord read = gOptions;
    if (WriteOptions() != 0) abort();
    std::memset(&gOptions, 0, sizeof gOptions);
    ReadOptions();
    if (std::memcmp(&read, &gOptions, sizeof read) != 0) abort();
    return 0;
}
