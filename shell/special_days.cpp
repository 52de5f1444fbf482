// The special-days banner of the logo screen.
#include "shell/special_days.h"

#include <cstdio>

#include "engine/base/files.h"
#include "engine/base/system.h"
#include "ui/text_colors.h"

namespace {

struct SpecialDay {
    int8_t month;
    int8_t day;
    const char* text;    // may hold one or two "%d" anniversary counts
    int16_t baseYears[2];  // count = current year - base year; 0 = no count
};

// At most one line a day: the first matching row wins.
const SpecialDay kSpecialDays[] = {
    {1, 1, "元旦", {0, 0}},
    {1, 20, "水瓶座（1/20 ～ 2/18）", {0, 0}},
    {2, 19, "魚座（2/19 ～ 3/20）", {0, 0}},
    {3, 21, "牡羊座（3/21 ～ 4/19）", {0, 0}},
    {4, 20, "牡牛座（4/20 ～ 5/20）", {0, 0}},
    {5, 21, "双子座（5/21 ～ 6/21）", {0, 0}},
    {6, 22, "蟹座（6/22 ～ 7/22）", {0, 0}},
    {7, 23, "獅子座（7/23 ～ 8/22）", {0, 0}},
    {8, 23, "乙女座（8/23 ～ 9/22）", {0, 0}},
    {9, 23, "天秤座（9/23 ～ 10/23）", {0, 0}},
    {10, 24, "蠍座（10/24 ～ 11/21）", {0, 0}},
    {11, 22, "射手座（11/22 ～ 12/21）", {0, 0}},
    {12, 22, "山羊座（12/22 ～ 1/19）", {0, 0}},
    {12, 24, "X'mas Eve", {0, 0}},
    {12, 25, "X'mas", {0, 0}},
    {12, 31, "大晦日", {0, 0}},
    // Anniversaries of the maker and of the games.
    {4, 1, "Quenlow 設立記念日（%d周年）", {2001, 0}},
    {8, 8, "Morvane 発売日（%d周年）＆MorvaneⅡ 発売日（%d周年）", {2009, 2014}},
};

}  // namespace

const BirthdayRecord kBirthdays[kBirthdayCount] = {
    {"ヴェネディア", 8, 8, {}},
    {"迷宮王", 8, 8, {}},
    {"Kestrel", 3, 3, {}},
};

bool FormatSpecialDay(int32_t year, int32_t month, int32_t day, char* out, size_t size) {
    for (const SpecialDay& d : kSpecialDays) {
        if (d.month != month || d.day != day) continue;
        char line[160];
        std::snprintf(line, sizeof line, d.text, year - d.baseYears[0], year - d.baseYears[1]);
        std::snprintf(out, size, "【 HTN %d年 %d月%d日 %s 】", year + 660, month, day, line);
        return true;
    }
    return false;
}

int32_t DrawSpecialDays(const SurfaceView& view) {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, ms;
    GetLocalDateTime(&year, &month, &dayOfWeek, &day, &hour, &minute, &second, &ms);
    int32_t lines = 0;
    int32_t y = 520;
    char text[256];
    if (FormatSpecialDay(year, month, day, text, sizeof text)) {
        DrawTextInColor(view, 4, 520, text, -1, 0, 16, 0, 0);
        ++lines;
        y = 500;
    }
    // Only the marker's presence counts; the file is never read.
    if (CWinFile::Exists(DataPath("b_day.dat", 1))) {
        for (const BirthdayRecord& b : kBirthdays) {
            if (b.month != month || b.day != day) continue;
            std::snprintf(text, sizeof text, "【 %d月%d日　%s さんの誕生日です！ 】", month, day, b.name);
            DrawTextInColor(view, 4, y, text, -1, 0, 16, 0, 0);
            ++lines;
            y -= 20;
        }
    }
    return lines;
}
