// The sound manager over real LE-7 archives: the effect bank, the ring of
// file slots, voices, music with its switches and volumes, and the archive
// state every load leaves behind.
#include "tests/sound/sound_fixture.h"

#include <algorithm>
#include <cstdio>

using namespace sound_test;
using headless::AudioOp;

namespace {

// Distinct short sounds: bank WAV n holds the samples n*100 + 1 .. n*100 + 4.
std::vector<int16_t> BankSamples(int n) {
    // The highest bank number, 59, gives 5901 to 5904, so the values fit 16 bits and no two bank
    // sounds share a sample.
    return {int16_t(n * 100 + 1), int16_t(n * 100 + 2), int16_t(n * 100 + 3), int16_t(n * 100 + 4)};
}
// A tenth of a second of mono. Tones of different peaks encode to different files, which lets the
// tests tell by checksum which one was loaded.
Bytes ToneOgg(double peak) { return EncodeOgg(Tone(4410, 1, peak), 1, 44100); }

std::string SeName(int n, const char* ext) {
    char b[16];
    snprintf(b, sizeof b, "se%02d.%s", n, ext);
    return b;
}

using Files = std::vector<std::pair<std::string, Bytes>>;

// The tests write archives with these helpers, call the manager, and judge it by the slots'
// samples, the device log and voice checksums. Names left out of an archive provoke the
// missing-file paths.
class SoundManager : public SoundTest {
protected:
    // dataf.le7 with bank WAVs 0..59 except those listed, plus the extra files.
    void WriteBank(const std::vector<int>& without = {}, Files extra = {}) {
        // The extra files come first in the archive and the bank's WAVs are appended, so an Ogg
        // file for the same number stands ahead of its WAV.
        for (int n = 0; n < kSeBankSlots; ++n)
            if (std::find(without.begin(), without.end(), n) == without.end())
                extra.push_back({SeName(n, "wav"), Wav16(BankSamples(n))});
        WriteArchive("dataf.le7", "DATAF", extra);
    }
    // data2.le7 with the tracks of the music table, track i a tone of peak 1000 * (i + 1).
    void WriteMusic(const std::vector<int>& without = {}) {
        Files files;
        for (int i = 0; i < kBgmTrackCount; ++i)
            if (std::find(without.begin(), without.end(), i) == without.end())
                files.push_back({std::string(gBgmFileTable[i] + strlen("Data2\\")), TrackOgg(i)});
        WriteArchive("data2.le7", "Data2", files);
    }
    static Bytes TrackOgg(int i) { return ToneOgg(1000.0 * (i + 1)); }

    // The checksum of a sound's PCM as the loader keeps it at the given volume
    // (loaded from a file on disk into a spare slot).
    uint32_t LoadedChecksum(const Bytes& file, bool ogg, uint32_t volume = 100) {
        // The load volume is a global that LoadSoundFile reads, so it is set for the probe and put
        // back afterwards. Slot 120 lies outside the bank, the file ring (62 to 81) and the music
        // slot (82), so a probe does not disturb the sounds under test. It does add records for
        // slot 120 to the device log, which matters to tests that check the order of loads.
        uint32_t saved = gLoadVolume;
        gLoadVolume = volume;
        const char* name = ogg ? "probe.ogg" : "probe.wav";
        WriteProgramFile(name, file);
        EXPECT_EQ(LoadSoundFile(120, name, ""), 0);
        gLoadVolume = saved;
        uint32_t sum = headless::VoiceChecksum(120);
        // Empties the spare slot on the game's side and on the device's, so that no probe leaves a
        // voice behind.
        gWaveSlots[120].Clear();
        PlatAudioClear(120);
        gSlotBuffers[120] = 0;
        return sum;
    }
    // The name pointer and the archive object are separate state; both must say closed.
    static bool ArchiveClosed() { return gArchiveName == nullptr && !gArchive.IsOpen(); }
    static std::vector<int> Slots(AudioOp op) {
        // Keeps the log's order and repeats, so a comparison also checks how often and in what
        // order slots were used.
        std::vector<int> s;
        for (const auto& r : headless::AudioLog())
            if (r.op == op) s.push_back(r.slot);
        return s;
    }
    // Tests one bit, since a looping voice has both bits set.
    static bool Playing(int slot) { return (PlatAudioStatus(slot) & kPlatVoicePlaying) != 0; }
    static bool Looping(int slot) { return (PlatAudioStatus(slot) & kPlatVoiceLooping) != 0; }
};

}  // namespace

// ---------------------------------------------------------------------------
// The sound-effect bank

TEST_F(SoundManager, TheBankLoadsSixtySlotsAtTheSoundVolume) {
    WriteBank();
    gSeVolume = 50;
    // Differs from the sound volume on purpose: the bank must load at 50 and then put this 77
    // back.
    gLoadVolume = 77;
    ASSERT_EQ(LoadSeBank(), 0);
    for (int n = 0; n < kSeBankSlots; ++n) {
        std::vector<int16_t> half;
        // The same as s * 50 / 100 truncated: bank sound 1 starts with 101, which becomes 50.
        for (int16_t s : BankSamples(n)) half.push_back(int16_t(s / 2));
        EXPECT_EQ(SlotSamples(n), half) << n;
    }
    for (int n = kSeBankSlots; n < kSoundSlotCount; ++n) EXPECT_EQ(gWaveSlots[n].format, nullptr) << n;
    EXPECT_EQ(gLoadVolume, 77u);
    EXPECT_TRUE(ArchiveClosed());
    EXPECT_TRUE(headless::Boxes().empty());
    // Volumes apply at load: a later change leaves the bank as it was loaded.
    gSeVolume = 100;
    ASSERT_EQ(PlaySe(1, 0), 0);
    // The first sample of slot 1 is 101; scaling at play time would now give 101 instead of 50.
    EXPECT_EQ(headless::MixAudio(1)[0], 50);
}

TEST_F(SoundManager, ABankNumberWithoutWavFallsBackToOgg) {
    Bytes ogg = ToneOgg(6000);
    WriteBank({5}, {{"se05.ogg", ogg}, {"se07.ogg", ToneOgg(3000)}});
    ASSERT_EQ(LoadSeBank(), 0);
    // A plain WAV from these helpers has a 16-byte format, so 18 shows that the slot was filled
    // through the Ogg decoder.
    EXPECT_EQ(gWaveSlots[5].formatSize, 18u);  // the decoder's WAV image
    EXPECT_EQ(headless::VoiceChecksum(5), LoadedChecksum(ogg, true));
    EXPECT_EQ(SlotSamples(7), BankSamples(7));  // a WAV, when there is one, wins
}

// The bank loads in number order and gives up at the first gap. Sounds 0 to 4 stay usable although
// the result is -1, and 6 to 59 stay empty although their files exist.
TEST_F(SoundManager, TheBankStopsAtTheFirstMissingNumber) {
    WriteBank({5});
    EXPECT_EQ(LoadSeBank(), -1);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(SlotSamples(n), BankSamples(n)) << n;
    for (int n = 5; n < kSeBankSlots; ++n) EXPECT_EQ(gWaveSlots[n].format, nullptr) << n;
    EXPECT_TRUE(ArchiveClosed());
}

// No archive is written, so opening it fails. The bank reports that with a message box, unlike
// music and file sounds, which fail silently.
TEST_F(SoundManager, ABankWithoutItsArchiveFailsWithTheNotFoundBox) {
    EXPECT_EQ(LoadSeBank(), -1);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_NE(headless::Boxes()[0].text.find("dataf.le7 cannot be found"), std::string::npos);
    EXPECT_TRUE(ArchiveClosed());
}

// ---------------------------------------------------------------------------
// Effects by number

TEST_F(SoundManager, PlaySeIgnoresSlotsAboveTheMusicSlot) {
    Bytes wav = Wav16({9, 9, 9});
    for (int slot : {0, 81, 82, 83, 127}) ASSERT_EQ(LoadWaveToSlot(slot, Block(wav), uint32_t(wav.size())), 0);
    headless::ClearAudioLog();
    // A slot out of range returns 0, the same as a played one, so only the log shows that nothing
    // was played.
    for (int slot : {83, 84, 127, 128, -1, -83}) EXPECT_EQ(PlaySe(slot, 0), 0) << slot;
    EXPECT_TRUE(Slots(AudioOp::Play).empty());
    EXPECT_EQ(PlaySe(82, 1), 0);
    EXPECT_EQ(PlaySe(0, 0), 0);
    // 82 is the highest slot PlaySe accepts. The second argument chooses looping: 1 for slot 82, 0
    // for slot 0.
    EXPECT_EQ(Slots(AudioOp::Play), (std::vector<int>{82, 0}));
    EXPECT_TRUE(Looping(82));
    EXPECT_FALSE(Looping(0));
}

// Slots 60 and 61 are the spare ones, 62 to 81 belong to file sounds and 82 to music. All are
// started looped so that none can end by itself and pass for stopped.
TEST_F(SoundManager, StopFunctionsCoverTheirSlots) {
    Bytes wav = Wav16(std::vector<int16_t>(100, 5));
    for (int slot = 0; slot <= kBgmSlot; ++slot) {
        ASSERT_EQ(LoadWaveToSlot(slot, Block(wav), uint32_t(wav.size())), 0);
        PlaySe(slot, 1);
    }
    StopSpareSlots();
    EXPECT_FALSE(Playing(60));
    EXPECT_FALSE(Playing(61));
    EXPECT_TRUE(Playing(59));
    EXPECT_TRUE(Playing(62));
    // The ring moves on before it loads, so this variable names the slot of the latest file sound,
    // and StopLastSeFile stops that very slot.
    gNextFileSlot = 70;
    StopLastSeFile();
    EXPECT_FALSE(Playing(70));
    EXPECT_TRUE(Playing(71));
    StopAllSe();
    for (int slot = 0; slot <= kLastFileSlot; ++slot) EXPECT_FALSE(Playing(slot)) << slot;
    // Stopping all effects leaves the music alone.
    EXPECT_TRUE(Playing(kBgmSlot));
}

// ---------------------------------------------------------------------------
// Effects and voices by file name

TEST_F(SoundManager, FileSoundsRotateThroughTwentySlots) {
    WriteBank({}, {{"x.wav", Wav16({1, 2})}});
    std::vector<int> expected;
    // The fixture sets the ring to 62 and each play steps it before loading, so the first sound
    // lands in 63. After 81 it wraps to 62, then 63 again: 21 plays in all.
    for (int i = 1; i <= 19; ++i) expected.push_back(62 + i);  // 63 .. 81
    expected.push_back(62);
    expected.push_back(63);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(PlaySeFile("DATAF\\x.wav"), 0);
    EXPECT_EQ(Slots(AudioOp::Assign), expected);
    EXPECT_EQ(Slots(AudioOp::Play), expected);
    EXPECT_TRUE(ArchiveClosed());

    // A file that cannot be loaded still moves the ring on, and plays nothing.
    headless::ClearAudioLog();
    // The ring stood at 63 after the 21 plays; the failed load still takes it to 64.
    EXPECT_EQ(PlaySeFile("DATAF\\missing.wav"), -1);
    EXPECT_EQ(gNextFileSlot, 64);
    EXPECT_TRUE(Slots(AudioOp::Play).empty());
    // A null name counts as nothing to play: result 0 and no step of the ring.
    EXPECT_EQ(PlaySeFile(nullptr), 0);
    EXPECT_EQ(gNextFileSlot, 64);
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(SoundManager, TheTwentyFirstFileSoundReplacesTheFirst) {
    WriteBank({}, {{"long.wav", Wav16(std::vector<int16_t>(1000, 7))}});
    for (int i = 0; i < 20; ++i) ASSERT_EQ(PlaySeFile("DATAF\\long.wav"), 0);
    for (int slot = kFirstFileSlot; slot <= kLastFileSlot; ++slot) EXPECT_TRUE(Playing(slot)) << slot;
    // Moves all twenty voices off their start, so that position 0 below can only come from the
    // reload.
    headless::MixAudio(10);
    ASSERT_EQ(PlaySeFile("DATAF\\long.wav"), 0);
    EXPECT_EQ(headless::VoicePosition(63), 0u);  // loaded anew and started from its beginning
    // Twenty voices of value 7 add up to 140; a leftover of the replaced sound would make it 147.
    EXPECT_EQ(headless::MixAudio(1)[0], 20 * 7);  // still twenty voices, not twenty-one
}

// The volume is applied to the samples when the file loads: 1000 at 50 gives 500, and at 150 it
// gives 1500. A later change does not touch sounds already in their slots.
TEST_F(SoundManager, FileSoundsLoadAtTheSoundVolumeOfTheirStart) {
    Bytes wav = Wav16({1000, -1000});
    WriteBank({}, {{"v.wav", wav}});
    gSeVolume = 50;
    ASSERT_EQ(PlaySeFile("DATAF\\v.wav"), 0);
    EXPECT_EQ(SlotSamples(63), (std::vector<int16_t>{500, -500}));
    gSeVolume = 150;
    ASSERT_EQ(PlaySeFile("DATAF\\v.wav"), 0);
    EXPECT_EQ(SlotSamples(64), (std::vector<int16_t>{1500, -1500}));
    EXPECT_EQ(SlotSamples(63), (std::vector<int16_t>{500, -500}));
}

TEST_F(SoundManager, NamedSoundsPlayTheirTableEntry) {
    Bytes title = ToneOgg(5000), magnet = ToneOgg(7000);
    WriteBank({}, {{"TITLE_se.ogg", title}, {"se_trap_magnet.ogg", magnet}});
    ASSERT_EQ(PlayNamedSe(0), 0);
    ASSERT_EQ(PlayNamedSe(78), 0);
    EXPECT_EQ(Slots(AudioOp::Play), (std::vector<int>{63, 64}));
    EXPECT_EQ(headless::VoiceChecksum(63), LoadedChecksum(title, true));
    EXPECT_EQ(headless::VoiceChecksum(64), LoadedChecksum(magnet, true));
    // A valid table number whose file is absent gives the same -1 as a number outside the table.
    EXPECT_EQ(PlayNamedSe(1), -1);  // not in this archive
    headless::ClearAudioLog();
    // The table runs from 0 to 78. Numbers outside it are turned away before the device is called,
    // so the log stays empty.
    EXPECT_EQ(PlayNamedSe(79), -1);
    EXPECT_EQ(PlayNamedSe(-1), -1);
    EXPECT_TRUE(headless::AudioLog().empty());
}

TEST_F(SoundManager, VoicesPlayTheirNumberedFileOnlyWithSoundOn) {
    Bytes voice = ToneOgg(4000);
    // The neighbours differ in one number each and have other peaks, so the checksum shows that
    // both arguments took part in the file name: 7 and 2 give v07_2.ogg.
    WriteBank({}, {{"v07_2.ogg", voice}, {"v07_1.ogg", ToneOgg(9000)}, {"v12_1.ogg", ToneOgg(2000)}});
    ASSERT_EQ(PlayVoice(7, 2), 0);
    EXPECT_EQ(Slots(AudioOp::Play), (std::vector<int>{63}));
    EXPECT_EQ(headless::VoiceChecksum(63), LoadedChecksum(voice, true));
    EXPECT_EQ(PlayVoice(12, 1), 0);
    EXPECT_EQ(PlayVoice(3, 1), -1);  // no such file

    gOptions.flags &= ~kOptionSoundOn;
    headless::ClearAudioLog();
    int ring = gNextFileSlot;
    // With sound off the call succeeds without loading and leaves the ring where it was, unlike a
    // missing file, which gives -1.
    EXPECT_EQ(PlayVoice(7, 2), 0);
    EXPECT_TRUE(headless::AudioLog().empty());
    EXPECT_EQ(gNextFileSlot, ring);
}

// ---------------------------------------------------------------------------
// Music

TEST_F(SoundManager, PlayBgmLimitsTheIndexAndBelowZeroStops) {
    WriteMusic();
    // An index past the last track is held at 9: 12 and 1000 both play track 9.
    struct Case {
        int asked, track;
    } cases[] = {{0, 0}, {4, 4}, {9, 9}, {12, 9}, {1000, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        headless::ClearAudioLog();
        ASSERT_EQ(PlayBgm(c.asked), 0);
        EXPECT_EQ(gBgmIndex, c.track);
        EXPECT_EQ(gBgmLoaded, 1);
        EXPECT_EQ(gBgmLoop, 1);
        EXPECT_EQ(headless::VoiceChecksum(kBgmSlot), LoadedChecksum(TrackOgg(c.track), true));
        EXPECT_EQ(Slots(AudioOp::Play), (std::vector<int>{kBgmSlot}));
        EXPECT_TRUE(Looping(kBgmSlot));
    }
    EXPECT_TRUE(ArchiveClosed());
    // A negative index stops the music, and the recorded index becomes -1 whichever negative
    // number was passed.
    EXPECT_EQ(PlayBgm(-5), 0);
    EXPECT_EQ(gBgmIndex, -1);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_FALSE(Playing(kBgmSlot));
}

TEST_F(SoundManager, MusicLoadsAtTheMusicVolumeScaledTwice) {
    WriteMusic();
    gBgmVolume = 84;
    // A third value, neither the music volume nor 100, shows that the load volume is put back
    // after the track has loaded.
    gLoadVolume = 33;
    ASSERT_EQ(PlayBgm(2), 0);
    EXPECT_EQ(gBgmPlayVolume, 84u);
    EXPECT_EQ(gLoadVolume, 33u);
    EXPECT_EQ(headless::VoiceChecksum(kBgmSlot), LoadedChecksum(TrackOgg(2), true, 84));
    std::vector<int16_t> at84 = SlotSamples(kBgmSlot);
    gBgmVolume = 100;
    ASSERT_EQ(PlayBgm(2), 0);
    std::vector<int16_t> full = SlotSamples(kBgmSlot);
    ASSERT_EQ(full.size(), at84.size());
    // Ogg data passes the load volume twice, where a WAV passes it once. At 84 a sample of 1000
    // becomes 840 and then 705, truncated at each step, so a single scaling by 70.56 percent would
    // not match exactly.
    for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(at84[i], ScaleOnce(ScaleOnce(full[i], 84), 84)) << i;
}

TEST_F(SoundManager, WithMusicOffTheChoiceIsRecordedForLater) {
    WriteMusic();
    // Switched off, PlayBgm records the index and returns 0 but neither loads a track nor calls
    // the device. The caller must call it again with gBgmIndex once music is on.
    gBgmEnabled = 0;
    EXPECT_EQ(PlayBgm(3), 0);
    EXPECT_EQ(gBgmIndex, 3);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_TRUE(headless::AudioLog().empty());
    EXPECT_EQ(ToggleBgmPause(), 0);
    // Music switched on (as the options do): the recorded track starts.
    gBgmEnabled = 1;
    EXPECT_EQ(PlayBgm(gBgmIndex), 0);
    EXPECT_EQ(headless::VoiceChecksum(kBgmSlot), LoadedChecksum(TrackOgg(3), true));
    EXPECT_TRUE(Playing(kBgmSlot));
}

TEST_F(SoundManager, MusicPlaysWithEffectsOffAndEffectsStaySilent) {
    WriteMusic();
    WriteBank();
    ASSERT_EQ(LoadSeBank(), 0);
    // Clears only the effects' output bit. Music must play in spite of it and leave the bit
    // cleared, or effects would become audible again.
    gSoundFlags &= uint16_t(~kSoundOutputEnabled);
    EXPECT_EQ(PlayBgm(1), 0);
    EXPECT_TRUE(Playing(kBgmSlot));
    EXPECT_EQ(gSoundFlags & kSoundOutputEnabled, 0);
    EXPECT_EQ(PlaySe(3, 0), 0);
    EXPECT_FALSE(Playing(3));
    // Pause and resume work with effects off too.
    EXPECT_EQ(ToggleBgmPause(), 0);
    EXPECT_FALSE(Playing(kBgmSlot));
    EXPECT_EQ(ToggleBgmPause(), 1);
    EXPECT_TRUE(Looping(kBgmSlot));
}

TEST_F(SoundManager, PauseAndResumeKeepThePosition) {
    WriteMusic();
    EXPECT_EQ(ToggleBgmPause(), 0);  // no track
    ASSERT_EQ(PlayBgm(0), 0);
    // The track is 4410 frames long, so the 1010 frames played in this test never reach the loop
    // point and positions can be compared directly.
    headless::MixAudio(1000);
    EXPECT_EQ(ToggleBgmPause(), 0);
    uint32_t at = headless::VoicePosition(kBgmSlot);
    EXPECT_EQ(at, 1000u);
    // Frames mixed while the track is paused must not move it.
    headless::MixAudio(500);
    EXPECT_EQ(headless::VoicePosition(kBgmSlot), at);
    EXPECT_EQ(ToggleBgmPause(), 1);
    headless::MixAudio(10);
    EXPECT_EQ(headless::VoicePosition(kBgmSlot), at + 10);
    EXPECT_TRUE(Looping(kBgmSlot));
    // A paused track still counts as loaded; stopping it ends that.
    ToggleBgmPause();
    EXPECT_EQ(gBgmLoaded, 1);
    // Stopping rewinds to 0 and unloads, whereas a pause keeps both, so the toggle after it has no
    // track to resume.
    EXPECT_EQ(StopBgm(), 0);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_EQ(headless::VoicePosition(kBgmSlot), 0u);
    EXPECT_EQ(ToggleBgmPause(), 0);
}

TEST_F(SoundManager, ANewTrackAlwaysRestarts) {
    WriteMusic();
    ASSERT_EQ(PlayBgm(5), 0);
    headless::MixAudio(300);
    headless::ClearAudioLog();
    // Asks for the track that is already playing: it is stopped, loaded again and started from the
    // beginning rather than left running.
    ASSERT_EQ(PlayBgm(5), 0);
    const auto& log = headless::AudioLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].op, AudioOp::Stop);  // the old one stops first
    EXPECT_EQ(headless::VoicePosition(kBgmSlot), 0u);
    EXPECT_TRUE(Playing(kBgmSlot));
}

// A track that cannot be loaded still gives 0. The old track has stopped by then and the index
// names the missing one, so only gBgmLoaded shows that no music is playing.
TEST_F(SoundManager, AMissingTrackLeavesTheMusicOffWithoutAMessage) {
    WriteMusic({6});
    ASSERT_EQ(PlayBgm(0), 0);
    EXPECT_EQ(PlayBgm(6), 0);
    EXPECT_EQ(gBgmIndex, 6);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_FALSE(Playing(kBgmSlot));
    EXPECT_TRUE(ArchiveClosed());
    // With the whole archive gone the music is just as silent: no box, unlike the effect bank.
    remove((folder_ + "dt/data2.le7").c_str());
    EXPECT_EQ(PlayBgm(1), 0);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(SoundManager, MusicCallsPassTheQuitRequestOn) {
    WriteMusic();
    ASSERT_EQ(PlayBgm(0), 0);
    // This single request stays queued through the whole test. Calls that pump events report it
    // with -1, so each result below depends on whether a track was loaded and on how far the call
    // got before it pumped.
    PlatPostEvent({PlatMsg::Quit, 0, 0, 0});
    EXPECT_EQ(StopBgm(), -1);
    EXPECT_FALSE(Playing(kBgmSlot));
    EXPECT_EQ(StopBgm(), 0);             // nothing loaded: no pump
    EXPECT_EQ(PlayBgm(1), -1);           // started, then the pump sees the request
    EXPECT_EQ(gBgmLoaded, 1);
    EXPECT_EQ(PlayBgm(2), -1);           // the stop of the old track sees it: the new one is not loaded
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_EQ(PlayBgm(-1), 0);           // stopping by index does not pass it on
    PlatEvent ev;
    ASSERT_TRUE(PlatPeekEvent(&ev, false));
    EXPECT_EQ(ev.msg, PlatMsg::Quit);    // left queued for the loops
}

TEST_F(SoundManager, InitBgmStartsWithNoTrackAndMusicOn) {
    // Sets each variable to something other than its start value, so that none can pass by chance.
    gBgmLoaded = 1;
    gBgmEnabled = 0;
    gBgmLoop = 1;
    gBgmVolume = 40;
    gBgmPlayVolume = 40;
    EXPECT_EQ(InitBgm(), 0);
    EXPECT_EQ(gBgmLoaded, 0);
    EXPECT_EQ(gBgmEnabled, 1);
    EXPECT_EQ(gBgmLoop, 0);
    EXPECT_EQ(gBgmVolume, 100u);
    EXPECT_EQ(gBgmPlayVolume, 0u);
}

// ---------------------------------------------------------------------------
// Files and archives

TEST_F(SoundManager, TheNamesLastLetterChoosesTheDecoder) {
    Bytes ogg = ToneOgg(5000);
    Bytes wav = Wav16({3, 4});
    // Names ending in g or G go to the Ogg decoder and the others here to the WAV loader, whatever
    // the rest says. "a.wav.big" and "song" therefore load Ogg data, while "a.oga" fails as a WAV
    // and "b.png" fails as an Ogg.
    struct Case {
        const char* name;
        const Bytes* content;
        int result;
    } cases[] = {
        {"a.ogg", &ogg, 0},  {"a.OGG", &ogg, 0},     {"a.wav.big", &ogg, 0}, {"song", &ogg, 0},
        {"a.ogg.wav", &ogg, -1}, {"a.oga", &ogg, -1}, {"b.snd", &wav, 0},    {"b.png", &wav, -1},
        {"b.WAV", &wav, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProgramFile(c.name, *c.content);
        EXPECT_EQ(LoadSoundFile(30, c.name, ""), c.result);
        EXPECT_TRUE(ArchiveClosed());
    }
    EXPECT_EQ(LoadSoundFile(30, "nowhere.wav", ""), -1);
    // An empty file is an error for both decoders, the same result as a missing one.
    WriteProgramFile("empty.wav", Bytes());
    EXPECT_EQ(LoadSoundFile(30, "empty.wav", ""), -1);
    WriteProgramFile("empty.ogg", Bytes());
    EXPECT_EQ(LoadSoundFile(30, "empty.ogg", ""), -1);
}

TEST_F(SoundManager, ALoadLeavesTheArchiveAsItFoundIt) {
    WriteBank({}, {{"x.wav", Wav16({1, 2})}});
    WriteMusic();
    // Opened for the load: closed again, whether it loaded or not.
    EXPECT_EQ(LoadSoundFile(40, "DATAF\\x.wav", kDataArchive), 0);
    EXPECT_TRUE(ArchiveClosed());
    EXPECT_EQ(LoadSoundFile(40, "DATAF\\y.wav", kDataArchive), -1);
    EXPECT_TRUE(ArchiveClosed());
    EXPECT_EQ(LoadSoundFile(40, "DATAF\\x.wav", "nothere.le7"), -1);
    EXPECT_TRUE(ArchiveClosed());
    EXPECT_TRUE(headless::Boxes().empty());  // silently

    // Another archive open: that one is used, whatever name is asked for, and stays open.
    ASSERT_EQ(OpenDataArchive(kMusicArchive, true), 0);
    EXPECT_EQ(LoadSoundFile(41, gBgmFileTable[0], kDataArchive), 0);
    EXPECT_EQ(headless::VoiceChecksum(41), LoadedChecksum(TrackOgg(0), true));
    EXPECT_EQ(gArchiveName, kMusicArchive);
    // The file exists in the archive that is named, but the open one is searched instead and does
    // not have it.
    EXPECT_EQ(LoadSoundFile(41, "DATAF\\x.wav", kDataArchive), -1);
    EXPECT_EQ(gArchiveName, kMusicArchive);
    EXPECT_TRUE(gArchive.IsOpen());
    // The file sounds and the music use it too.
    EXPECT_EQ(PlaySeFile(gBgmFileTable[1]), 0);
    EXPECT_EQ(gArchiveName, kMusicArchive);
}

TEST_F(SoundManager, WithoutADeviceTheManagerRunsSilent) {
    WriteBank({}, {{"x.wav", Wav16({1, 2})}});
    WriteMusic();
    // Releases the sound state set up by the fixture first, so that the start below meets the
    // machine without a device from scratch.
    ReleaseAllSound();
    headless::AudioMachine none;
    none.device = false;
    headless::ResetAudio(none);
    EXPECT_EQ(StartSound(nullptr), -1);
    // The archives are present, and the calls give 0 as if they had worked. Callers need no
    // special path for a silent machine, but they cannot learn from these results that nothing was
    // loaded.
    EXPECT_EQ(LoadSeBank(), 0);
    EXPECT_EQ(PlaySe(0, 0), 0);
    EXPECT_EQ(PlaySeFile("DATAF\\x.wav"), 0);
    EXPECT_EQ(PlayBgm(0), 0);
    EXPECT_EQ(ToggleBgmPause(), 0);
    EXPECT_EQ(StopBgm(), 0);
    // No slot may keep sound data that the device did not take.
    for (const auto& slot : gWaveSlots) EXPECT_EQ(slot.format, nullptr);
    EXPECT_TRUE(headless::Boxes().empty());
}
