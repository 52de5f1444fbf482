// The options in use, read by the sound and the game shell.
#pragma once

#include <cstdint>

// The options record, also the exact content of "opt.sys".
struct OptionsRecord {
    uint32_t flags;
    uint32_t launchCount;
    uint8_t musicVolume;
    uint8_t soundVolume;
    uint8_t zero[2];
};
enum : uint32_t { kOptionMusicOn = 0x1, kOptionSoundOn = 0x2 };
extern OptionsRecord gOptions;  // the options in use
