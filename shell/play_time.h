// The play-time counter of the save block.
#pragma once

#include <cstdint>

// Adds the whole seconds elapsed since gPlayTimeStamp to gPlaySeconds (held at
// its maximum), keeping the fraction in the stamp; a stamp of 0 only starts it.
void UpdatePlayTime();
