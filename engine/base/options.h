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
static_assert(sizeof(OptionsRecord) == 12);

// Flag bits and fields of OptionsRecord::flags.
enum : uint32_t {
    kOptionFullScreen = 0x4,
    kOptionSaveSlotShift = 3,   // bits 3 to 6: save slot 0 to 2
    kOptionSaveSlotMask = 0xF << 3,
    kOptionAutoSave = 0x2000,
    kOptionLanguageShift = 14,  // bits 14 to 16: 0 English, 1 Japanese
    kOptionLanguageMask = 0x7 << 14,
    kOptionScaleShift = 17,     // bits 17 to 18: window scale 1 to 3
    kOptionScaleMask = 0x3 << 17,
    kDefaultOptionFlags = 0x26403,
};
constexpr uint8_t kDefaultMusicVolume = 84;
constexpr uint8_t kDefaultSoundVolume = 100;

// The save slot 0 to 2 of a flags word (the save file's number - 1).
inline int32_t OptionSaveSlot(uint32_t flags) { return int32_t((flags & kOptionSaveSlotMask) >> kOptionSaveSlotShift); }

