// Loading WAV and Ogg Vorbis sounds into slots: the RIFF walk, the load
// volume, the Ogg decoder over memory, and what failures leave behind.
#include "tests/sound/sound_fixture.h"

#include <cmath>

using namespace sound_test;

namespace {

// Builds WAV and Ogg images in memory, loads them into slots and compares the stored format,
// samples and device voice with what went in. Ogg images are first decoded into a WAV image, so
// they end up in the same slot fields. The chunk search, the scaling and the Ogg memory callbacks
// are also called directly, where their exact results matter. The global gLoadVolume acts at load
// time, so tests set it before loading; a sound already in a slot is not rescaled.
class WaveLoading : public SoundTest {};

int LoadWav(int slot, const Bytes& image) { return LoadWaveToSlot(slot, Block(image), uint32_t(image.size())); }
// Unlike LoadWav, which gives 0 or -1, this returns the size in bytes of the WAV image built, and
// 0 means failure.
uint32_t LoadOgg(int slot, const Bytes& image) { return OggImageToWav(slot, Block(image), uint32_t(image.size())); }

}  // namespace

// Scaling truncates toward zero: at 50, 1001 becomes 500 and -1 becomes 0, where rounding down
// would give -1. Results are limited to -32767 and 32766: at 150, 30000 would be 45000 and is cut
// to 32766, while 21844 lands exactly on that limit. At 100 those limits must not apply, since
// 32767 and -32768 have to come through unchanged.
TEST_F(WaveLoading, VolumeScalesSixteenBitSamplesOnce) {
    struct Case {
        uint32_t volume;
        std::vector<int16_t> in, out;
    } cases[] = {
        {100, {0, 1, -1, 32767, -32768, 12345}, {0, 1, -1, 32767, -32768, 12345}},  // bit for bit
        {150, {30000, -30000, 100, -100, 21844}, {32766, -32767, 150, -150, 32766}},
        {50, {1001, -1001, 1, -1, 32767, -32768}, {500, -500, 0, 0, 16383, -16384}},
        {0, {32767, -32768}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        gLoadVolume = c.volume;
        ASSERT_EQ(LoadWav(3, Wav16(c.in)), 0);
        EXPECT_EQ(SlotSamples(3), c.out);
    }
}

// Eight-bit WAV samples are unsigned with silence at 128, so multiplying them like signed samples
// would shift the silence level as well as the loudness.
TEST_F(WaveLoading, EightBitSamplesAreNeverScaled) {
    gLoadVolume = 50;
    Bytes samples = {0, 64, 128, 200, 255};
    ASSERT_EQ(LoadWav(4, Wav8(samples)), 0);
    EXPECT_EQ(Bytes(gWaveSlots[4].pcm, gWaveSlots[4].pcm + gWaveSlots[4].size), samples);
}

TEST_F(WaveLoading, TheSlotKeepsTheWholeFormatChunkAndTheSamples) {
    WavFormat f;
    f.channels = 2;
    f.rate = 22050;
    Bytes extra = {2, 0, 0xAB, 0xCD};  // an extra-size field and two extra bytes
    auto pcm = Le16Samples({1, 2, 3, 4});
    Bytes wav = Riff("WAVE", {Chunk("fmt ", FmtBody(f, extra)), Chunk("data", pcm)});
    ASSERT_EQ(LoadWav(10, wav), 0);
    const WaveSlot& s = gWaveSlots[10];
    ASSERT_NE(s.format, nullptr);
    // The chunk is kept at its full 20 bytes, 16 of base fields and 4 extra, not cut to the base
    // fields.
    EXPECT_EQ(Bytes(s.format, s.format + s.formatSize), FmtBody(f, extra));
    EXPECT_EQ(Bytes(s.pcm, s.pcm + s.size), pcm);
    EXPECT_EQ(gSlotBuffers[10], 1);
    EXPECT_EQ(headless::VoiceChecksum(10), headless::AudioChecksum(pcm.data(), pcm.size()));
    // Four samples in two channels are 2 frames, which at 22050 Hz become 4 frames at the device's
    // 44100.
    EXPECT_EQ(headless::VoiceFrames(10), 2u * 44100 / 22050);
}

// The search passes over foreign chunks at both levels, looks for data only after fmt, and never
// reads beyond the enclosing chunk or the image. A length that breaks those bounds ends the search
// in failure, except that of the RIFF chunk itself, which is cut to the image.
TEST_F(WaveLoading, TheRiffWalkFindsItsChunksAndBoundsEveryOne) {
    auto fmt = Chunk("fmt ", FmtBody(WavFormat()));
    auto data = Chunk("data", Le16Samples({7, 8, 9}));
    Bytes body = FmtBody(WavFormat());
    // Fourteen bytes stop just before the bits-per-sample field, so the format cannot be known.
    Bytes shortFmt = Chunk("fmt ", Bytes(body.begin(), body.begin() + 14));
    // Three bytes take up four in the file. A walk that ignored the pad byte would read the next
    // header one byte off and miss fmt.
    Bytes list = Chunk("LIST", Bytes{1, 2, 3});  // odd length, padded
    Bytes riffCut = Riff("WAVE", {fmt, data});
    // Only the low byte of the little-endian length changes: 42 becomes 142, without a carry.
    riffCut[4] += 100;  // RIFF length beyond the image: bounded by it
    Bytes fmtPast = Riff("WAVE", {ChunkWithLength("fmt ", 400, FmtBody(WavFormat())), data});
    // Added to a 32-bit offset, this length wraps and acts as a step of 16 bytes backwards, so a
    // bounds check that adds before comparing would accept it.
    Bytes junkPast = Riff("WAVE", {fmt, ChunkWithLength("junk", 0xFFFFFFF0u, Bytes{0, 0}), data});
    Bytes dataInJunkOfRiff = Riff("WAVE", {fmt});
    // The RIFF length is not raised, so these bytes lie inside the image but beyond the chunk that
    // was found.
    dataInJunkOfRiff.insert(dataInJunkOfRiff.end(), data.begin(), data.end());  // outside the RIFF chunk
    struct Case {
        const char* name;
        Bytes image;
        bool found;
    } cases[] = {
        {"plain", Riff("WAVE", {fmt, data}), true},
        {"odd chunk padded before fmt", Riff("WAVE", {list, fmt, list, data}), true},
        {"other top-level chunk first", [&] {
             Bytes b = Chunk("JUNK", Bytes{5});
             Bytes w = Riff("WAVE", {fmt, data});
             b.insert(b.end(), w.begin(), w.end());
             return b;
         }(), true},
        {"a RIFF of another form first", [&] {
             Bytes b = Riff("AVI ", {data});
             Bytes w = Riff("WAVE", {fmt, data});
             b.insert(b.end(), w.begin(), w.end());
             return b;
         }(), true},
        {"RIFF length past the image", riffCut, true},
        {"no WAVE form", Riff("WAVX", {fmt, data}), false},
        {"no fmt", Riff("WAVE", {data}), false},
        {"data before fmt only", Riff("WAVE", {data, fmt}), false},
        {"fmt shorter than 16 bytes", Riff("WAVE", {shortFmt, data}), false},
        {"fmt running past the image", fmtPast, false},
        {"chunk length past the image before data", junkPast, false},
        {"data outside the RIFF chunk", dataInJunkOfRiff, false},
        {"header only", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveChunks chunks;
        EXPECT_EQ(FindWaveChunks(c.image.data(), uint32_t(c.image.size()), &chunks), c.found);
        if (c.found) {
            EXPECT_EQ(chunks.formatSize, 16u);
            EXPECT_EQ(chunks.dataSize, 6u);
            // The offset counts from the start of the image, not from the RIFF chunk, which
            // matters in the cases where another chunk comes first.
            EXPECT_EQ(Samples16(c.image.data() + chunks.dataOffset, 6), (std::vector<int16_t>{7, 8, 9}));
        }
        // Every image that is refused is refused by the loader too, cleanly.
        EXPECT_EQ(LoadWav(6, c.image), c.found ? 0 : -1);
    }
}

// These images are turned down before the slot is touched, so the earlier sound survives. That
// differs from a refusal by the device, which comes after the old sound has been given up.
TEST_F(WaveLoading, RefusedImagesLeaveTheSlotAsItWas) {
    ASSERT_EQ(LoadWav(8, Wav16({42, 43})), 0);
    WavFormat adpcm;
    adpcm.tag = 2;
    adpcm.bits = 4;
    Bytes shortData = Riff("WAVE", {Chunk("fmt ", FmtBody(WavFormat())), ChunkWithLength("data", 100, Bytes(10, 1))});
    struct Case {
        const char* name;
        Bytes image;
    } cases[] = {
        {"ADPCM", Wav16({1, 2, 3}, adpcm)},
        {"data chunk longer than the image", shortData},
        {"empty image", Bytes()},
        {"not RIFF at all", Bytes(64, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadWav(8, c.image), -1);
        EXPECT_EQ(SlotSamples(8), (std::vector<int16_t>{42, 43}));
        EXPECT_EQ(gSlotBuffers[8], 1);
    }
    EXPECT_EQ(gErrorFlags, 0) << "a damaged file is not an out-of-memory condition";
}

TEST_F(WaveLoading, FormatsTheDeviceRefusesEmptyTheSlot) {
    // A format tag other than ADPCM is handed to the device, which decides.
    ASSERT_EQ(LoadWav(9, Wav16({1, 2})), 0);
    WavFormat floatFormat;
    floatFormat.tag = 3;
    floatFormat.bits = 32;
    // The image is well formed, so the load gets as far as the device. The two samples loaded
    // before are lost with the failure.
    EXPECT_EQ(LoadWav(9, Riff("WAVE", {Chunk("fmt ", FmtBody(floatFormat)), Chunk("data", Bytes(8, 0))})), -1);
    EXPECT_EQ(gWaveSlots[9].format, nullptr);
    EXPECT_EQ(gSlotBuffers[9], 0);

    // A device without room for the voice: the same.
    headless::RefuseAssigns(1);
    // This slot was never filled, so the check is that the failed load leaves no half-made entry
    // behind.
    EXPECT_EQ(LoadWav(11, Wav16({1, 2})), -1);
    EXPECT_EQ(gWaveSlots[11].format, nullptr);
    EXPECT_EQ(gSlotBuffers[11], 0);
}

TEST_F(WaveLoading, SlotNumbersOutsideTheTableFail) {
    for (int slot : {128, -1, 1000}) {
        EXPECT_EQ(LoadWav(slot, Wav16({1})), -1);
        EXPECT_EQ(LoadSoundFile(slot, "x.wav", ""), -1);
    }
}

// A machine without sound must not make loading fail, so even an empty image gives 0 and callers
// cannot take success to mean that the slot is filled. Playing gives 0 as well, because with the
// output flag cleared the empty slot is not reported.
TEST_F(WaveLoading, WithoutADeviceLoadsSucceedAndKeepNothing) {
    // The open device is released before the headless machine is replaced by one without a device;
    // InitSound then has to find out afresh.
    ReleaseAllSound();
    headless::AudioMachine none;
    none.device = false;
    headless::ResetAudio(none);
    ASSERT_EQ(InitSound(nullptr), -1);
    EXPECT_EQ(gSoundFlags & (kSoundDeviceUsable | kSoundOutputEnabled), 0);
    EXPECT_EQ(LoadWav(1, Wav16({1, 2})), 0);
    EXPECT_EQ(LoadWav(1, Bytes()), 0);
    EXPECT_GT(LoadOgg(2, EncodeOgg(Tone(2000, 1, 8000), 1, 44100)), 0u);
    EXPECT_EQ(gWaveSlots[1].format, nullptr);
    EXPECT_EQ(gWaveSlots[2].format, nullptr);
    EXPECT_EQ(PlaySe(1, 0), 0);
    EXPECT_EQ(PlaySlot(1, 1), 0);
}

TEST_F(WaveLoading, OggDecodesWholeIntoASixteenBitWavImage) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int frames = 11025;
        Bytes ogg = EncodeOgg(Tone(frames, channels, 12000), channels, 22050);
        ASSERT_FALSE(ogg.empty());
        uint32_t bytes = uint32_t(frames * channels * 2);
        // The 46 header bytes are 12 for RIFF and WAVE, 8 + 18 for the fmt chunk and 8 for the
        // data header. Mono gives 22050 + 46 = 22096 bytes, stereo 44100 + 46 = 44146.
        EXPECT_EQ(LoadOgg(20, ogg), bytes + 46);
        const WaveSlot& s = gWaveSlots[20];
        ASSERT_NE(s.format, nullptr);
        ASSERT_EQ(s.formatSize, 18u);
        WavFormat expect;
        expect.channels = uint16_t(channels);
        expect.rate = 22050;
        EXPECT_EQ(Bytes(s.format, s.format + 18), FmtBody(expect, Bytes{18, 0}));  // extra-size field 18
        EXPECT_EQ(s.size, bytes);
        // Decoded, not silence: the tone's level survives the codec.
        int peak = 0;
        for (int16_t v : SlotSamples(20)) peak = std::max(peak, std::abs(int(v)));
        // Vorbis is lossy, so the peak of the 12000 tone is checked within 2000 either way rather
        // than exactly.
        EXPECT_GT(peak, 10000);
        EXPECT_LT(peak, 14000);
    }
}

// One pass runs on the decoded samples and another when the resulting WAV image is loaded. Each
// pass truncates and limits on its own: at 150 a sample of 20000 becomes 30000, then 45000 cut to
// 32766.
TEST_F(WaveLoading, OggIsScaledTwiceByTheLoadVolume) {
    Bytes ogg = EncodeOgg(Tone(4410, 1, 20000), 1, 44100);
    ASSERT_GT(LoadOgg(1, ogg), 0u);
    // The expected values start from samples decoded at the unchanged volume, not from the tone,
    // because the codec alters them.
    std::vector<int16_t> reference = SlotSamples(1);
    for (uint32_t volume : {50u, 84u, 150u}) {
        SCOPED_TRACE(volume);
        gLoadVolume = volume;
        ASSERT_GT(LoadOgg(1, ogg), 0u);
        std::vector<int16_t> got = SlotSamples(1);
        ASSERT_EQ(got.size(), reference.size());
        // Mismatches are counted so that a wrong pass gives one failure instead of thousands.
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != ScaleOnce(ScaleOnce(reference[i], volume), volume)) ++wrong;
        EXPECT_EQ(wrong, 0u);
    }
    // The example values: 1000 becomes 250 at volume 50 (500 after one pass).
    Bytes one = Le16Samples({1000, -1000});
    ScaleSamples16(one.data(), uint32_t(one.size()), 50);
    ScaleSamples16(one.data(), uint32_t(one.size()), 50);
    EXPECT_EQ(Samples16(one.data(), 4), (std::vector<int16_t>{250, -250}));
}

// Decoding fails before the slot is touched, so the WAV loaded first stays. The 60-byte case
// starts as a genuine Ogg stream but ends before the Vorbis headers are complete.
TEST_F(WaveLoading, UndecodableOggFails) {
    Bytes ogg = EncodeOgg(Tone(4410, 1, 8000), 1, 44100);
    ASSERT_EQ(LoadWav(5, Wav16({5, 6})), 0);
    struct Case {
        const char* name;
        Bytes image;
    } cases[] = {
        {"empty", Bytes()},
        {"noise", Bytes(4000, 0x5A)},
        {"a WAV", Wav16({1, 2, 3})},
        {"headers only", Bytes(ogg.begin(), ogg.begin() + 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadOgg(5, c.image), 0u);
        EXPECT_EQ(SlotSamples(5), (std::vector<int16_t>{5, 6}));
    }
}

TEST_F(WaveLoading, AStreamLongerThanItsEstimateNeverOverrunsTheBuffer) {
    // Two chained streams: the estimate is the whole length at the first
    // one's (mono, 8 kHz) format, but the second (stereo, 44.1 kHz) decodes to
    // far more bytes than that. The load fails; the buffer is never overrun
    // (the sanitizer build checks the writes).
    Bytes a = EncodeOgg(Tone(800, 1, 8000), 1, 8000, 1);
    Bytes b = EncodeOgg(Tone(22050, 2, 8000), 2, 44100, 2);
    Bytes chained = a;
    chained.insert(chained.end(), b.begin(), b.end());
    // The estimate is 22850 frames of 2 bytes, or 45700, while the streams decode to 1600 + 88200
    // = 89800 bytes.
    EXPECT_EQ(LoadOgg(7, chained), 0u);
    EXPECT_EQ(gWaveSlots[7].format, nullptr);

    // The other way round the estimate is generous: all of it decodes.
    Bytes reversed = b;
    reversed.insert(reversed.end(), a.begin(), a.end());
    // Now the estimate is 22850 frames of 4 bytes, or 91400, which covers the 89800 needed.
    EXPECT_GT(LoadOgg(7, reversed), 0u);
}

// The callback follows fread: it takes an element size and a count and returns whole elements. A
// trailing part of an element is still copied and moves the position, so the position and not the
// result tells how much was consumed.
TEST(OggMemSource, ReadCopiesWholeElementsUpToTheEnd) {
    uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    OggMemSource s;
    s.data = data;
    s.size = 10;
    uint8_t out[16] = {};
    EXPECT_EQ(OggMemRead(out, 4, 2, &s), 2u);
    EXPECT_EQ(s.pos, 8u);
    EXPECT_EQ(OggMemRead(out, 4, 2, &s), 0u);  // 2 bytes left: copied, no whole element
    EXPECT_EQ(s.pos, 10u);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(OggMemRead(out, 1, 5, &s), 0u);
    EXPECT_EQ(OggMemRead(out, 0, 5, &s), 0u);
    s.pos = 0;
    // The count is limited to the 10 bytes left before copying; otherwise the 16-byte output would
    // be overrun.
    EXPECT_EQ(OggMemRead(out, 1, SIZE_MAX, &s), 10u);
}

// Origins 0, 1 and 2 are start, current position and end, as in fseek. A target before the start
// goes to the end, not to 0: from 50, an offset of -60 gives 100. An unknown origin leaves the
// position alone, and every case returns 0, so a caller sees a clamped seek only through the
// position.
TEST(OggMemSource, SeekClampsToTheImage) {
    uint8_t data[100] = {};
    struct Case {
        uint32_t from;
        int64_t offset;
        int origin;
        uint32_t to;
    } cases[] = {
        {50, 10, 0, 10},   {50, 10, 1, 60},  {50, -10, 1, 40}, {50, -10, 2, 90},  {50, 0, 2, 100},
        {50, 200, 0, 100}, {50, -1, 0, 100}, {50, -60, 1, 100}, {50, 5, 2, 100}, {50, 5, 7, 50},
        {50, (int64_t(1) << 32) + 3, 0, 3},  // the offset's low 32 bits
    };
    for (const auto& c : cases) {
        OggMemSource s;
        s.data = data;
        s.size = 100;
        s.pos = c.from;
        EXPECT_EQ(OggMemSeek(&s, c.offset, c.origin), 0);
        EXPECT_EQ(s.pos, c.to) << c.offset << " from " << c.origin;
        EXPECT_EQ(OggMemTell(&s), long(c.to));
    }
    OggMemSource s;
    EXPECT_EQ(OggMemClose(&s), 0);
}
