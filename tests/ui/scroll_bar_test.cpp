// The scroll bar: thumb size and place, scrolling limits, hit test, paging and
// dragging with the mouse, and an empty list.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/scroll_bar.h"

namespace {

using uitest::ViewPixel;

struct ThumbCase {
    int32_t count;
    uint16_t page;
    int32_t position;
    int32_t offset, length;  // thumb top below the bar's top, and height
};

TEST(ScrollBar, ThumbPlaceAndSize) {
    const ThumbCase cases[] = {
        {29, 6, 0, 0, 85},      // 408 - 408 * 23 / 29
        {29, 6, 23, 323, 85},   // 408 * 23 / 29
        {29, 6, 10, 140, 85},
        {3, 6, 0, 0, 408},      // fewer rows than a page: the whole bar
        {6, 6, 0, 0, 408},
        {0, 6, 0, 0, 408},      // an empty list
        {1000, 6, 0, 0, 6},     // never below 6 pixels
        {1000, 6, 994, 405, 6},
    };
    for (const ThumbCase& c : cases) {
        CScrollBar bar;
        bar.Init(700, 50, 16, 408, c.page, c.count);
        bar.position = c.position;
        int32_t ty = 0, th = 0;
        bar.GetThumb(&ty, &th);
        EXPECT_EQ(ty - 50, c.offset) << c.count << " " << c.position;
        EXPECT_EQ(th, c.length) << c.count << " " << c.position;
    }
}

TEST(ScrollBar, ScrollingStaysWithinTheList) {
    CScrollBar bar;
    bar.Init(700, 50, 16, 408, 6, 29);
    EXPECT_EQ(bar.w, 16);
    EXPECT_EQ(bar.ScrollBy(100), 1);
    EXPECT_EQ(bar.position, 23);
    EXPECT_EQ(bar.ScrollBy(1), 0);
    EXPECT_EQ(bar.ScrollPages(-1), 1);
    EXPECT_EQ(bar.position, 17);
    EXPECT_EQ(bar.ScrollBy(-100), 1);
    EXPECT_EQ(bar.position, 0);
    EXPECT_EQ(bar.ScrollBy(-1), 0);
    CScrollBar shortList;
    shortList.Init(700, 50, 16, 408, 6, 3);
    EXPECT_EQ(shortList.ScrollBy(1), 0);
    EXPECT_EQ(shortList.ScrollPages(1), 0);
    EXPECT_EQ(shortList.position, 0);
}

TEST(ScrollBar, HitTest) {
    CScrollBar bar;
    bar.Init(700, 50, 16, 408, 6, 29);
    bar.position = 10;  // thumb 190 .. 275
    struct Case {
        int32_t x, y, result;
    };
    const Case cases[] = {{699, 200, 0}, {716, 200, 0}, {700, 49, 0}, {700, 458, 0}, {700, 50, 2},
                          {715, 189, 2}, {708, 190, 1}, {708, 275, 1}, {708, 276, 3}, {708, 457, 3}};
    for (const Case& c : cases) EXPECT_EQ(bar.HitTest(c.x, c.y), c.result) << c.x << "," << c.y;
    bar.HitTest(705, 200);
    EXPECT_EQ(bar.grab, 10);
    EXPECT_EQ(bar.dragX, 705);
    EXPECT_EQ(bar.dragY, 200);
}

TEST(ScrollBar, AnEmptyListCanBeClickedAndDragged) {
    CScrollBar bar;
    bar.Init(700, 50, 16, 408, 6, 0);
    EXPECT_EQ(bar.HitTest(708, 300), 1);
    gMouseX = 708;
    gMouseY = 300;
    EXPECT_EQ(bar.UpdateMouse(1), 1);
    gMouseY = 10;
    EXPECT_EQ(bar.UpdateMouse(1), 1);
    EXPECT_EQ(bar.position, 0);
    EXPECT_EQ(bar.PositionFromY(400), 0);
}

TEST(ScrollBar, PagingAndDragging) {
    CScrollBar bar;
    bar.Init(700, 50, 16, 408, 6, 29);
    gMouseX = 708;
    gMouseY = 400;  // below the thumb
    EXPECT_EQ(bar.UpdateMouse(1), 3);
    EXPECT_EQ(bar.position, 6);
    EXPECT_EQ(bar.UpdateMouse(1), 3);  // pages again every frame while held
    EXPECT_EQ(bar.position, 12);
    EXPECT_EQ(bar.UpdateMouse(0), 0);
    gMouseY = 60;  // above the thumb (now at 218)
    EXPECT_EQ(bar.UpdateMouse(1), 2);
    EXPECT_EQ(bar.position, 6);
    // Grab the thumb (134 .. 219) 10 pixels below its top and drag it.
    gMouseY = 144;
    EXPECT_EQ(bar.UpdateMouse(1), 1);
    EXPECT_EQ(bar.dragging, 1);
    EXPECT_EQ(bar.grab, 10);
    gMouseY = 144 + 140;  // (284 - 10 - 50 + 1) * 29 / 408 = 15
    EXPECT_EQ(bar.UpdateMouse(1), 1);
    EXPECT_EQ(bar.position, 15);
    gMouseY = 5;  // above the bar: clamped to its top, position 0
    EXPECT_EQ(bar.UpdateMouse(1), 1);
    EXPECT_EQ(bar.position, 0);
    gMouseY = 539;  // below it: the last page
    bar.UpdateMouse(1);
    EXPECT_EQ(bar.position, 23);
    gMouseX = 100;  // off the bar: the drag goes on while held
    gMouseY = 144;
    bar.UpdateMouse(1);
    EXPECT_EQ(bar.position, 6);
    EXPECT_EQ(bar.UpdateMouse(0), 0);
    EXPECT_EQ(bar.dragging, 0);
    EXPECT_EQ(bar.UpdateMouse(1), 0);  // a press beside the bar
}

TEST(ScrollBar, ThumbDrawing) {
    std::vector<uint16_t> pixels(100 * 500, 0x1111);
    SurfaceView v;
    v.pixels = pixels.data();
    v.pitch = 100;
    v.height = 500;
    CScrollBar bar;
    bar.Init(20, 50, 16, 408, 6, 29);
    bar.SetColors(0x7FFF, 0x4325, 0x0001);
    bar.position = 10;  // thumb at y 190, 85 high
    bar.Draw(v);
    EXPECT_EQ(ViewPixel(v, 35, 200), 0x0001);  // outer edge, right
    EXPECT_EQ(ViewPixel(v, 20, 200), 0x7FFF);  // bevel, left
    EXPECT_EQ(ViewPixel(v, 25, 190), 0x7FFF);  // bevel, top
    EXPECT_EQ(ViewPixel(v, 25, 274), 0x0001);  // outer edge, bottom
    EXPECT_EQ(ViewPixel(v, 25, 200), 0x4325);
    EXPECT_EQ(ViewPixel(v, 25, 189), 0x1111);
    EXPECT_EQ(ViewPixel(v, 25, 275), 0x1111);
    bar.dragging = 1;
    bar.Draw(v);
    EXPECT_EQ(ViewPixel(v, 21, 200), 0x0001);  // a second edge inside
    EXPECT_EQ(ViewPixel(v, 33, 200), 0x7FFF);  // the inner bevel shows right of the smaller fill
    EXPECT_EQ(ViewPixel(v, 22, 200), 0x4325);
    EXPECT_EQ(ViewPixel(v, 32, 200), 0x4325);
    std::fill(pixels.begin(), pixels.end(), 0x1111);
    bar.count = 0;
    bar.Draw(v);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x1111), long(pixels.size()));
}

}  // namespace
