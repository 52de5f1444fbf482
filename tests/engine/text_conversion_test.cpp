#include <gtest/gtest.h>

#include "platform/headless/headless.h"

// Literals of game code and tests are Shift-JIS; the platform converts at its edge.
TEST(TextConversion, Cp932AndUtf8RoundTrip) {
    const char* utf8 = "\xE8\xBF\xB7\xE5\xAE\xAE";  // 迷宮 in UTF-8
    EXPECT_EQ(headless::ToCp932(utf8), "迷宮");
    EXPECT_EQ(headless::ToUtf8("迷宮"), utf8);
}

TEST(TextConversion, TooSmallBufferFailsWithEmptyText) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(PlatCp932ToUtf8("迷宮", out, sizeof out), -1);
    EXPECT_EQ(out[0], 0);
}
