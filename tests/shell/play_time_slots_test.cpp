// The play time belongs to one save slot's game: loading another slot's file
// takes that file's count, never the count of the game that ran before.
#include <gtest/gtest.h>

#include "engine/base/options.h"
#include "engine/play_state.h"
#include "shell/save_block.h"
#include "shell/save_file.h"
#include "tests/shell/screen_fixture.h"

namespace {

class PlayTimeSlotsTest : public shelltest::ShellScreenTest {
protected:
    static void UseSlot(uint32_t slot) {
        gOptions.flags = (gOptions.flags & ~kOptionSaveSlotMask) | (slot << kOptionSaveSlotShift);
    }
};

TEST_F(PlayTimeSlotsTest, LoadingAnotherSlotTakesItsOwnCountAndTheSameSlotKeepsTheLarger) {
    gPlayTimeStamp = 0;  // the counter moves only by what a test sets
    ResetSaveData();
    UseSlot(0);
    gPlaySeconds = 100;
    ASSERT_EQ(WriteSaveGame(), 0);
    UseSlot(1);
    gPlaySeconds = 50;
    ASSERT_EQ(WriteSaveGame(), 0);

    gPlaySeconds = 5000;  // slot 2's game has run a long time
    UseSlot(0);
    ASSERT_EQ(ReadSaveGame(), 0);
    EXPECT_EQ(gPlaySeconds, 100u);

    gPlaySeconds = 7000;  // the same game went on: its own load keeps the larger count
    ASSERT_EQ(ReadSaveGame(), 0);
    EXPECT_EQ(gPlaySeconds, 7000u);

    UseSlot(1);
    ASSERT_EQ(ReadSaveGame(), 0);
    EXPECT_EQ(gPlaySeconds, 50u);
    UseSlot(0);
}

}  // namespace
