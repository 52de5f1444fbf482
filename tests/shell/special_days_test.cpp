// The special-days banner from an injected date: the calendar line, the
// birthday lines of the marker file, and where each is drawn.
#include <gtest/gtest.h>

#include <string>

#include "graphics/surface.h"
#include "shell/special_days.h"
#include "tests/shell/screen_fixture.h"

namespace {

using shelltest::SetToday;

// Checks both the line count DrawSpecialDays returns and where its ink lands, by reading the
// frame's pixels back. A line shows as non-zero pixels in its band of rows, so the background has
// to be 0.
class SpecialDaysTest : public shelltest::ShellScreenTest {
protected:
    // Whether anything was drawn in rows [top, top + 16) of the frame.
    static bool RowsInked(int top) {
        // The pitch counts 16-bit pixels here, not bytes. With top at 520 the rows read are 520 to
        // 535; a top above 524 would run past the 540 rows.
        for (int y = top; y < top + 16; ++y)
            for (int x = 0; x < 960; ++x)
                if (gScreenView.Pixels16()[y * gScreenView.pitch + x] != 0) return true;
        return false;
    }
    int Draw() {
        // Without this clearing, ink from an earlier Draw in the same test would still count for
        // RowsInked.
        FillRect(gScreenView, 0, 0, 960, 540, 0);
        return DrawSpecialDays(gScreenView);
    }
};

TEST(SpecialDayText, CalendarLinesAndAnniversaries) {
    struct Case {
        int y, m, d;
        const char* text;  // nullptr: no line
    };
    // The expected year is the injected one plus 660, so 2026 gives 2686, and an anniversary
    // counts up to the injected year: 25 in 2026 means 2001.
    const Case cases[] = {
        {2026, 12, 25, "【 HTN 2686年 12月25日 X'mas 】"},
        {2026, 12, 24, "【 HTN 2686年 12月24日 X'mas Eve 】"},
        {2027, 1, 1, "【 HTN 2687年 1月1日 元旦 】"},
        {2026, 3, 21, "【 HTN 2686年 3月21日 牡羊座（3/21 ～ 4/19） 】"},
        {2026, 4, 1, "【 HTN 2686年 4月1日 Quenlow 設立記念日（25周年） 】"},
        {2026, 8, 8, "【 HTN 2686年 8月8日 Morvane 発売日（17周年）＆MorvaneⅡ 発売日（12周年） 】"},
        {2026, 12, 23, nullptr},
        {2026, 6, 6, nullptr},
    };
    for (const Case& c : cases) {
        char out[256] = "unchanged";
        const bool found = FormatSpecialDay(c.y, c.m, c.d, out, sizeof out);
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.d));
        EXPECT_EQ(found, c.text != nullptr);
        if (c.text) {
            EXPECT_STREQ(out, c.text);
        }
    }
}

TEST_F(SpecialDaysTest, ChristmasDrawsOneLineAtTheBottom) {
    SetToday(2026, 12, 25);
    EXPECT_EQ(Draw(), 1);
    EXPECT_TRUE(RowsInked(520));
    EXPECT_FALSE(RowsInked(500));
}

TEST_F(SpecialDaysTest, AnOrdinaryDayDrawsNothing) {
    SetToday(2026, 12, 23);
    EXPECT_EQ(Draw(), 0);
    EXPECT_FALSE(RowsInked(520));
}

TEST_F(SpecialDaysTest, BirthdaysNeedTheMarkerFileAndStackAboveTheCalendarLine) {
    // One calendar line plus two birthdays make three lines, 20 rows apart: 520, 500 and 480, with
    // 460 left blank.
    SetToday(2026, 8, 8);  // an anniversary and two birthdays
    EXPECT_EQ(Draw(), 1);
    folder_.Write("b_day.dat", "");  // only its presence counts
    EXPECT_EQ(Draw(), 3);
    EXPECT_TRUE(RowsInked(520));
    EXPECT_TRUE(RowsInked(500));
    EXPECT_TRUE(RowsInked(480));
    EXPECT_FALSE(RowsInked(460));
}

TEST_F(SpecialDaysTest, ABirthdayOnAnOrdinaryDayTakesTheBottomLine) {
    folder_.Write("b_day.dat", "anything");
    SetToday(2027, 3, 3);
    EXPECT_EQ(Draw(), 1);
    EXPECT_TRUE(RowsInked(520));
    EXPECT_FALSE(RowsInked(500));
}

}  // namespace
