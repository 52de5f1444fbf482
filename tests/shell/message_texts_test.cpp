// Message slots: the Japanese side is in place before any switch, every entry
// of every shape holds a text, and the language switch moves all 65 slots.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "shell/messages.h"

namespace {

// The language switch changes globals: each test leaves Japanese in force.
class MessageTextsTest : public ::testing::Test {
protected:
    void TearDown() override { SetMessageLanguage(1); }
};

// What every slot points at now, entry by entry.
std::vector<const void*> Snapshot() {
    std::vector<const void*> out;
    for (const MessageSlotInfo& s : kMessageSlots) {
        if (s.text) out.push_back(*s.text);
        if (s.array) out.push_back(*s.array);
    }
    return out;
}

bool IsPageList(const std::string& name) {
    return name == "gMsgGameHints" || name == "gMsgHelpBattle" || name == "gMsgHelpBuild" ||
           name == "gMsgHelpHumans";
}

// Checks the texts a slot shows now: a string slot is not empty; an array has
// a text in every entry of its shape, except the closing "" of a page list and
// the two unused toolbar tooltips.
void ExpectFilled(const MessageSlotInfo& s) {
    SCOPED_TRACE(s.name);
    if (s.text) {
        ASSERT_NE(*s.text, nullptr);
        EXPECT_GT(std::strlen(*s.text), 0u);
        return;
    }
    ASSERT_NE(s.array, nullptr);
    const char* const* a = *s.array;
    ASSERT_NE(a, nullptr);
    const std::string name = s.name;
    for (int32_t i = 0; i < s.entries; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(a[i], nullptr);
        const bool mayBeEmpty = (IsPageList(name) && i == s.entries - 1) ||
                                (name == "gMsgBuildTooltips" && (i == 33 || i == 34));
        if (mayBeEmpty) {
            EXPECT_STREQ(a[i], "");
        } else {
            EXPECT_GT(std::strlen(a[i]), 0u);
        }
    }
}

// Runs first in its own program order or not: the Japanese side is static, so
// it holds whenever no switch to English is in force.
TEST_F(MessageTextsTest, JapaneseSideIsInEverySlotWithoutASwitch) {
    for (const MessageSlotInfo& s : kMessageSlots) {
        if (s.text) {
            EXPECT_EQ(*s.text, s.jaText) << s.name;
        }
        if (s.array) {
            EXPECT_EQ(*s.array, s.jaArray) << s.name;
        }
        ExpectFilled(s);
    }
    EXPECT_STREQ(gMsgConfirmQuit, "MorvaneⅡを終了します！\nよろしいですか？");
}

TEST_F(MessageTextsTest, SixtyFiveDistinctSlotsWithTheirShapes) {
    std::set<std::string> names;
    std::set<const void*> slots;
    for (const MessageSlotInfo& s : kMessageSlots) {
        names.insert(s.name);
        slots.insert(s.text ? static_cast<const void*>(s.text) : static_cast<const void*>(s.array));
        EXPECT_NE(s.text == nullptr, s.array == nullptr) << s.name;
    }
    EXPECT_EQ(names.size(), 65u);
    EXPECT_EQ(slots.size(), 65u);
    struct Shape {
        const char* name;
        int32_t entries;
    };
    const Shape shapes[] = {
        {"gMsgAchievementNames", 29}, {"gMsgNet", 11},       {"gMsgHumanGoals", 11},  {"gMsgHelpMenu", 4},
        {"gMsgHumanToolMenu", 7},     {"gMsgClassNames", 14}, {"gMsgBuildTooltips", 35}, {"gMsgBuildHints", 10},
        {"gMsgBuildQuestions", 7},    {"gMsgTrapNames", 13},  {"gMsgRewards", 7},     {"gMsgTitleMenu", 6},
        {"gMsgKindNames", 8},         {"gMsgAiSamples", 13},  {"gMsgGameHints", 3},   {"gMsgHelpBattle", 3},
        {"gMsgHelpBuild", 2},         {"gMsgHelpHumans", 2},  {"gMsgSelectTips", 6},  {"gMsgTutorialHints", 6},
    };
    for (const Shape& shape : shapes) {
        bool found = false;
        for (const MessageSlotInfo& s : kMessageSlots) {
            if (std::string(s.name) == shape.name) {
                found = true;
                EXPECT_EQ(s.entries, shape.entries) << shape.name;
            }
        }
        EXPECT_TRUE(found) << shape.name;
    }
}

TEST_F(MessageTextsTest, SwitchOneZeroOneLeavesEverySlotAsBefore) {
    SetMessageLanguage(1);
    const std::vector<const void*> before = Snapshot();
    SetMessageLanguage(0);
    EXPECT_NE(Snapshot(), before);
    for (const MessageSlotInfo& s : kMessageSlots) ExpectFilled(s);
    SetMessageLanguage(1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MessageTextsTest, LanguageValuesOtherThanZeroAndOneChangeNothing) {
    for (int32_t language : {2, 3, -1, 100}) {
        SetMessageLanguage(0);
        const std::vector<const void*> english = Snapshot();
        SetMessageLanguage(language);
        EXPECT_EQ(Snapshot(), english) << language;
    }
}

TEST_F(MessageTextsTest, EnglishSideGivesTheGamesEnglishTexts) {
    SetMessageLanguage(0);
    const char* const titleMenu[6] = {
        "$0Game Start$-", "$2Dungeon Edit & Play$-", "$5Play the Downloaded Dungeon$-",
        "$4Challenge Daily Dungeon$-", "Kestrel Language Programming", "$1Exit$-",
    };
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(gMsgTitleMenu[i], titleMenu[i]) << i;
    EXPECT_STREQ(gMsgAchievementNames[0], "First Victory!");
    EXPECT_STREQ(gMsgAchievementNames[1], "HARDモードを1回クリア");  // no English text: the Japanese one
    EXPECT_STREQ(gMsgConfirmQuit, "Are you sure you want to quit the game?");
    EXPECT_STREQ(gMsgPrologueChoice[0], "I accept.");
    EXPECT_STREQ(gMsgPrologueChoice[1], "I refuse.");
    EXPECT_STREQ(gMsgHelpMenu[1], "$2Human happiness$-");
    EXPECT_STREQ(gMsgAchievementBanner, "★ $0%s$- ★\n\n Achievement Unlocked!");
    EXPECT_STREQ(gMsgReturnToTitle[1],
                 "You are attempting to return to the Title Screen.\nAre you sure you want to proceed?");
    EXPECT_STREQ(gMsgSampleAdded, "以降、#%d で処理を実行できる");
    EXPECT_STREQ(gMsgChooseDgFile, "使用するDGファイルを選んでください");  // the same in both languages
}

TEST_F(MessageTextsTest, JapaneseTitleMenuAndAchievementTexts) {
    SetMessageLanguage(1);
    const char* const titleMenu[6] = {
        "$0Game Start$-\n（ゲーム開始）",
        "$2Dungeon Edit & Play$-\n（迷宮制作＆プレイ）",
        "$5Dungeon Download & Play$-\n（迷宮をダウンロード＆プレイ）",
        "$4Challenge Daily Dungeon$-\n（毎日変わるデイリー迷宮に挑戦）",
        "Kestrel Language Programming\n（Kestrel言語プログラミングへ）",
        "$1Exit$-\n（ゲーム終了）",
    };
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(gMsgTitleMenu[i], titleMenu[i]) << i;
    EXPECT_STREQ(gMsgAchievementNames[0], "初勝利");
    EXPECT_STREQ(gMsgAchievementNames[28], "SSSを99個獲得");
    EXPECT_STREQ(gMsgAchievementBanner, "★ $0%s$- ★\n\n 実績を記録しました！");
    EXPECT_STREQ(gMsgAchievementScreen[1], "（獲得数=$0%d$-）");
    EXPECT_STREQ(gMsgHumanGoals[9], "女王に攻撃される（魔法も可）");
    EXPECT_STREQ(gMsgNet[10], "前日のランキング");
}

}  // namespace
