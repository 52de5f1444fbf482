// The paged text viewer driven by scripted clicks and keys.
#include <gtest/gtest.h>

#include <vector>

#include "shell/text_pages.h"
#include "tests/shell/screen_fixture.h"

namespace {

using shelltest::PlayedSounds;

class TextPagesTest : public shelltest::ShellScreenTest {
protected:
    // A press of the left or right button over two frames.
    void Click(std::map<int, std::function<void()>>& steps, int frame, bool right) {
        steps[frame] = [right] {
            headless::MouseMove(480, 300);
            right ? headless::RightDown(480, 300) : headless::LeftDown(480, 300);
        };
        steps[frame + 2] = [right] { right ? headless::RightUp(480, 300) : headless::LeftUp(480, 300); };
    }
    // The empty string ends the list, so the viewer has three pages to show.
    const char* const pages_[4] = {"first page", "second page", "third page", ""};
};

TEST_F(TextPagesTest, AListWhoseFirstPageIsEmptyShowsNothing) {
    const char* const empty[1] = {""};
    const int before = headless::PresentCount();
    EXPECT_EQ(ShowTextPages(empty), 0);
    // An unchanged count proves that not even one frame was presented.
    EXPECT_EQ(headless::PresentCount(), before);
    EXPECT_EQ(PlayedSounds(), std::vector<int>({3}));
    EXPECT_EQ(ShowTextPages(nullptr), 0);
}

TEST_F(TextPagesTest, RightButtonOnTheFirstPageEndsTheViewer) {
    std::map<int, std::function<void()>> steps;
    Click(steps, 12, true);
    script.Set(steps);
    EXPECT_EQ(ShowTextPages(pages_), 0);
    // The page opened gives 43 and 2, and the right button adds 5 instead of the 3 heard at the
    // end of the list.
    EXPECT_EQ(PlayedSounds(), std::vector<int>({43, 2, 5}));
}

TEST_F(TextPagesTest, LeftButtonTurnsThePageAndTheLastPageEndsWithSoundThree) {
    std::map<int, std::function<void()>> steps;
    steps[11] = [] { shelltest::Shot("text_page"); };
    // The three presses lie 28 and 30 frames apart, so each comes well after the page turn before
    // it.
    Click(steps, 12, false);
    Click(steps, 40, false);
    Click(steps, 70, false);
    script.Set(steps);
    EXPECT_EQ(ShowTextPages(pages_), 0);
    // Three pages give 43 and 2 each, and the press on the last adds the closing 3.
    EXPECT_EQ(PlayedSounds(), std::vector<int>({43, 2, 43, 2, 43, 2, 3}));
}

TEST_F(TextPagesTest, ClicksOfTheFirstFramesAndClicksWithShiftHeldAreIgnored) {
    std::map<int, std::function<void()>> steps;
    Click(steps, 2, false);  // within the first 9 frames
    // Shift is down from frame 15 to 25, which encloses the whole click of frames 18 to 20.
    steps[15] = [] { headless::KeyDown(kVkShift); };
    Click(steps, 18, false);  // with Shift held
    steps[25] = [] { headless::KeyUp(kVkShift); };
    steps[30] = [] { headless::KeyDown(kVkEscape); };
    steps[32] = [] { headless::KeyUp(kVkEscape); };
    script.Set(steps);
    EXPECT_EQ(ShowTextPage("a page", "Page 1/1"), 0);
    // The viewer has a single page, so either click, if accepted, would have ended it well before
    // frame 32.
    EXPECT_GE(script.Presented(), 32);
    EXPECT_TRUE(gTextPageCancelled);  // Esc dismisses it as cancelled
}

}  // namespace
