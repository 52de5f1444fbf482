// The options file "opt.sys".
#include "shell/options.h"

#include <cstring>

#include "dungeon/dg_file.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/input.h"

// Keeps gOptions on disk as one raw record. ReadOptions loads into a local record, has
// RepairOptions mend it and only then copies it to gOptions, so unchecked values never reach the
// rest of the program.
static const char kOptionsFileName[] = "opt.sys";

void SetDefaultOptions(OptionsRecord* o) {
    memset(o, 0, sizeof *o);
    o->musicVolume = kDefaultMusicVolume;
    o->soundVolume = kDefaultSoundVolume;
    o->flags = kDefaultOptionFlags;
}

int RepairOptions(OptionsRecord* o) {
    int changed = 0;
    if (OptionSaveSlot(o->flags) > 2) {
        // Replaces only the save-slot bits; the other flags keep their values.
        o->flags = (o->flags & ~kOptionSaveSlotMask) | (kDefaultOptionFlags & kOptionSaveSlotMask);
        ++changed;
    }
    // A scale of 0 has no window size of its own: it is taken as the default.
    if ((o->flags & kOptionScaleMask) == 0) {
        // The OR is enough, as the scale bits were just found to be 0.
        o->flags |= kDefaultOptionFlags & kOptionScaleMask;
        ++changed;
    }
    if (o->musicVolume > 100) {
        o->musicVolume = kDefaultMusicVolume;
        ++changed;
    }
    if (o->soundVolume > 100) {
        o->soundVolume = kDefaultSoundVolume;
        ++changed;
    }
    // The two bytes count as one change.
    if (o->zero[0] || o->zero[1]) {
        o->zero[0] = o->zero[1] = 0;
        ++changed;
    }
    return changed;
}

void ReadOptions() {
    CWinFile f;
    if (f.Open(DataPath(kOptionsFileName), CWinFile::kRead) != 0) {
        SetDefaultOptions(&gOptions);
        WriteOptions();
        return;
    }
    OptionsRecord r;
    // The size must match exactly before anything is read. Unlike a missing file, a file that
    // fails here is not rewritten; the defaults stay in memory until the next WriteOptions.
    if (f.Size() != sizeof r || !f.Read(&r, sizeof r)) {
        SetDefaultOptions(&gOptions);
        return;
    }
    RepairOptions(&r);
    gOptions = r;
}

int WriteOptions() {
    if (WriteFileAtomic(DataPath(kOptionsFileName), &gOptions, sizeof gOptions) == 0) return 0;
    ErrorBox("%s", kSaveFailedText);
    ResetInput();
    return -1;
}
