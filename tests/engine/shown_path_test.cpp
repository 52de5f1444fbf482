// Paths in boxes read with this system's separator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "platform/headless/headless.h"

namespace {

TEST(ShownPath, SeparatorsBecomeTheSystemsAndTwoByteCharactersStayWhole) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"/games/m2/dt\\dataf.le7", "/games/m2/dt/dataf.le7"},
        {"DG\\dg1_01.DG", "DG/dg1_01.DG"},
        {"no separator", "no separator"},
        // "表" is 0x95 0x5C in Shift-JIS: its second byte is no separator.
        {"/g/\x95\x5C\\x.le7", "/g/\x95\x5C/x.le7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[64];
        ShownPath(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    char small[6];
    // The text holds eight characters, but the size passed in counts the terminator too: six bytes
    // keep "ab/cd" and its zero, and the rest is cut without overrunning the buffer.
    ShownPath("ab\\cdefg", small, sizeof small);
    EXPECT_STREQ(small, "ab/cd");
}

TEST(ShownPath, MissingArchiveBoxNamesThePathWithTheSystemsSeparator) {
    headless::Reset();
    char saved[4160];
    std::strcpy(saved, gExeDir);
    // OpenDataArchive builds its path from this global, so a folder that does not exist forces
    // both the -1 result and the message box.
    std::strcpy(gExeDir, "/nowhere/m2/");
    EXPECT_EQ(OpenDataArchive("dataf.le7", false), -1);
    // The real folder goes back before the first ASSERT, because a failing ASSERT leaves the test
    // at once and later tests would inherit the false path.
    std::strcpy(gExeDir, saved);
    ASSERT_EQ(headless::Boxes().size(), 1u);
    const std::string& text = headless::Boxes()[0].text;
    EXPECT_NE(text.find("/nowhere/m2/dt/dataf.le7"), std::string::npos) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
}

}  // namespace
