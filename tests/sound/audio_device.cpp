// The audio device as the game sees it through platform/audio.h, on the
// headless backend: conversion of voices to the device format, mixing with
// saturation, play/stop/rewind semantics, and the backend's records.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

#include <cstring>
#include <vector>

namespace {

// Drives the platform audio calls against the headless backend and compares exact samples, voice
// states and log records. Each test loads PCM into a numbered slot, plays it, and pulls frames
// with MixAudio, which moves the playing voices on by the frames asked for, so no real time is
// involved. The fixture resets the backend and opens the device around each test; the test of an
// absent device does without the fixture because that opening must succeed. Mixed output is
// interleaved stereo, so even indexes are the left channel.
PlatWaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    PlatWaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = rate;
    // Follows from the other fields, so a refusal case made with 24 bits (align 3) or six channels
    // (align 12) is consistent in itself and fails on the intended field alone.
    f.blockAlign = uint16_t(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    f.bitsPerSample = bits;
    return f;
}

// Writes each sample low byte first whatever the host's byte order. The cast to unsigned comes
// before the shift: -2 is 0xFFFE and gives the bytes FE, FF.
std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        b[i * 2] = uint8_t(uint16_t(samples[i]));
        b[i * 2 + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    return b;
}

// A mono 16-bit voice of n frames, all of value v, at the device rate.
void AssignConstant(int slot, int16_t v, int n, uint32_t rate = 44100) {
    auto pcm = Bytes16(std::vector<int16_t>(size_t(n), v));
    ASSERT_TRUE(PlatAudioAssign(slot, Pcm(1, rate, 16), pcm.data(), uint32_t(pcm.size())));
}

// The reset comes before the open, so the log of a test starts with the Open record; the log test
// counts on finding it at index 0.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        headless::ResetAudio();
        ASSERT_TRUE(PlatAudioOpen());
    }
    void TearDown() override { headless::ResetAudio(); }
};

}  // namespace

struct ConversionCase {
    const char* name;
    PlatWaveFormat format;
    std::vector<uint8_t> pcm;
    std::vector<int16_t> stereo;  // expected device frames, interleaved
};

// An 8-bit sample s becomes (s - 128) * 256: 0 gives -32768, 255 gives 127 * 256 = 32512. In the
// partial-frame case six bytes hold one 4-byte stereo frame and half of another, so one frame
// remains.
TEST_F(AudioDevice, VoicesAreConvertedToSixteenBitStereoAtLoad) {
    const ConversionCase cases[] = {
        {"16-bit mono is duplicated", Pcm(1, 44100, 16), Bytes16({1000, -32768, 32767}),
         {1000, 1000, -32768, -32768, 32767, 32767}},
        {"16-bit stereo is copied", Pcm(2, 44100, 16), Bytes16({1, -2, 300, -400}), {1, -2, 300, -400}},
        {"8-bit is unsigned around 128", Pcm(1, 44100, 8), {0, 128, 255}, {-32768, -32768, 0, 0, 32512, 32512}},
        {"8-bit stereo", Pcm(2, 44100, 8), {129, 127}, {256, -256}},
        {"a trailing partial frame is dropped", Pcm(2, 44100, 16), {1, 0, 2, 0, 3, 0}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(PlatAudioAssign(5, c.format, c.pcm.data(), uint32_t(c.pcm.size())));
        ASSERT_EQ(headless::VoiceFrames(5), c.stereo.size() / 2);
        ASSERT_EQ(PlatAudioPlay(5, false), PlatPlayResult::Ok);
        // Asks for exactly the voice's length, so neither silence after the end nor a missing
        // frame can hide.
        EXPECT_EQ(headless::MixAudio(uint32_t(c.stereo.size() / 2)), c.stereo);
    }
}

TEST_F(AudioDevice, OtherRatesAreResampledLinearly) {
    // 22050 Hz to 44100 Hz: every source frame, then the midpoint to the next;
    // the last frame is held.
    auto pcm = Bytes16({0, 1000, -1000});
    ASSERT_TRUE(PlatAudioAssign(1, Pcm(1, 22050, 16), pcm.data(), uint32_t(pcm.size())));
    // Three source frames at half the device rate: 3 * 44100 / 22050 = 6.
    ASSERT_EQ(headless::VoiceFrames(1), 6u);
    PlatAudioPlay(1, false);
    std::vector<int16_t> left;
    auto out = headless::MixAudio(6);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 0, -1000, -1000}));

    // Faster sources shrink: one second at 48 kHz is one second at 44.1 kHz.
    std::vector<uint8_t> second(48000 * 2);
    ASSERT_TRUE(PlatAudioAssign(2, Pcm(1, 48000, 16), second.data(), uint32_t(second.size())));
    EXPECT_EQ(headless::VoiceFrames(2), 44100u);
}

// Two source frames at a ratio of four give eight device frames. The step from -32768 to 32512 is
// 65280, a quarter of it 16320, hence -16448, -128 and 16192 between the ends. The last product is
// 3,208,642,560, too large for a signed 32-bit integer, so the interpolation needs a wider type.
// After the last source frame its value is held.
TEST_F(AudioDevice, FullScaleStepsOfEightBitSoundAreInterpolatedExactly) {
    // 11,025 Hz to 44,100 Hz: three points between the lowest and the highest
    // 8-bit sample; the step times the last fraction (65280 x 49152) passes 2^31.
    const std::vector<uint8_t> pcm = {0x00, 0xFF};
    ASSERT_TRUE(PlatAudioAssign(3, Pcm(1, 11025, 8), pcm.data(), uint32_t(pcm.size())));
    ASSERT_EQ(headless::VoiceFrames(3), 8u);
    PlatAudioPlay(3, false);
    std::vector<int16_t> left;
    auto out = headless::MixAudio(8);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{-32768, -16448, -128, 16192, 32512, 32512, 32512, 32512}));
}

// Each case spoils one property of a format that would otherwise load. The rates 99 and 200001 lie
// just outside the accepted range, and a 16-bit stereo frame needs a block align of 4, not 2.
TEST_F(AudioDevice, FormatsTheDeviceDoesNotPlayAreRefused) {
    struct Case {
        const char* name;
        PlatWaveFormat format;
    } cases[] = {
        {"ADPCM", [] { auto f = Pcm(1, 22050, 16); f.formatTag = 2; return f; }()},
        {"float", [] { auto f = Pcm(1, 22050, 16); f.formatTag = 3; return f; }()},
        {"no channels", Pcm(0, 22050, 16)},
        {"six channels", Pcm(6, 22050, 16)},
        {"24 bits", Pcm(1, 22050, 24)},
        {"block align not channels x bytes", [] { auto f = Pcm(2, 22050, 16); f.blockAlign = 2; return f; }()},
        {"rate below 100", Pcm(1, 99, 16)},
        {"rate above 200000", Pcm(1, 200001, 16)},
    };
    std::vector<uint8_t> pcm(64, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a valid voice into the slot before each refused load; without it the checks below
        // would pass on a slot that had been empty all along.
        AssignConstant(9, 5, 4);
        EXPECT_FALSE(PlatAudioAssign(9, c.format, pcm.data(), uint32_t(pcm.size())));
        // The slot's earlier voice is gone too.
        EXPECT_FALSE(headless::HasVoice(9));
        EXPECT_EQ(PlatAudioStatus(9), 0u);
        EXPECT_EQ(PlatAudioPlay(9, false), PlatPlayResult::NoVoice);
    }
}

// Uses the first, a middle and the last slot. In the last case 32767 + 32767 - 32768 = 32766,
// while limiting after each addition would give 32767 - 32768 = -1.
TEST_F(AudioDevice, VoicesAddUpAndSaturate) {
    struct Case {
        int16_t a, b, c;
        int16_t mixed;
    } cases[] = {
        {1000, 2000, -500, 2500},
        {30000, 30000, 0, 32767},
        {-30000, -30000, 0, -32768},
        {32767, 32767, -32768, 32766},  // the sum is taken before limiting
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mixed);
        AssignConstant(0, c.a, 8);
        AssignConstant(60, c.b, 8);
        AssignConstant(127, c.c, 8);
        for (int s : {0, 60, 127}) PlatAudioPlay(s, false);
        auto out = headless::MixAudio(8);
        EXPECT_EQ(out, std::vector<int16_t>(16, c.mixed));
    }
}

// Slot 3 holds five frames played once, slot 4 three frames looped. Ten frames are pulled in
// uneven pieces, so the end and the wraps fall inside and between pieces: five frames of 100 + 10,
// then the loop alone.
TEST_F(AudioDevice, OnceStopsAtTheEndAndLoopWraps) {
    AssignConstant(3, 100, 5);
    AssignConstant(4, 10, 3);
    PlatAudioPlay(3, false);
    PlatAudioPlay(4, true);
    EXPECT_EQ(PlatAudioStatus(3), kPlatVoicePlaying);
    EXPECT_EQ(PlatAudioStatus(4), kPlatVoicePlaying | kPlatVoiceLooping);
    std::vector<int16_t> left;
    // Mixed in pieces, as the device callback would.
    for (uint32_t n : {2u, 4u, 1u, 3u}) {
        auto out = headless::MixAudio(n);
        for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    }
    EXPECT_EQ(left, (std::vector<int16_t>{110, 110, 110, 110, 110, 10, 10, 10, 10, 10}));
    EXPECT_EQ(PlatAudioStatus(3), 0u);  // ended: stopped, back at the start
    EXPECT_EQ(headless::VoicePosition(3), 0u);
    // Ten frames through a loop of three: 10 mod 3 = 1.
    EXPECT_EQ(headless::VoicePosition(4), 1u);
}

// Two frames are consumed before the stop, so playing again must go on with samples 3 and 4. Play
// by itself does not rewind.
TEST_F(AudioDevice, StopPausesWhereItIsAndRewindGoesBackToTheStart) {
    auto pcm = Bytes16({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(PlatAudioAssign(82, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));
    PlatAudioPlay(82, true);
    headless::MixAudio(2);
    PlatAudioStop(82);
    EXPECT_EQ(headless::MixAudio(2), std::vector<int16_t>(4, 0));  // silent while stopped
    PlatAudioPlay(82, true);
    auto out = headless::MixAudio(2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[2], 4);
    // The voice is still playing here; rewinding moves its position without stopping it.
    PlatAudioRewind(82);
    EXPECT_EQ(headless::MixAudio(1)[0], 1);
}

// Loading into a slot whose voice is playing drops the old sound with its play state and position,
// so the new one stays silent until it is played.
TEST_F(AudioDevice, ReassigningReplacesTheVoiceStoppedAtTheStart) {
    AssignConstant(7, 50, 10);
    PlatAudioPlay(7, true);
    headless::MixAudio(3);
    AssignConstant(7, 70, 10);
    EXPECT_EQ(PlatAudioStatus(7), 0u);
    EXPECT_EQ(headless::VoicePosition(7), 0u);
    EXPECT_EQ(headless::MixAudio(1), std::vector<int16_t>(2, 0));
    PlatAudioClear(7);
    EXPECT_FALSE(headless::HasVoice(7));
}

TEST_F(AudioDevice, RecordsEveryCallWithTheSourceChecksum) {
    auto pcm = Bytes16({11, 22, 33});
    // Taken over the source bytes as handed in, not over the converted stereo frames. The records
    // of the later calls carry the same sum, even the one for Clear.
    uint32_t sum = headless::AudioChecksum(pcm.data(), pcm.size());
    ASSERT_TRUE(PlatAudioAssign(12, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));
    PlatAudioPlay(12, true);
    PlatAudioStop(12);
    PlatAudioRewind(12);
    PlatAudioClear(12);
    using headless::AudioOp;
    const auto& log = headless::AudioLog();
    // The fixture's Open plus the five calls above.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].op, AudioOp::Open);
    const AudioOp ops[] = {AudioOp::Assign, AudioOp::Play, AudioOp::Stop, AudioOp::Rewind, AudioOp::Clear};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(log[i + 1].op, ops[i]);
        EXPECT_EQ(log[i + 1].slot, 12);
        EXPECT_EQ(log[i + 1].checksum, sum);
    }
    EXPECT_TRUE(log[2].loop);
}

TEST_F(AudioDevice, RefusedAndLostVoices) {
    // Refuses one load only: the same call succeeds the second time.
    headless::RefuseAssigns(1);
    auto pcm = Bytes16({1, 2});
    EXPECT_FALSE(PlatAudioAssign(20, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));
    EXPECT_EQ(headless::AudioLog().back().op, headless::AudioOp::Refused);
    EXPECT_TRUE(PlatAudioAssign(20, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));

    PlatAudioPlay(20, true);
    headless::LoseVoice(20);
    // Lost stands alone in the status: the playing and looping bits are gone, although the voice
    // was looping.
    EXPECT_EQ(PlatAudioStatus(20), kPlatVoiceLost);
    EXPECT_EQ(PlatAudioPlay(20, false), PlatPlayResult::Lost);
    EXPECT_EQ(headless::MixAudio(2), std::vector<int16_t>(4, 0));

    AssignConstant(21, 9, 4);
    // Here the loss happens during the play call itself, so the caller learns of it from the
    // result.
    headless::LoseOnNextPlay(21);
    EXPECT_EQ(PlatAudioPlay(21, false), PlatPlayResult::Lost);
    EXPECT_EQ(PlatAudioStatus(21), kPlatVoiceLost);
}

TEST(AudioDeviceAbsent, EveryCallDoesNothing) {
    headless::AudioMachine none;
    none.device = false;
    headless::ResetAudio(none);
    EXPECT_FALSE(PlatAudioOpen());
    EXPECT_FALSE(PlatAudioIsOpen());
    auto pcm = Bytes16({1, 2});
    EXPECT_FALSE(PlatAudioAssign(0, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));
    EXPECT_EQ(PlatAudioPlay(0, false), PlatPlayResult::NoVoice);
    EXPECT_EQ(PlatAudioStatus(0), 0u);
    PlatAudioStop(0);
    PlatAudioClear(0);
    PlatAudioClose();
    // Starting at -1 proves that the call writes zeros rather than leaving its outputs alone.
    int rate = -1, channels = -1;
    PlatAudioDeviceFormat(&rate, &channels);
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(channels, 0);
    headless::ResetAudio();
}

TEST_F(AudioDevice, SlotNumbersOutsideTheTableAreIgnored) {
    auto pcm = Bytes16({1, 2});
    // One below the first slot, one past the last (127), and a number far outside.
    for (int slot : {-1, 128, 1 << 20}) {
        EXPECT_FALSE(PlatAudioAssign(slot, Pcm(1, 44100, 16), pcm.data(), uint32_t(pcm.size())));
        EXPECT_EQ(PlatAudioPlay(slot, false), PlatPlayResult::NoVoice);
        EXPECT_EQ(PlatAudioStatus(slot), 0u);
        PlatAudioStop(slot);
        PlatAudioRewind(slot);
        PlatAudioClear(slot);
    }
}
