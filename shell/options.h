// The options file "opt.sys": the 12 bytes of gOptions, read at start-up and
// written whenever the settings change.
#pragma once

#include <cstdint>

#include "engine/base/options.h"

// Zero, volumes 84 and 100, flags 0x26403.
void SetDefaultOptions(OptionsRecord* o);
// Puts every field a record cannot hold back to its default: a save slot above
// 2, a volume above 100, a window scale of 0, the two zero bytes. Returns the
// number of fields changed.
int RepairOptions(OptionsRecord* o);

// Reads "opt.sys" into gOptions. A missing file gives the defaults, which are
// then written; a file of any size but 12 bytes gives the defaults; bad fields
// of a 12-byte file take their defaults.
void ReadOptions();
// Writes gOptions to "opt.sys" (through a temporary file renamed over the old
// one). On failure shows "Save failed." and resets the input. 0 / -1.
int WriteOptions();
