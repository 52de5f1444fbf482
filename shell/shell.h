// Game shell entry points used by the engine core.
#pragma once

#include <cstdint>

int RunBootScene(int arg);            // the first scene (SceneFn)
int RunSystemSettings(int launcher);  // the System Settings screen; 1 = launcher at start-up
int HandleGlobalHotKeys();
extern uint32_t gPlayTimeStamp;       // millisecond clock the play time counts from; 0 = not started
extern uint32_t gSpecialUnlocks;      // bit 0: the story dungeons after dungeon 19 are open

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

extern uint32_t gPlayKind;  // bit 0 Dungeon Edit & Play, bit 1 downloaded, bit 2 daily; none = story play
