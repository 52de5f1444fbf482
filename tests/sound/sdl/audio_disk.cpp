// The real SDL audio backend, run with SDL's "disk" driver, which writes the
// device's output to a file in real time: what is played reaches the output
// with its length, and what is stopped goes silent.
#include <gtest/gtest.h>

#include "platform/audio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void SleepFor(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

PlatWaveFormat Mono16(uint32_t rate) {
    PlatWaveFormat f;
    f.formatTag = 1;
    f.channels = 1;
    f.samplesPerSec = rate;
    f.avgBytesPerSec = rate * 2;
    f.blockAlign = 2;
    f.bitsPerSample = 16;
    return f;
}

bool AssignConstant(int slot, int16_t v, int frames, uint32_t rate) {
    std::vector<int16_t> pcm(size_t(frames), v);  // the test machines are little-endian, as the format
    return PlatAudioAssign(slot, Mono16(rate), pcm.data(), uint32_t(pcm.size() * 2));
}

std::vector<int16_t> ReadFile(const std::string& path) {
    std::vector<int16_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    int16_t buf[4096];
    size_t n;
    while ((n = fread(buf, 2, 4096, f)) > 0) out.insert(out.end(), buf, buf + n);
    fclose(f);
    return out;
}

bool WaitUntilStopped(int slot, int ms) {
    for (int t = 0; t < ms; t += 10) {
        if (!(PlatAudioStatus(slot) & kPlatVoicePlaying)) return true;
        SleepFor(10);
    }
    return false;
}

// Each test chooses SDL's audio driver; the device is closed, the driver
// settings put back and the output file removed however the test ends.
class SdlAudioDisk : public ::testing::Test {
protected:
    void SetUp() override {
        Keep("SDL_AUDIODRIVER", &driver_);
        Keep("SDL_DISKAUDIOFILE", &file_);
    }
    void TearDown() override {
        PlatAudioClose();
        if (!path_.empty()) remove(path_.c_str());
        Restore("SDL_AUDIODRIVER", driver_);
        Restore("SDL_DISKAUDIOFILE", file_);
    }

    std::string path_;

private:
    struct Kept {
        bool set = false;
        std::string value;
    };
    static void Keep(const char* name, Kept* kept) {
        const char* v = getenv(name);
        kept->set = v != nullptr;
        kept->value = v ? v : "";
    }
    static void Restore(const char* name, const Kept& kept) {
        if (kept.set)
            setenv(name, kept.value.c_str(), 1);
        else
            unsetenv(name);
    }
    Kept driver_, file_;
};

}  // namespace

TEST_F(SdlAudioDisk, PlayedSoundReachesTheOutputAndStoppedOneGoesSilent) {
    path_ = testing::TempDir() + "morvane_audio_disk_" + std::to_string(getpid()) + ".raw";
    const std::string& path = path_;
    remove(path.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_TRUE(PlatAudioOpen());
    int rate = 0, channels = 0;
    PlatAudioDeviceFormat(&rate, &channels);
    ASSERT_EQ(channels, 2);
    ASSERT_GT(rate, 0);

    const int once = rate / 10;  // a tenth of a second, played once
    ASSERT_TRUE(AssignConstant(1, 1000, once, uint32_t(rate)));
    ASSERT_TRUE(AssignConstant(2, 3000, 441, uint32_t(rate)));  // played looped, then stopped
    ASSERT_EQ(PlatAudioPlay(1, false), PlatPlayResult::Ok);
    ASSERT_TRUE(WaitUntilStopped(1, 5000));
    SleepFor(100);
    ASSERT_EQ(PlatAudioPlay(2, true), PlatPlayResult::Ok);
    SleepFor(150);
    EXPECT_EQ(PlatAudioStatus(2), kPlatVoicePlaying | kPlatVoiceLooping);
    PlatAudioStop(2);
    SleepFor(300);
    PlatAudioClose();
    EXPECT_FALSE(PlatAudioIsOpen());

    std::vector<int16_t> out = ReadFile(path);
    ASSERT_EQ(out.size() % 2, 0u);
    size_t frames = out.size() / 2;
    size_t ones = 0, firstOne = frames, lastOne = 0, loops = 0, lastLoop = 0, other = 0;
    for (size_t i = 0; i < frames; ++i) {
        int16_t l = out[i * 2], r = out[i * 2 + 1];
        if (l != r) {
            ++other;
        } else if (l == 1000) {
            ++ones;
            if (firstOne == frames) firstOne = i;
            lastOne = i;
        } else if (l == 3000) {
            ++loops;
            lastLoop = i;
        } else if (l != 0) {
            ++other;
        }
    }
    EXPECT_EQ(other, 0u);
    // The sound played once: exactly its length, in one piece.
    EXPECT_EQ(ones, size_t(once));
    EXPECT_EQ(lastOne - firstOne + 1, size_t(once));
    // The looped one sounded after it, and after the stop only silence
    // followed (at least two device buffers of it).
    EXPECT_GT(loops, 0u);
    EXPECT_GT(lastLoop, lastOne);
    EXPECT_GE(frames - 1 - lastLoop, size_t(2048));
}

TEST_F(SdlAudioDisk, WithoutADeviceTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(PlatAudioOpen());
    EXPECT_FALSE(PlatAudioIsOpen());
    EXPECT_FALSE(AssignConstant(1, 1000, 10, 44100));
    EXPECT_EQ(PlatAudioPlay(1, false), PlatPlayResult::NoVoice);
    EXPECT_EQ(PlatAudioStatus(1), 0u);
    PlatAudioStop(1);
    PlatAudioClose();
}
