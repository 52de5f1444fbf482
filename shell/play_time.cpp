// The play-time counter of the save block.
#include "shell/play_time.h"

#include "engine/base/system.h"
#include "engine/play_state.h"
#include "shell/save_block.h"

// Counts play time in whole seconds from the distance between the clock and a stored stamp.
void UpdatePlayTime() {
    const uint32_t now = GetTimeMs();
    if (gPlayTimeStamp == 0) {
        gPlayTimeStamp = now;
        return;
    }
    const uint32_t seconds = (now - gPlayTimeStamp) / 1000;
    gPlaySeconds = seconds > 0xFFFFFFFFu - gPlaySeconds ? 0xFFFFFFFFu : gPlaySeconds + seconds;
    // Stamp 5000 and now 7300 add 2 seconds and leave 7000, so the 300 ms count next time.
    gPlayTimeStamp = now - now % 1000;
}
