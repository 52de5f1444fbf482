// The Kestrel programming mode on the headless machine: "Kestrel.txt" opened
// in the editor (answered by the test), written back, compacted beside
// itself and run; and every way it returns early.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/window_state.h"
#include "platform/headless/headless.h"
#include "script/script_engine.h"
#include "shell/programming_mode.h"
#include "tests/shell/screen_fixture.h"

namespace {

using headless::DialogDriver;

// Runs the whole programming mode against a scripted user. A test writes Kestrel.txt, queues the
// answer the editor dialog will get, and then calls RunProgrammingMode, which blocks until the
// mode is over; the answer must therefore be queued first. Results are read from the files, the
// recorded boxes and the return value. A callback run at each present supplies the mouse clicks
// meanwhile.
class ProgrammingModeTest : public shelltest::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        // A click every few frames answers the introduction's panel.
        headless::OnPresent([](int n) {
            // The button goes down at presents 8, 16, 24 and so on, and up two presents later, so
            // each click is held across frames.
            if (n % 8 == 0) {
                headless::MouseMove(480, 270);
                headless::LeftDown(480, 270);
            }
            if (n % 8 == 2) headless::LeftUp(480, 270);
            // A limit for a run that would otherwise wait without end: closing the window makes
            // the mode return.
            if (n > 3000) headless::CloseWindow();
        });
    }
    // The text is captured by value because the answer runs later, inside RunProgrammingMode, when
    // the argument may be gone.
    static std::function<void(DialogDriver&)> Type(const std::string& text) {
        return [text](DialogDriver& d) {
            // Control 1009 holds the program text, and pressing 1028 saves and runs it.
            d.SetText(1009, text);
            d.Press(1028);
        };
    }
    std::string Copy() const { return folder_.Read("tmp_Kestrel.txt.txt"); }
};

TEST_F(ProgrammingModeTest, TheSavedProgramIsWrittenCompactedBesideItAndRun) {
    folder_.Write("Kestrel.txt", "b=0\r\n");
    std::string shown, caption;
    // Capturing by reference works here because the dialog is answered before RunProgrammingMode
    // returns, while both strings still exist.
    headless::QueueDialogAnswer([&](DialogDriver& d) {
        shown = d.Text(1009);
        caption = d.Caption();
        d.SetText(1009, "a = 1 // one\r\nb=a b+41 Db;");
        d.Press(1028);
    });
    EXPECT_EQ(RunProgrammingMode(), 0);
    EXPECT_EQ(shown, "b=0\r\n");
    EXPECT_EQ(caption, Path("Kestrel.txt"));
    EXPECT_EQ(folder_.Read("Kestrel.txt"), "a = 1 // one\r\nb=a b+41 Db;");
    EXPECT_EQ(Copy().substr(0, 3), "a=1");
    // The program ran: its D command showed b, under the Kestrel caption.
    ASSERT_FALSE(headless::Boxes().empty());
    EXPECT_EQ(headless::Boxes().back().caption, "Kestrel Language");
    // a is 1, b takes that 1, and b+41 raises it to 42.
    EXPECT_NE(headless::Boxes().back().text.find("42"), std::string::npos) << headless::Boxes().back().text;
    // The introduction is shown once per start: the next run needs no click.
    headless::OnPresent(nullptr);
    headless::QueueDialogAnswer([](DialogDriver& d) { d.Press(1031); });
    EXPECT_EQ(RunProgrammingMode(), 0);
}

TEST_F(ProgrammingModeTest, AMissingFileShowsTheFileErrorWithoutTheEditor) {
    EXPECT_EQ(RunProgrammingMode(), 0);
    // No answer is queued, as the editor must not open at all.
    EXPECT_TRUE(headless::Dialogs().empty());
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, "FILE ERROR:\n" + Path("Kestrel.txt"));
    EXPECT_FALSE(Exists("Kestrel.txt"));
}

TEST_F(ProgrammingModeTest, CancelWritesAndRunsNothing) {
    folder_.Write("Kestrel.txt", "a=1");
    headless::QueueDialogAnswer([](DialogDriver& d) {
        // The text is changed before the cancel, so a mode that saved anyway would be caught by
        // the file's content.
        d.SetText(1009, "changed");
        d.Cancel();
    });
    EXPECT_EQ(RunProgrammingMode(), 0);
    EXPECT_EQ(folder_.Read("Kestrel.txt"), "a=1");
    EXPECT_FALSE(Exists("tmp_Kestrel.txt.txt"));
}

TEST_F(ProgrammingModeTest, AnEmptyTextIsSavedAsOneBlank) {
    folder_.Write("Kestrel.txt", "a=1");
    headless::QueueDialogAnswer(Type(""));
    EXPECT_EQ(RunProgrammingMode(), 0);
    EXPECT_EQ(folder_.Read("Kestrel.txt"), " ");
    // No box means that the single blank also runs as a program without an error.
    EXPECT_TRUE(headless::Boxes().empty());
}

TEST_F(ProgrammingModeTest, AnErrorInTheProgramIsReportedAndTheModeReturns) {
    // The file may be empty but has to exist, or the mode would stop at the file error before the
    // editor.
    folder_.Write("Kestrel.txt", "");
    headless::QueueDialogAnswer(Type("a=1 Z;"));
    EXPECT_EQ(RunProgrammingMode(), 0);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].caption, "Kestrel Language");
    // The engine pointer must be null again after the error path too.
    EXPECT_EQ(gProgrammingEngine, nullptr);
}

TEST_F(ProgrammingModeTest, ACopyThatCannotBeWrittenWarnsAndGoesBackToTheTitle) {
    folder_.Write("Kestrel.txt", "a=1");
    // A folder with the copy's name keeps the copy from being created.
    std::filesystem::create_directory(Path("tmp_Kestrel.txt.txt"));
    headless::QueueDialogAnswer(Type("a=2"));
    EXPECT_EQ(RunProgrammingMode(), 0);
    // The program itself is written before the copy, so the edit survives the failure. The one box
    // is the file error: nothing was run.
    EXPECT_EQ(folder_.Read("Kestrel.txt"), "a=2");
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, "FILE ERROR:\n" + Path("tmp_Kestrel.txt.txt"));
}

TEST_F(ProgrammingModeTest, AProgramThatNeverEndsStopsWhenTheWindowCloses) {
    folder_.Write("Kestrel.txt", "");
    // The program sets a to 1 and loops on it, so it cannot end by itself.
    headless::QueueDialogAnswer(Type("a=1[GF;a]"));
    const int presented = headless::PresentCount();
    // This callback replaces the one from SetUp, so it has to repeat the clicks. The present
    // number goes on counting from earlier presents, hence the limit relative to presented.
    headless::OnPresent([presented](int n) {
        if (n % 8 == 0) {
            headless::MouseMove(480, 270);
            headless::LeftDown(480, 270);
        }
        if (n % 8 == 2) headless::LeftUp(480, 270);
        if (n == presented + 400) headless::CloseWindow();
    });
    // -1 reports the closed window, where the other ways out return 0.
    EXPECT_EQ(RunProgrammingMode(), -1);
    EXPECT_GE(headless::PresentCount(), presented + 400);
}

}  // namespace
