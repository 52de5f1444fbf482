// A fresh sound state on the headless device for every test, and a program
// folder of its own for archives and files.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/base/memory.h"
#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/shell.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "sound/wave_loader.h"
#include "tests/sound/sound_data.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace sound_test {

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        CloseDataArchive();
        ReleaseAllSound();
        gSoundFlags = 0;
        gLoadVolume = 100;
        gErrorFlags = 0;
        ASSERT_EQ(InitSound(nullptr), 0);
        InitBgm();
        gSeVolume = 100;
        gNextFileSlot = kFirstFileSlot;
        gBgmIndex = -1;
        gOptions.flags = kOptionMusicOn | kOptionSoundOn;
        char tmpl[] = "/tmp/morvane_sound_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = std::string(tmpl) + "/";
        mkdir((folder_ + "dt").c_str(), 0755);
        ASSERT_LT(folder_.size(), 200u);
        strcpy(gExeDir, folder_.c_str());
        headless::ClearAudioLog();
    }

    void TearDown() override {
        CloseDataArchive();
        ReleaseAllSound();
        gSoundFlags = 0;
        headless::ResetAudio();
        std::string cmd = "rm -rf '" + folder_ + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << folder_;
    }

    // Writes dt/<name> with the files given as (path under the root, bytes).
    void WriteArchive(const char* name, const char* root,
                      const std::vector<std::pair<std::string, Bytes>>& files) {
        Le7WriterDir dir;
        dir.name = root;
        for (const auto& f : files) dir.files.push_back({f.first, f.second, Le7Pack::kSmaller});
        std::vector<uint8_t> out;
        std::string error;
        ASSERT_EQ(BuildLe7Archive(dir, &out, &error), 0) << error;
        ASSERT_TRUE(WriteFile(folder_ + "dt/" + name, out));
    }

    void WriteProgramFile(const std::string& name, const Bytes& b) { ASSERT_TRUE(WriteFile(folder_ + name, b)); }

    // The slot's samples as the game keeps them.
    static std::vector<int16_t> SlotSamples(int slot) {
        return Samples16(gWaveSlots[slot].pcm, gWaveSlots[slot].size);
    }

    // The records of one kind for a slot, in order.
    static int CountOps(headless::AudioOp op, int slot = -1) {
        int n = 0;
        for (const auto& r : headless::AudioLog())
            if (r.op == op && (slot < 0 || r.slot == slot)) ++n;
        return n;
    }

    std::string folder_;
};

}  // namespace sound_test
