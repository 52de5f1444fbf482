// Playback of slots: restart instead of layering, the output switch, stop,
// pause and resume of the music slot, lost voices, and the slot range.
#include "tests/sound/sound_fixture.h"

using namespace sound_test;
using headless::AudioOp;

namespace {

// Plays slots filled with a counting ramp and reads back what the headless device mixes, so that
// each frame's value tells the position it came from. Playback advances when a test calls
// MixAudio, which makes positions exact. The tests steer through the slot calls and the global
// gSoundFlags, then check return values, voice status, positions and the log of device operations.
// Several clear that log after loading, so that the operations counted later come from the calls
// under test.
class SoundSlots : public SoundTest {
protected:
    // A slot holding frames mono frames counting 1, 2, 3 ... at the device rate.
    void LoadRamp(int slot, int frames) {
        // Frame n, counted from 0, holds n + 1, so a mixed 0 means silence and never the ramp's
        // first frame.
        std::vector<int16_t> s;
        for (int i = 0; i < frames; ++i) s.push_back(int16_t(i + 1));
        Bytes wav = Wav16(s);
        ASSERT_EQ(LoadWaveToSlot(slot, Block(wav), uint32_t(wav.size())), 0);
    }
    // The next frame the device plays (left channel).
    static int16_t NextFrame() { return headless::MixAudio(1)[0]; }
};

}  // namespace

TEST_F(SoundSlots, PlayingAgainRestartsFromTheBeginningNeverLayered) {
    LoadRamp(0, 100);
    ASSERT_EQ(PlaySlot(0, 1), 0);
    headless::MixAudio(40);
    ASSERT_EQ(PlaySlot(0, 2), 0);
    EXPECT_EQ(NextFrame(), 1);  // one copy, from its start (two would give 41 + 1)
    EXPECT_EQ(NextFrame(), 2);
}

// The case list is the whole contract: -1 loops, 1 and 2 play once, and other values only stop.
// All of them return 0, so the result does not tell whether anything is playing.
TEST_F(SoundSlots, ModesChooseOnceLoopedOrOnlyStop) {
    struct Case {
        int mode;
        bool plays, loops;
    } cases[] = {{-1, true, true}, {1, true, false}, {2, true, false}, {0, false, false}, {3, false, false},
                 {-2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LoadRamp(1, 10);
        // Each case starts from a voice already looping at frame 4; otherwise the stop and the
        // rewind would pass unnoticed.
        PlaySlot(1, -1);
        headless::MixAudio(4);
        EXPECT_EQ(PlaySlot(1, c.mode), 0);
        uint32_t status = PlatAudioStatus(1);
        EXPECT_EQ((status & kPlatVoicePlaying) != 0, c.plays);
        EXPECT_EQ((status & kPlatVoiceLooping) != 0, c.loops);
        EXPECT_EQ(headless::VoicePosition(1), 0u);  // stopped and rewound either way
    }
}

// The switch is tested inside the play calls, not in the device: a looping sound goes on until it
// is stopped, and the toggle still starts the music.
TEST_F(SoundSlots, WithEffectsOffPlayDoesNothingButStopAndToggleStillAct) {
    LoadRamp(5, 50);
    LoadRamp(kBgmSlot, 50);
    PlaySlot(5, -1);
    PlaySlot(kBgmSlot, -1);
    // The complement is an int, so the cast brings it back to the flags' width; the other flags
    // keep their values.
    gSoundFlags &= uint16_t(~kSoundOutputEnabled);
    headless::ClearAudioLog();

    EXPECT_EQ(PlaySlot(6, 1), 0);  // even an empty slot: nothing, 0
    EXPECT_EQ(PlaySlot(5, 1), 0);
    EXPECT_EQ(PlaySe(5, 0), 0);
    EXPECT_EQ(CountOps(AudioOp::Play), 0);

    StopSlot(5);
    EXPECT_EQ(PlatAudioStatus(5), 0u);
    EXPECT_EQ(ToggleBgmSlot(1), 0);  // pauses the music
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), 0u);
    EXPECT_EQ(ToggleBgmSlot(1), 1);  // and resumes it
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), kPlatVoicePlaying | kPlatVoiceLooping);
}

// With output enabled an empty slot gives -1, where the same call with output off gives 0. The
// toggle has no error value: its 0 means the music is not playing, whatever the reason.
TEST_F(SoundSlots, EmptySlotsHaveNothingToPlay) {
    EXPECT_EQ(PlaySlot(7, 1), -1);
    EXPECT_EQ(PlaySe(7, 0), -1);
    EXPECT_EQ(ToggleBgmSlot(1), 0);
    StopSlot(7);
    EXPECT_EQ(CountOps(AudioOp::Play) + CountOps(AudioOp::Stop), 0);
}

TEST_F(SoundSlots, ToggleTwicePausesAndResumesAtTheSamePosition) {
    LoadRamp(kBgmSlot, 100);
    // Never started: the first toggle starts it, looped when asked.
    EXPECT_EQ(ToggleBgmSlot(1), 1);
    headless::MixAudio(30);
    EXPECT_EQ(ToggleBgmSlot(1), 0);
    // Five stereo frames are ten values. They must be silent and must not use up the ramp, so that
    // after 30 played frames the next one is 31.
    EXPECT_EQ(headless::MixAudio(5), std::vector<int16_t>(10, 0));
    EXPECT_EQ(ToggleBgmSlot(1), 1);
    EXPECT_EQ(NextFrame(), 31);
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), kPlatVoicePlaying | kPlatVoiceLooping);
    // Resumed once (loop 0): it ends at its end.
    ToggleBgmSlot(0);
    EXPECT_EQ(ToggleBgmSlot(0), 1);
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), kPlatVoicePlaying);
    // 31 frames have been played, so 69 remain and 100 run past the end. A voice still looping
    // would report playing here.
    headless::MixAudio(100);
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), 0u);
    // Without a device nothing happens.
    ReleaseAllSound();
    EXPECT_EQ(ToggleBgmSlot(1), 0);
}

TEST_F(SoundSlots, ALostVoiceIsRebuiltFromTheSlotsCopyOnTheNextPlay) {
    LoadRamp(3, 20);
    // Taken before the loss, to prove that the rebuilt voice holds the same samples.
    uint32_t sum = headless::VoiceChecksum(3);
    PlaySlot(3, -1);
    headless::LoseVoice(3);
    headless::ClearAudioLog();
    EXPECT_EQ(PlaySlot(3, 1), 0);
    EXPECT_EQ(CountOps(AudioOp::Assign, 3), 1);
    EXPECT_EQ(headless::VoiceChecksum(3), sum);
    // The flag for looping is gone too: the mode of the new call counts, not the -1 the voice was
    // playing with when it was lost.
    EXPECT_EQ(PlatAudioStatus(3), kPlatVoicePlaying);
    EXPECT_EQ(NextFrame(), 1);
}

// When the device refuses the voice, the slot's own copy is dropped as well, so the second play
// fails as it does for an empty slot.
TEST_F(SoundSlots, ALostVoiceThatCannotBeRebuiltEmptiesTheSlot) {
    LoadRamp(3, 20);
    headless::LoseVoice(3);
    headless::RefuseAssigns(-1);
    EXPECT_EQ(PlaySlot(3, 1), -1);
    EXPECT_EQ(gWaveSlots[3].format, nullptr);
    EXPECT_EQ(gSlotBuffers[3], 0);
    EXPECT_EQ(PlaySlot(3, 1), -1);
}

// Here the loss shows only when the play itself is attempted. The 0 returned then means the slot
// is usable again, not that it sounds, so a caller must call again to hear it.
TEST_F(SoundSlots, AVoiceLostAtPlayIsRebuiltButNotStarted) {
    LoadRamp(4, 20);
    headless::LoseOnNextPlay(4);
    headless::ClearAudioLog();
    EXPECT_EQ(PlaySlot(4, 1), 0);
    EXPECT_EQ(CountOps(AudioOp::Assign, 4), 1);
    EXPECT_EQ(PlatAudioStatus(4), 0u);
    EXPECT_EQ(PlaySlot(4, 1), 0);  // the next call plays it
    EXPECT_EQ(PlatAudioStatus(4), kPlatVoicePlaying);

    headless::LoseOnNextPlay(4);
    headless::RefuseAssigns(-1);
    EXPECT_EQ(PlaySlot(4, 1), -1);
    EXPECT_EQ(gWaveSlots[4].format, nullptr);
}

TEST_F(SoundSlots, ALostMusicSlotIsRebuiltByTheToggle) {
    LoadRamp(kBgmSlot, 20);
    headless::LoseVoice(kBgmSlot);
    EXPECT_EQ(ToggleBgmSlot(1), 1);
    EXPECT_EQ(PlatAudioStatus(kBgmSlot), kPlatVoicePlaying | kPlatVoiceLooping);
    headless::LoseVoice(kBgmSlot);
    headless::RefuseAssigns(-1);
    EXPECT_EQ(ToggleBgmSlot(1), 0);
    EXPECT_EQ(gSlotBuffers[kBgmSlot], 0);
}

// Valid slots run from 0 to 127. Both ends are loaded so that a number cut to fewer bits would hit
// a real sound: 256 cut to 8 bits is slot 0, and 255 cut to 7 bits is slot 127. Either would leave
// a stop or a play in the log.
TEST_F(SoundSlots, SlotNumbersOutsideTheTableDoNothing) {
    LoadRamp(0, 10);
    LoadRamp(127, 10);
    headless::ClearAudioLog();
    for (int slot : {-1, -128, 128, 129, 255, 256, 1 << 30}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(PlaySlot(slot, 1), -1);
        StopSlot(slot);
        EXPECT_EQ(CreateSlotBuffer(slot), 255);
    }
    EXPECT_TRUE(headless::AudioLog().empty());
}

TEST_F(SoundSlots, StopRewindsAndReleaseEmptiesEverything) {
    LoadRamp(2, 10);
    LoadRamp(90, 10);
    PlaySlot(2, -1);
    headless::MixAudio(3);
    StopSlot(2);
    EXPECT_EQ(PlatAudioStatus(2), 0u);
    EXPECT_EQ(headless::VoicePosition(2), 0u);

    ReleaseAllSound();
    for (int slot : {2, 90}) {
        EXPECT_EQ(gWaveSlots[slot].format, nullptr);
        EXPECT_EQ(gWaveSlots[slot].pcm, nullptr);
        EXPECT_EQ(gSlotBuffers[slot], 0);
    }
    EXPECT_FALSE(PlatAudioIsOpen());
    // The flags stay; later calls find no voice.
    EXPECT_EQ(gSoundFlags, kSoundDeviceUsable | kSoundOutputEnabled);
    // Since the output flag is still set, the call gets past the switch and fails with -1 on the
    // empty slot.
    EXPECT_EQ(PlaySlot(2, 1), -1);
    // Starting again opens the device afresh.
    EXPECT_EQ(InitSound(nullptr), 0);
    EXPECT_TRUE(PlatAudioIsOpen());
}
