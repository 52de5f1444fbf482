// The user-interface art of the data set as a player sees it: the notice
// panel shades smoothly, a hovered label stays readable under the glow, and
// the head-up display's labels fit their boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/resources.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "platform/headless/headless.h"
#include "ui/button.h"
#include "ui/panels.h"
#include "tests/data/loaded_data_set.h"

namespace {

#ifndef MORVANE_DATA_BUILT
#define MORVANE_DATA_BUILT 0
#endif

struct Screen {
    std::vector<uint16_t> px = std::vector<uint16_t>(960 * 540, 0);
    SurfaceView view;
    Screen() {
        view.pixels = px.data();
        view.pitch = 960;
        view.height = 540;
        view.stride = 1920;
    }
    uint16_t At(int x, int y) const { return px[size_t(y) * 960 + size_t(x)]; }
};

int ChannelSum(uint16_t c) { return (c >> 10 & 31) + (c >> 5 & 31) + (c & 31); }

// Relative luminance of an RGB555 colour.
double Luminance(uint16_t c) {
    auto lin = [](int v) {
        const double s = v / 31.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c >> 10 & 31) + 0.7152 * lin(c >> 5 & 31) + 0.0722 * lin(c & 31);
}

class UiArt : public LoadedDataSet {
protected:
    void SetUp() override {
        LoadedDataSet::SetUp();
        BuildFadeTables();
    }
};

TEST_F(UiArt, NoticePanelShadesSmoothlyFromTopToBottom) {
    Screen s;
    DrawNoticePanel(s.view);
    // Rows 229 to 310 (inside the lit top line and the dark bottom line): the
    // fill's mean and the left edge's colour change by small steps only.
    double before = -1;
    int edgeBefore = -1;
    for (int y = 229; y <= 310; ++y) {
        double sum = 0;
        for (int x = 240; x < 720; ++x) sum += ChannelSum(s.At(x, y));
        const double mean = sum / 480;
        const int edge = ChannelSum(s.At(233, y));
        if (before >= 0) {
            EXPECT_LE(std::abs(mean - before), 1.0) << "fill, rows " << y - 1 << " and " << y;
            EXPECT_LE(std::abs(edge - edgeBefore), 3) << "edge, rows " << y - 1 << " and " << y;
        }
        before = mean;
        edgeBefore = edge;
    }
}

TEST_F(UiArt, HoveredLabelsKeepTheirContrast) {
    // A label on a button's usual fill, idle and hovered at the glow's strongest.
    struct Case {
        const char* name;
        ButtonDrawFn draw;
        int32_t frame;
    };
    const Case cases[] = {{"menu item", DrawMenuItem, 32}, {"button of a set", DrawSetButton, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen idle, hovered;
        UiButton b{100, 100, 300, 44, c.draw, kButtonHovered, 0};
        for (Screen* s : {&idle, &hovered}) {
            FillRect(s->view, b.x, b.y, b.w, b.h, 0x18C6);
            gFonts[0].DrawTextBlock(s->view, ViewClip(s->view), 250, 113, "はじめる", 1, 0, 0);
        }
        b.draw(hovered.view, &b, c.frame);
        double text = 0, back = 0;
        int texts = 0, backs = 0;
        for (int y = b.y + 4; y < b.y + b.h - 4; ++y)
            for (int x = b.x + 4; x < b.x + b.w - 4; ++x) {
                if (idle.At(x, y) == 0x7FFF) {
                    text += Luminance(hovered.At(x, y)), ++texts;
                } else if (idle.At(x, y) == 0x18C6) {
                    back += Luminance(hovered.At(x, y)), ++backs;
                }
            }
        ASSERT_GT(texts, 50);
        ASSERT_GT(backs, 1000);
        // The contrast ratio of the usual readability guidelines; 7 is their
        // level for small text (an idle label has about 13, the old glow left 3).
        const double ratio = (text / texts + 0.05) / (back / backs + 0.05);
        EXPECT_GE(ratio, 7.0);
    }
}

TEST_F(UiArt, ZombieLabelLeavesRoomInItsBox) {
    ASSERT_EQ(LoadMainVha(), 0);
    Screen s;
    DecodeVhaFrame(s.view);
    // The box spans x 800 to 847 (its right border) and y 4 to 37; its label
    // sits in the upper half. Two columns at each side stay the box's own colour.
    const uint16_t inside = s.At(801, 33);
    int ink = 0;
    for (int y = 5; y < 24; ++y) {
        for (int x : {801, 802, 845, 846}) EXPECT_EQ(s.At(x, y), inside) << x << ", " << y;
        for (int x = 803; x < 845; ++x) ink += s.At(x, y) != inside;
    }
    EXPECT_GT(ink, 50);
}

}  // namespace
