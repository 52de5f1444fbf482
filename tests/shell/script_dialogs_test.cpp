// The game's text dialogs on the headless backend: their layouts, the sample
// header, the editor's limits, refusals and cancel, the programming mode's
// flavour and the scaled placement, the sample list, the one-line inputs and
// the ranking name's entry.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dungeon/game_script.h"
#include "dungeon/human_block.h"
#include "dungeon/messages.h"
#include "dungeon/saved_state.h"
#include "engine/base/options.h"
#include "engine/base/text.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/layouts/dialog_layouts.h"
#include "shell/ranking_name.h"
#include "shell/script_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/scope_exit.h"

namespace {

using headless::DialogDriver;

// String literals in these tests and the game's messages are Shift-JIS bytes, while the dialog
// driver and the box records hold UTF-8. Expected or typed text with Japanese in it has to pass
// through here first, or equal texts would compare as different.
std::string U(const char* cp932) { return headless::ToUtf8(cp932); }
// The opposite direction, for expectations on buffers the game itself keeps in Shift-JIS, such as
// gPlayerName.
std::string Sjis(const std::string& utf8) { return headless::ToCp932(utf8.c_str()); }

// The boxes shown since the test began, as UTF-8 texts.
std::vector<std::string> BoxTexts() {
    // The texts come out in the order the boxes were shown, so a test can check the sequence by
    // index.
    std::vector<std::string> out;
    for (const headless::BoxRecord& b : headless::Boxes()) out.push_back(b.text);
    return out;
}

// The table names the control ids that have to be present. A control in the layout that is not
// listed here does not fail the test.
TEST(DialogLayoutsTest, TheProgramsLayoutsHoldEveryDialogAsDrawnUp) {
    struct Case {
        int id, width, height;
        const char* caption;
        bool closeBox;
        std::vector<int> controls;
    } cases[] = {
        {106, 445, 316, "MQ Language", true, {1009, 1028, 1031, 1032, 1033, 1034}},
        {129, 445, 316, "MQ Language", true, {1009, 1028}},
        {128, 423, 221, "MQ Language Sample", true, {1, 2, 1059}},
        {123, 187, 94, "Webランキング用の登録名を入力", false, {1009, 1}},
        {125, 187, 59, "入力ウインドウ", false, {1009, 1, 2}},
    };
    for (const Case& c : cases) {
        const layouts::DialogLayout* l = layouts::FindDialogLayout(c.id);
        // Stops the whole test on a missing layout, so the direct dereferences of layouts 129 and
        // 128 after the loop are reached only once both were found.
        ASSERT_NE(l, nullptr) << c.id;
        EXPECT_EQ(l->width, c.width) << c.id;
        EXPECT_EQ(l->height, c.height) << c.id;
        EXPECT_EQ(l->caption, U(c.caption)) << c.id;
        EXPECT_EQ(l->closeBox, c.closeBox) << c.id;
        for (int id : c.controls) EXPECT_NE(l->Control(id), nullptr) << c.id << " control " << id;
    }
    const layouts::ControlLayout* edit = layouts::FindDialogLayout(129)->Control(1009);
    EXPECT_TRUE(edit->multiLine && edit->readOnly);
    const layouts::ControlLayout* list = layouts::FindDialogLayout(128)->Control(1059);
    // Sorting means rows are shown by text whatever order they were added in, which is why the
    // sample list has to work with row values.
    EXPECT_TRUE(list->sorted);
    EXPECT_EQ(list->x, 7);
    EXPECT_EQ(list->height, 179);
}

// Each script has one mistake, and the error must name its line: a size with three numbers instead
// of four, a button with too few numbers, the id 5 used twice (reported at the second use), a
// caption without its closing quote, and a BEGIN without an END.
TEST(DialogLayoutsTest, AScriptItCannotReadIsRefusedWithItsLine) {
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"1 DIALOGEX 0, 0, 10\n", "line 1"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n    PUSHBUTTON \"OK\", 1, 2, 3\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n    EDITTEXT 5, 1, 1, 1, 1\n    LISTBOX 5, 1, 1, 1, 1\nEND\n", "line 4"},
        {"1 DIALOGEX 0, 0, 10, 10\nCAPTION \"open\nBEGIN\nEND\n", "line 2"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n", "line 2"},
    };
    for (const Case& c : cases) {
        std::vector<layouts::DialogLayout> out;
        std::string error;
        EXPECT_FALSE(layouts::ParseDialogLayouts(c.script, &out, &error)) << c.script;
        // rfind with position 0 matches only at the start of the text, so the message must begin
        // with the line and the wording after it is free.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.script << " -> " << error;
    }
}

// A sorted list shows its rows by text; what a chosen row gives is the value
// it was added with, never its place in the list.
void SortedListProc(PlatDialog* d, PlatDialogEvent event, int control, void*) {
    // The values go in as 2, 0, 1, so the order of adding differs from the order of the texts: the
    // row shown first, "#10: a", was added second.
    if (event == PlatDialogEvent::Init) {
        PlatAddDialogListRow(d, 1059, "#12: c", 2);
        PlatAddDialogListRow(d, 1059, "#10: a", 0);
        PlatAddDialogListRow(d, 1059, "#11: b", 1);
    }
    // The value of the selected row becomes the dialog's result, so the tests can read it straight
    // from PlatRunDialog. Commands from other controls leave the dialog open.
    if (event == PlatDialogEvent::Command && control == 1) PlatEndDialog(d, PlatDialogListSelection(d, 1059));
}

TEST(DialogLayoutsTest, ARowOfASortedListGivesTheValueItWasAddedWith) {
    std::vector<std::string> rows;
    // The answer must be queued before PlatRunDialog, which returns only when the dialog has
    // ended. The rows are copied out because the driver is at hand only inside the answer.
    headless::QueueDialogAnswer([&](DialogDriver& d) {
        rows = d.Rows(1059);
        d.Select(1059, 0);
        d.Press(1);
    });
    EXPECT_EQ(PlatRunDialog(128, nullptr, SortedListProc, nullptr), 0);
    EXPECT_EQ(rows, (std::vector<std::string>{"#10: a", "#11: b", "#12: c"}));
    headless::QueueDialogAnswer([](DialogDriver& d) {
        d.Select(1059, 2);
        d.Press(1);
    });
    EXPECT_EQ(PlatRunDialog(128, nullptr, SortedListProc, nullptr), 2);
    // With no row selected the selection is -1, which cannot be mistaken for the value 0 of a real
    // row.
    headless::QueueDialogAnswer([](DialogDriver& d) { d.Press(1); });
    EXPECT_EQ(PlatRunDialog(128, nullptr, SortedListProc, nullptr), -1);
}

// A sample's label is its index plus 10, so sample 0 starts with #10 and sample 12 with #22. The
// indices run from 0 to 12; 13 has no snippet and -1 is refused.
TEST(AiSampleTest, TheFirstSampleIntoAnEmptyProgramGivesItsHeader) {
    char out[kScriptSlotBytes];
    ASSERT_TRUE(InsertAiSample(0, "", out, sizeof out));
    EXPECT_EQ(std::string(out), std::string("// ") + gMsgAiSamples[0] + "\r\n#10" + AiSampleSnippet(0) + "\r\n\r\n");
    // The sample goes on top of the text there.
    ASSERT_TRUE(InsertAiSample(12, "a=1", out, sizeof out));
    EXPECT_EQ(std::string(out), std::string("// ") + gMsgAiSamples[12] + "\r\n#22" + AiSampleSnippet(12) + "\r\n\r\na=1");
    EXPECT_EQ(AiSampleSnippet(13), nullptr);
    EXPECT_FALSE(InsertAiSample(-1, "", out, sizeof out));
}

TEST(AiSampleTest, TheCombinedTextIsHeldToTheEditorsLimit) {
    char header[kScriptSlotBytes];
    ASSERT_TRUE(InsertAiSample(2, "", header, sizeof header));
    // Inserting into an empty program gives exactly the bytes a sample adds, so the rest of the
    // limit is the longest text that can still stand below it. One byte more must fail, and
    // exactly this many must succeed.
    const size_t room = size_t(kScriptEditLimit) - std::strlen(header);
    char out[kScriptSlotBytes];
    // A marker text, to prove that a refused insertion leaves the output buffer as it was.
    std::strcpy(out, "unchanged");
    EXPECT_FALSE(InsertAiSample(2, std::string(room + 1, 'x').c_str(), out, sizeof out));
    EXPECT_STREQ(out, "unchanged");
    ASSERT_TRUE(InsertAiSample(2, std::string(room, 'x').c_str(), out, sizeof out));
    EXPECT_EQ(std::strlen(out), size_t(kScriptEditLimit));
}

// Gives each test a slot holding a one-line program and the editor set to kind 12.
// EditScriptDialog returns 0 when the text was taken and -2 when the editor was left without
// taking it.
class ScriptEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(slot_, 0, sizeof slot_);
        std::strcpy(slot_, "a=1\r\n");
        // The kind also picks the script the DEFAULT button loads: the cancel test compares its
        // result with CopyDefaultScript(12).
        gScriptEditorKind = 12;
    }
    void TearDown() override {
        // Kind and caption are globals that the programming mode's test changes, so they are put
        // back here or the next test would open the wrong flavour of editor.
        gScriptEditorKind = 0;
        gScriptEditorCaption = nullptr;
    }
    // Runs the editor on the slot with the answer; returns its result.
    int32_t Edit(std::function<void(DialogDriver&)> answer) {
        // Queued first, because EditScriptDialog does not return until the answer has dealt with
        // the editor.
        headless::QueueDialogAnswer(std::move(answer));
        return EditScriptDialog(slot_);
    }
    // Returns the first editor recorded. A test that opens several and wants the latest has to
    // call ResetDialogs in between.
    const headless::DialogRecord& Editor() const {
        for (const headless::DialogRecord& r : headless::Dialogs())
            if (r.layout == 106) return r;
        // Static, so that the reference returned after a failure still points at a living record.
        static headless::DialogRecord none;
        ADD_FAILURE() << "no editor was shown";
        return none;
    }
    char slot_[kScriptSlotBytes];
};

TEST_F(ScriptEditorTest, OkTakesTheTypedTextAsShiftJis) {
    std::string shown;
    EXPECT_EQ(Edit([&](DialogDriver& d) {
                  shown = d.Text(1009);
                  // The driver is given UTF-8, while the slot is later compared with the bare
                  // Shift-JIS literal, so the conversion on OK is what is being checked. Tab and
                  // line ends must come through unchanged.
                  d.SetText(1009, U("// 魔王の城\r\n\tb=2\r\n"));
                  d.Press(1028);
              }),
              0);
    EXPECT_EQ(shown, "a=1\r\n");
    EXPECT_STREQ(slot_, "// 魔王の城\r\n\tb=2\r\n");
    EXPECT_FALSE(Editor().Find(1028)->text.empty());
}

TEST_F(ScriptEditorTest, ATextOverTheLimitIsRefusedAndStaysInTheEditor) {
    const std::string longest(size_t(kScriptEditLimit), 'x');
    bool stillOpen = false;
    EXPECT_EQ(Edit([&](DialogDriver& d) {
                  // One byte over the limit: OK shows the box and keeps the editor open, so the
                  // same answer can go on, shorten the text by that byte and press OK again.
                  d.SetText(1009, longest + "y");
                  d.Press(1028);
                  stillOpen = d.Open();
                  d.SetText(1009, longest);
                  d.Press(1028);
              }),
              0);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_EQ(headless::Boxes()[0].text, U("ソースコードが長すぎます！ (最大文字数=3116)"));
    EXPECT_TRUE(headless::Boxes()[0].owned);
    EXPECT_EQ(std::string(slot_), longest);
}

TEST_F(ScriptEditorTest, ACharacterShiftJisCannotHoldIsRefused) {
    bool stillOpen = false;
    EXPECT_EQ(Edit([&](DialogDriver& d) {
                  // U+1F600 has no Shift-JIS code, so the text cannot be stored. The cast is there
                  // because u8 literals have the type char8_t from C++20 on.
                  d.SetText(1009, reinterpret_cast<const char*>(u8"a=1 // \U0001F600"));
                  d.Press(1028);
                  // The answer ends here with the editor still open; the run then gives -2 and the
                  // slot keeps its old text.
                  stillOpen = d.Open();
              }),
              -2);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    EXPECT_NE(headless::Boxes()[0].text.find("Shift-JIS"), std::string::npos);
    EXPECT_STREQ(slot_, "a=1\r\n");
}

TEST_F(ScriptEditorTest, CancelAfterDefaultOrSampleRestoresTheTextFromBefore) {
    struct Way {
        const char* name;
        std::function<void(DialogDriver&)> leave;
    } ways[] = {{"CANCEL", [](DialogDriver& d) { d.Press(1031); }}, {"close box", [](DialogDriver& d) { d.Cancel(); }}};
    // Both ways out must behave alike, the CANCEL button and the window's close box.
    for (const Way& w : ways) {
        std::strcpy(slot_, "a=1\r\n");
        std::string afterDefault, afterSample;
        EXPECT_EQ(Edit([&](DialogDriver& d) {
                      d.Press(1032);  // DEFAULT, confirmed with Yes
                      afterDefault = d.Text(1009);
                      // Queued from inside the editor's own answer, because pressing SAMPLE runs
                      // the list as a second dialog within that press, and the list takes this
                      // answer.
                      headless::QueueDialogAnswer([](DialogDriver& list) {
                          list.Select(1059, 0);
                          list.Press(1);
                      });
                      d.Press(1034);  // SAMPLE: the list answers sample 0
                      afterSample = d.Text(1009);
                      w.leave(d);
                  }),
                  -2)
            << w.name;
        char fighter[kScriptSlotBytes];
        CopyDefaultScript(12, fighter);
        EXPECT_EQ(afterDefault, U(fighter)) << w.name;
        // Only the beginning is compared, since the default script loaded just before still
        // follows below the sample.
        EXPECT_EQ(afterSample.rfind(U("// ランダム移動\r\n#10{"), 0), 0u) << w.name;
        EXPECT_STREQ(slot_, "a=1\r\n") << w.name;
    }
    const std::vector<std::string> boxes = BoxTexts();
    // Two boxes per pass and two passes: the question before DEFAULT, then the note that #10 can
    // now be used to run the sample.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], U("ソースを初期状態に戻しますか？"));
    EXPECT_EQ(boxes[1], U("以降、#10 で処理を実行できます"));
}

TEST_F(ScriptEditorTest, SampleReadsTheWholeTextAndHoldsTheResultToTheOkLimit) {
    // Text the old 3,119-byte read would have cut short: the sample must not be
    // put above a truncated copy of it.
    const std::string typed = std::string(3100, 'x') + "END";
    std::string after;
    EXPECT_EQ(Edit([&](DialogDriver& d) {
                  d.SetText(1009, typed);
                  headless::QueueDialogAnswer([](DialogDriver& list) {
                      list.Select(1059, 2);
                      list.Press(1);
                  });
                  d.Press(1034);
                  after = d.Text(1009);
                  d.Press(1031);
              }),
              -2);
    // The typed text is 3100 + 3 = 3103 bytes, within the limit of 3116 that the editor's refusal
    // quotes. That leaves 13 bytes, too few for a sample with its comment line and label, so the
    // sample is refused and the text stays whole, "END" included.
    EXPECT_EQ(after, typed);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{U("これ以上、ソースを追加できません！")});
}

TEST_F(ScriptEditorTest, OkInTheSampleListWithoutASelectionAddsNothing) {
    std::string after;
    EXPECT_EQ(Edit([&](DialogDriver& d) {
                  // OK with no row selected counts as choosing nothing: no text is added and no
                  // box appears, and the editor stays usable for the OK that follows.
                  headless::QueueDialogAnswer([](DialogDriver& list) { list.Press(1); });
                  d.Press(1034);
                  after = d.Text(1009);
                  d.Press(1028);
              }),
              0);
    EXPECT_EQ(after, "a=1\r\n");
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_STREQ(slot_, "a=1\r\n");
}

TEST_F(ScriptEditorTest, TheSampleListReturnsTheSampleChosen) {
    std::vector<std::string> rows;
    headless::QueueDialogAnswer([&](DialogDriver& list) {
        rows = list.Rows(1059);
        // A double click chooses and closes in one step, without a press of OK.
        list.DoubleClick(1059, 7);
    });
    EXPECT_EQ(SelectAiSample(nullptr), 7);
    ASSERT_EQ(rows.size(), size_t(kAiSampleCount));
    // The labels run from #10 to #22, all with two digits, so sorting by text keeps the samples in
    // the order of their indices.
    EXPECT_EQ(rows[0], U((std::string("#10: ") + gMsgAiSamples[0]).c_str()));
    EXPECT_EQ(rows[12], U((std::string("#22: ") + gMsgAiSamples[12]).c_str()));
    // Leaving the list gives -2, as 0 is already the result for the first sample.
    headless::QueueDialogAnswer([](DialogDriver& list) { list.Press(2); });
    EXPECT_EQ(SelectAiSample(nullptr), -2);
}

TEST_F(ScriptEditorTest, TheProgrammingModesFlavour) {
    gScriptEditorKind = kScriptEditorKindProgram;
    gScriptEditorCaption = "/games/Kestrel.txt";
    // Static, to keep a buffer of a megabyte off the stack.
    static char program[1048576];
    std::strcpy(program, "a=1");
    const std::string big(size_t(kProgramEditLimit), 'x');
    bool defaultOn = true, sampleOn = true;
    std::string ok, caption;
    headless::QueueDialogAnswer([&](DialogDriver& d) {
        defaultOn = d.Enabled(1032);
        sampleOn = d.Enabled(1034);
        ok = d.Text(1028);
        caption = d.Caption();
        // Both buttons are disabled, so these presses must do nothing. Had DEFAULT still worked,
        // its question would show up in the check for boxes below.
        d.Press(1032);
        d.Press(1034);
        d.SetText(1009, big);
        d.Press(1028);
    });
    EXPECT_EQ(EditScriptDialog(program), 0);
    EXPECT_FALSE(defaultOn);
    EXPECT_FALSE(sampleOn);
    EXPECT_EQ(ok, "Save and Play");
    EXPECT_EQ(caption, "/games/Kestrel.txt");
    EXPECT_TRUE(headless::Boxes().empty());
    EXPECT_EQ(std::strlen(program), big.size());
}

TEST_F(ScriptEditorTest, TheEditorGrowsWithTheWindowScaleAndIsCentred) {
    // Puts the player's options back on leaving the test, as the loop changes the global flags.
    testing_support::ScopeExit restore([saved = gOptions.flags] { gOptions.flags = saved; });
    const layouts::DialogLayout& l = *layouts::FindDialogLayout(106);
    int baseW = 0, baseH = 0;
    for (int scale = 1; scale <= 3; ++scale) {
        // Clears and sets only the scale bits, so the other options keep their values.
        gOptions.flags = (gOptions.flags & ~kOptionScaleMask) | (uint32_t(scale) << kOptionScaleShift);
        // Editor() returns the first record with layout 106; without this reset, scales 2 and 3
        // would be checked against the window opened at scale 1.
        headless::ResetDialogs();
        Edit([](DialogDriver& d) { d.Press(1031); });
        const headless::DialogRecord& r = Editor();
        // At scale 1 the text field has its size from the layout, converted to pixels. At larger
        // scales it is fitted to the window instead, with 40 pixels less in width and 100 less in
        // height.
        if (scale == 1) {
            baseW = r.width;
            baseH = r.height;
            EXPECT_EQ(r.Find(1009)->width, l.PixelsX(431));
            EXPECT_EQ(r.Find(1009)->height, l.PixelsY(274));
        } else {
            EXPECT_EQ(r.width, baseW * scale) << scale;
            EXPECT_EQ(r.height, baseH * scale) << scale;
            EXPECT_EQ(r.Find(1009)->width, r.width - 40) << scale;
            EXPECT_EQ(r.Find(1009)->height, r.height - 100) << scale;
        }
        // Centred on a screen of 1920 by 1080: a window 900 wide, for example, would stand at x =
        // (1920 - 900) / 2 = 510.
        EXPECT_EQ(r.x, (1920 - r.width) / 2) << scale;
        EXPECT_EQ(r.y, (1080 - r.height) / 2) << scale;
        EXPECT_EQ(r.fontHeight, 12 * scale) << scale;
        EXPECT_EQ(r.Find(1009)->tabStops, 13);
    }
}

TEST_F(ScriptEditorTest, TheHelpShowsTheReference) {
    std::string text;
    headless::QueueDialogAnswer([&](DialogDriver& d) {
        text = d.Text(1009);
        d.Press(1028);
    });
    EXPECT_EQ(ShowScriptHelp(), 0);
    EXPECT_EQ(text, U(gMsgScriptHelp));
    // The close box gives -2 where the button gave 0, the same pair of results as in the editor.
    headless::QueueDialogAnswer([](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(ShowScriptHelp(), -2);
}

TEST(TextInputTest, TheDungeonNameIsCutOnACharacterBoundary) {
    // The name holds at most 59 bytes. After 57 letters a two-byte character ends at byte 59 and
    // stays; after 58 it would need 60, and as half of it cannot be kept, the whole character goes
    // and 58 bytes remain.
    struct Case {
        std::string typed;  // UTF-8
        std::string kept;   // Shift-JIS
    } cases[] = {
        {"Cave", "Cave"},
        {std::string(57, 'a') + U("魔"), std::string(57, 'a') + "魔"},  // 59 bytes: all of it
        {std::string(58, 'a') + U("魔"), std::string(58, 'a')},        // the character would end at byte 60
    };
    for (const Case& c : cases) {
        // gTextBuffer works both ways: the dialog opens with its text and leaves the accepted name
        // in it.
        std::strcpy(gTextBuffer, "Old name");
        std::string shown, caption;
        headless::QueueDialogAnswer([&](DialogDriver& d) {
            shown = d.Text(1009);
            caption = d.Caption();
            d.SetText(1009, c.typed);
            d.Press(1);
        });
        EXPECT_EQ(InputDungeonName(), 1);
        EXPECT_EQ(shown, "Old name");
        EXPECT_EQ(caption, "Dungeon Name");
        EXPECT_EQ(std::string(gTextBuffer), c.kept);
    }
    headless::QueueDialogAnswer([](DialogDriver& d) { d.Press(2); });
    EXPECT_EQ(InputDungeonName(), -1);
}

// The entry saves the game: into a program folder of its own.
class RankingNameTest : public shell_test::PlayerFileTest {
protected:
    void SetUp() override {
        // The base fixture comes first because it prepares the player's files; the name is emptied
        // after that, as a name already stored would keep EnterRankingName from asking.
        PlayerFileTest::SetUp();
        gPlayerName[0] = 0;
    }
    static std::function<void(DialogDriver&)> Type(const std::string& utf8) {
        // Captures the text by value, because the answer runs long after Type has returned.
        return [utf8](DialogDriver& d) {
            d.SetText(1009, utf8);
            d.Press(1);
        };
    }
};

TEST_F(RankingNameTest, TwelveTwoByteCharactersFitAndTheThirteenthIsCut) {
    const std::string twelve = U("あいうえおかきくけこさし");
    // Thirteen characters of two bytes each are typed; the twelve kept fill 24 bytes.
    headless::QueueDialogAnswer(Type(twelve + U("す")));
    EXPECT_EQ(EnterRankingName(1), 0);
    EXPECT_EQ(std::string(gPlayerName), Sjis(twelve));
    EXPECT_TRUE(Exists("save_mq2_1.dat"));  // the name is kept at once
    ASSERT_EQ(headless::Boxes().size(), 1u);
    // The box that asks for confirmation already shows the shortened name, so the player agrees to
    // what is really stored.
    EXPECT_NE(headless::Boxes()[0].text.find(twelve), std::string::npos);
}

TEST_F(RankingNameTest, AnEmptyNameIsRefusedAndCancelAsksAgain) {
    bool stayed = false;
    // Three rounds, answered in the order queued: an empty name that is refused and then
    // cancelled, a name turned down in the confirming box, and one that is accepted. Neither kind
    // of cancel ends the entry, hence three dialogs.
    headless::QueueDialogAnswer([&](DialogDriver& d) {
        d.Press(1);  // empty
        stayed = d.Open();
        d.Cancel();
    });
    headless::QueueDialogAnswer(Type("first"));
    headless::QueueBoxAnswer(kPlatIdCancel);  // not this name
    headless::QueueDialogAnswer(Type("a b&c"));
    EXPECT_EQ(EnterRankingName(1), 0);
    EXPECT_TRUE(stayed);
    EXPECT_STREQ(gPlayerName, "a_b_c");
    EXPECT_EQ(headless::Dialogs().size(), 3u);
    // A stored name is never asked for again.
    EXPECT_EQ(EnterRankingName(0), 0);
    EXPECT_EQ(headless::Dialogs().size(), 3u);
}

TEST_F(RankingNameTest, ClosingTheGameWindowWhileTheNameIsAskedEndsTheProgram) {
    headless::QueueDialogAnswer([](DialogDriver& d) {
        // Posted before the cancel, so the quit is already waiting when the dialog closes. The
        // entry then gives up with -1 instead of asking again as it does after a plain cancel.
        PlatPostEvent({PlatMsg::Quit, 0, 0, 0});  // the game's window was closed meanwhile
        d.Cancel();
    });
    EXPECT_EQ(EnterRankingName(1), -1);
    EXPECT_EQ(gPlayerName[0], 0);
}

// No answer is queued, so the dialog is recorded but not shown. The entry must return 0 with the
// name still empty after this one attempt; asking again at once would loop without end.
TEST_F(RankingNameTest, WithoutADialogToShowTheNameIsAskedAtTheNextStart) {
    EXPECT_EQ(EnterRankingName(1), 0);
    EXPECT_EQ(gPlayerName[0], 0);
    ASSERT_EQ(headless::Dialogs().size(), 1u);
    EXPECT_FALSE(headless::Dialogs()[0].shown);
}

TEST(SanitizeRankingNameTest, SpecialCharactersBecomeUnderscoresAndTwoByteOnesStay) {
    // Each special character, the space and tab included, becomes one underscore, so the length
    // stays the same. The byte 5c is a backslash on its own, but as the second half of a two-byte
    // character it belongs to that character.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b&c", "a_b_c"},
        {"x!#()*/{}`:;-+=^~|[]@?,.&%$<>y", "x____________________________y"},
        {"\\\"'\t", "____"},
        {"魔王 様", "魔王_様"},
        {"\x83\x5c", "\x83\x5c"},  // the second byte of a two-byte character is never touched
        {"a\x83", "a\x83"},         // a first byte before the end ends the walk
    };
    for (const Case& c : cases) {
        // SanitizeRankingName changes the text in place, so each case is copied from its literal
        // into a writable buffer.
        char name[64];
        std::strcpy(name, c.in);
        SanitizeRankingName(name);
        EXPECT_STREQ(name, c.out) << c.in;
    }
}

}  // namespace
