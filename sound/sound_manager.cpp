// The sound manager: the effect bank, the ring of file slots, voices and music.
#include "sound/sound.h"

#include "engine/base/archive.h"
#include "engine/base/options.h"
#include "engine/base/system.h"
#include "sound/wave_loader.h"

#include <cstdio>

// Sound calls made by number, by file name or by track end here as slot numbers: this code picks
// the slot, sets gLoadVolume where a load needs its own volume, has LoadSoundFile fill the slot
// and starts it through PlaySe. Because volume is baked in at load time, gLoadVolume must be set
// before LoadSoundFile, and changing gSeVolume or gBgmVolume alters nothing already loaded. File
// sounds share a ring whose position is gNextFileSlot, while music uses one fixed slot guarded by
// gBgmLoaded. The music calls also pump messages, so their -1 has to travel up to the caller.
uint8_t gBgmEnabled = 1;
uint8_t gBgmLoaded = 0;
uint8_t gBgmLoop = 0;
uint32_t gBgmVolume = 100;
uint32_t gSeVolume = 100;
uint32_t gBgmPlayVolume = 0;
int32_t gBgmIndex = -1;
// The ring steps before it loads, so the first file sound goes to slot 63, and slot 62 is first
// filled after the wrap.
int32_t gNextFileSlot = kFirstFileSlot;

const char* const gSeFileTable[kSeFileCount] = {
    "DATAF\\TITLE_se.ogg",    "DATAF\\muon.ogg",        "DATAF\\EPI_LOGO.ogg",    "DATAF\\change.ogg",
    "DATAF\\cre_kyoten.ogg",  "DATAF\\del_kyoten.ogg",  "DATAF\\upgrade.ogg",     "DATAF\\story_end.ogg",
    "DATAF\\war_win.ogg",     "DATAF\\war_lose.ogg",    "DATAF\\kansei.ogg",      "DATAF\\KAIDAN.ogg",
    "DATAF\\KAIDAN2.ogg",     "DATAF\\mon_atk.ogg",     "DATAF\\level_up.ogg",    "DATAF\\level_up2.ogg",
    "DATAF\\level_up3.ogg",   "DATAF\\moon_eye.ogg",    "DATAF\\freeze.ogg",      "DATAF\\kaishin.ogg",
    "DATAF\\2atk.ogg",        "DATAF\\blind.ogg",       "DATAF\\conf.ogg",        "DATAF\\death.ogg",
    "DATAF\\earthquake.ogg",  "DATAF\\ukizuna.ogg",     "DATAF\\mahi.ogg",        "DATAF\\noroi.ogg",
    "DATAF\\poison.ogg",      "DATAF\\shinka.ogg",      "DATAF\\sleep.ogg",       "DATAF\\slime.ogg",
    "DATAF\\sta_dw.ogg",      "DATAF\\sta_trap.ogg",    "DATAF\\thunder.ogg",     "DATAF\\area_clear.ogg",
    "DATAF\\bom.ogg",         "DATAF\\fuuin.ogg",       "DATAF\\fuuin_s.ogg",     "DATAF\\nue.ogg",
    "DATAF\\aube.ogg",        "DATAF\\hurr.ogg",        "DATAF\\mg_def.ogg",      "DATAF\\sword.ogg",
    "DATAF\\zyutu.ogg",       "DATAF\\inoti.ogg",       "DATAF\\ya_dead.ogg",     "DATAF\\kenkyu_up.ogg",
    "DATAF\\daisu.ogg",       "DATAF\\daisu2.ogg",      "DATAF\\dead_01.ogg",     "DATAF\\dead_02.ogg",
    "DATAF\\dead_03.ogg",     "DATAF\\dead_m01.ogg",    "DATAF\\dead_m02.ogg",    "DATAF\\warai.ogg",
    "DATAF\\ca_hv.ogg",       "DATAF\\ca_end.ogg",      "DATAF\\ca_pl_win.ogg",   "DATAF\\ca_pl_lose.ogg",
    "DATAF\\ca_kani_get.ogg", "DATAF\\ca_item_get.ogg", "DATAF\\tate_gd.ogg",     "DATAF\\mafuu.ogg",
    "DATAF\\pl_set.ogg",      "DATAF\\pl_mag.ogg",      "DATAF\\pl_mag2.ogg",     "DATAF\\pl_mag3.ogg",
    "DATAF\\pl_dead.ogg",     "DATAF\\se_mgc_nor1.ogg", "DATAF\\se_mgc_nor2.ogg", "DATAF\\se_mgc_nor3.ogg",
    "DATAF\\se_mgc_fire1.ogg", "DATAF\\se_mgc_fire2.ogg", "DATAF\\se_mgc_fire3.ogg", "DATAF\\se_mgc_ice1.ogg",
    "DATAF\\se_mgc_ice2.ogg", "DATAF\\se_mgc_ice3.ogg", "DATAF\\se_trap_magnet.ogg",
};

const char* const gBgmFileTable[kBgmTrackCount] = {
    "Data2\\mq2_main.ogg", "Data2\\BOSS2.ogg",  "Data2\\n_bgm01.ogg", "Data2\\DUNGEON2.ogg",
    "Data2\\DUNGEON3.ogg", "Data2\\RUINS.ogg",  "Data2\\CAVE.ogg",    "Data2\\n_bgm02.ogg",
    "Data2\\ex_arena.ogg", "Data2\\ending.ogg",
};

namespace {

// The one voice name; its digits are overwritten before each voice plays.
char gVoiceName[] = "DATAF\\v01_1.ogg";

}  // namespace

int StartSound(void* window) { return InitSound(window); }

// Only the flags and volumes are reset; no slot is stopped, and gBgmIndex and gSeVolume keep their
// values.
int InitBgm() {
    gBgmLoaded = 0;
    gBgmEnabled = 1;
    gBgmLoop = 0;
    gBgmVolume = 100;
    gBgmPlayVolume = 0;
    return 0;
}

int LoadSeBank() {
    // Opening the archive once here lets the sixty loads below share it, since LoadSoundFile
    // leaves an already open archive open.
    if (OpenDataArchive(kDataArchive, false) != 0) return -1;
    uint32_t savedVolume = gLoadVolume;
    gLoadVolume = gSeVolume;
    int result = 0;
    char name[32];
    for (int n = 0; n < kSeBankSlots; ++n) {
        snprintf(name, sizeof name, "%s%s%02d.wav", "DATAF\\", "se", n);
        // Number 7 is looked up as "DATAF\se07.wav" first and falls back to "DATAF\se07.ogg". The
        // ending matters beyond the lookup, because LoadSoundFile picks the decoder by the last
        // letter.
        if (ArchiveHasFile(name) == -1) snprintf(name, sizeof name, "%s%s%02d.ogg", "DATAF\\", "se", n);
        result = LoadSoundFile(n, name, kDataArchive);
        if (result == -1) break;  // later numbers are not loaded
    }
    // Reached after a failed load too, so the caller's load volume comes back and the archive is
    // closed either way.
    gLoadVolume = savedVolume;
    CloseDataArchive();
    return result;
}

int PlaySe(int slot, int loop) {
    // The unsigned comparison rejects negative slots as well: -1 becomes 4294967295, which is
    // above 82.
    if (uint32_t(slot) > uint32_t(kBgmSlot)) return 0;
    return PlaySlot(slot, loop ? -1 : 1);
}

// Each call takes the next of the twenty slots 62-81, so a sound can play on until twenty further
// calls reuse its slot. After slot 81 the step gives 82, the music slot, and is turned back to 62.
int PlaySeFile(const char* name) {
    if (!name) return 0;
    int slot = gNextFileSlot + 1;
    if (slot > kLastFileSlot) slot = kFirstFileSlot;
    gNextFileSlot = slot;  // a failed load still moves the ring on
    gLoadVolume = gSeVolume;
    if (LoadSoundFile(slot, name, kDataArchive) == -1) return -1;
    return PlaySe(slot, 0);
}

int PlayNamedSe(int index) {
    if (uint32_t(index) >= uint32_t(kSeFileCount)) return -1;
    return PlaySeFile(gSeFileTable[index]);
}

// The digits are patched into the shared name: number 7 with variant 2 gives "DATAF\v07_2.ogg".
// Each position holds one character, so number must be 0-99 and variant 0-9.
int PlayVoice(int number, int variant) {
    if (!(gOptions.flags & kOptionSoundOn)) return 0;
    gVoiceName[7] = char('0' + number / 10);
    gVoiceName[8] = char('0' + number % 10);
    gVoiceName[10] = char('0' + variant);
    return PlaySeFile(gVoiceName);
}

void StopLastSeFile() { StopSlot(gNextFileSlot); }

void StopAllSe() {
    for (int i = 0; i <= kLastFileSlot; ++i) StopSlot(i);
}

void StopSpareSlots() {
    StopSlot(kSpareSlot0);
    StopSlot(kSpareSlot1);
    SleepMs(1);
}

int PlayBgm(int index) {
    if (index < 0) {
        gBgmIndex = -1;
        StopBgm();
        return 0;
    }
    // An index past the table selects the last track: 12 becomes 9.
    if (index > kBgmTrackCount - 1) index = kBgmTrackCount - 1;
    gBgmIndex = index;
    gBgmPlayVolume = gBgmVolume;
    if (!gBgmEnabled) return 0;  // the choice stays recorded for when music is switched on
    gBgmLoop = 1;
    // The old track must stop before its slot is loaded again. StopBgm also clears gBgmLoaded, so
    // a failed load below leaves no track marked as loaded.
    if (StopBgm() == -1) return -1;
    uint32_t savedVolume = gLoadVolume;
    gLoadVolume = gBgmVolume;
    if (LoadSoundFile(kBgmSlot, gBgmFileTable[index], kMusicArchive) == -1) return 0;
    gLoadVolume = savedVolume;
    // Music plays with sound effects off: output is enabled just for its start.
    uint16_t output = gSoundFlags & kSoundOutputEnabled;
    gSoundFlags |= kSoundOutputEnabled;
    PlaySe(kBgmSlot, 1);
    gBgmLoaded = 1;
    // Only the output bit is put back and other flags stay as they are now: flags of 0x1 become
    // 0x3 for the start and return to 0x1.
    gSoundFlags = uint16_t((gSoundFlags & ~kSoundOutputEnabled) | output);
    return PumpMessages();
}

// The samples stay in the slot and gBgmIndex is untouched, so the chosen track is still known
// after the stop. Messages are pumped only when a track was loaded.
int StopBgm() {
    if (!gBgmLoaded) return 0;
    StopSlot(kBgmSlot);
    gBgmLoaded = 0;
    return PumpMessages();
}

int ToggleBgmPause() {
    // Pausing leaves gBgmLoaded set, which is what lets the next call get past this check and
    // resume.
    if (!gBgmEnabled || !gBgmLoaded) return 0;
    return ToggleBgmSlot(gBgmLoop);
}
