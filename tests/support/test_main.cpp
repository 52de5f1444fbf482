// The main of every test program of the game: each test starts on a fresh
// headless machine with the game's state at its start (ResetGameState), so
// that no test sees what another left behind, in whatever order they run.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "shell/game_state.h"

namespace {

class FreshGameForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        headless::Reset();
        ResetGameState();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameForEachTest);
    return RUN_ALL_TESTS();
}
