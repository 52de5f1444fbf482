// The AI sample snippets as the editor's SAMPLE button puts them into a
// program: every one defines its subroutine, runs when called and leaves the
// program running (no error report, the slot still on) over a few turns.
#include <cstdio>

#include "dungeon/ai_samples.h"
#include "dungeon/messages.h"
#include "engine/base/options.h"
#include "platform/headless/headless.h"
#include "tests/dungeon/battle_fixture.h"

namespace battletest {
namespace {

// The invader scene: the slime child next to the actor is an enemy in reach.
class AiSampleTest : public InvaderSceneTest {
protected:
    void SetUp() override {
        InvaderSceneTest::SetUp();
        // The message window of sample 21 waits for a click.
        headless::OnPresent([](int n) {
            if (n % 4 == 1) headless::LeftDown(480, 270);
            if (n % 4 == 3) headless::LeftUp(480, 270);
        });
    }
};

// The text the SAMPLE button makes of sample i at the top of a program, and
// a call of it.
std::string WithSample(int32_t i) {
    char text[1024];
    const int32_t n = i + kAiSampleFirstNumber;
    std::snprintf(text, sizeof text, "// %s\r\n#%d%s\r\n\r\n#%d\r\n", gMsgAiSamples[i], n, kAiSampleSnippets[i], n);
    return text;
}

// In both languages, since sample 21 writes a word of its own in each.
TEST_F(AiSampleTest, EverySampleRunsInAProgramWithoutAnError) {
    const uint32_t flags = gOptions.flags;
    struct Restore {
        uint32_t flags;
        ~Restore() { gOptions.flags = flags; }
    } restore{flags};
    for (int32_t run = 0; run < 2 * kAiSampleCount; ++run) {
        const int32_t i = run % kAiSampleCount;
        const uint32_t language = run / kAiSampleCount;
        SCOPED_TRACE("sample #" + std::to_string(i + kAiSampleFirstNumber) + " language " + std::to_string(language));
        gOptions.flags = (flags & ~kOptionLanguageMask) | (language << kOptionLanguageShift);
        headless::Reset();
        actor->hp = actor->maxHp / 5;  // low enough for the samples that test the HP
        actor->busy = 0;
        Program(1, WithSample(i));
        for (int turn = 0; turn < 3; ++turn) {
            ASSERT_EQ(RunActorTurn(actor), 0);
            actor->busy = 0;
        }
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
        EXPECT_GT(gGameEngine.slots[1].length, 0) << "the program was switched off";
    }
}

// The arrival samples mark the actor in w(a, so their block runs once.
TEST_F(AiSampleTest, ArrivalSamplesMarkTheActorOnce) {
    for (int32_t i : {11, 12}) {
        SCOPED_TRACE(i);
        char mark[8];
        std::snprintf(mark, sizeof mark, "w%d", actor->index);
        SetCell(mark, 0);
        Program(1, WithSample(i));
        ASSERT_EQ(RunActorTurn(actor), 0);
        EXPECT_EQ(Cell(mark), 1);
    }
}

}  // namespace
}  // namespace battletest
