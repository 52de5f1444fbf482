// Screen transitions on the headless backend: first, middle and last frames,
// the early end on a held mouse button, quitting, and the frame period.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/transitions.h"
#include "graphics/color.h"
#include "graphics/picture.h"
#include "platform/headless/headless.h"
#include "shell/shell.h"

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kOld = 0x001F;  // the picture on screen before a transition (blue)
constexpr uint16_t kNew = 0x7C00;  // the picture that comes in (red)

// Puts one 5-bit level into all three RGB555 channels: Grey(3) is 0x0C63. The level must lie in 0
// .. 31, or it spills into the next channel.
uint16_t Grey(int c5) { return uint16_t(c5 << 10 | c5 << 5 | c5); }

// A small picture held in memory, laid out like a view.
struct Picture {
    std::vector<uint16_t> px;
    SurfaceView view;
    // The view points into px, so a Picture has to stay where it was built: a copy's view would
    // still point at the first one's pixels. The pitch is counted in pixels, not bytes.
    Picture(int w, int h, uint16_t fill) : px(size_t(w) * size_t(h), fill) {
        view.pixels = px.data();
        view.pitch = w;
        view.height = h;
    }
    uint16_t& At(int x, int y) { return px[size_t(y) * size_t(view.pitch) + size_t(x)]; }
};

// Sets up a window, the screen frame and the screen copy, then records every presented frame.
// Transitions run to their end inside one call, so a test acts in the middle of one only through
// the present callback, by way of onFrame, holdAt and closeAt.
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        ResetFrameClock();
        // Create on the frame reports success with a value above 0, whereas the calls below report
        // it with 0.
        ASSERT_GT(gMainWindow.frame.Create(960, 540), 0);
        gMainWindow.frame.GetView(gScreenView);
        ASSERT_EQ(gMainWindow.CreateMain(WindowClass{}, "Morvane2", 0, 0, 960, 540, 0), 0);
        PumpMessages();
        ASSERT_EQ(gScreenCopy.Create(960, 540), 0);
        BuildFadeTables();
        // A fixed seed makes the random row starts and steps of the ragged wipe the same on every
        // run.
        SeedRandom(12345);
        // A period that no transition here is given, so finding it again afterwards shows that it
        // was restored.
        gFramePeriod = 5000;
        // Creating the window painted it: count the transition's own presents from 1.
        const int base = headless::PresentCount();
        headless::OnPresent([this, base](int presented) {
            const int n = presented - base;
            // The frame is stored before onFrame and the simulated input run, so a press or close
            // at present n can influence only what follows that present.
            frames.push_back(headless::LastFrame());
            if (onFrame) onFrame(n);
            if (n == holdAt) headless::LeftDown(10, 10);
            if (n == closeAt) headless::CloseWindow();
        });
    }
    void TearDown() override {
        // The callback holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        headless::OnPresent(nullptr);
        gScreenCopy.Free();
        gMainWindow.ClearInput();
    }
    static uint16_t Pixel(const std::vector<uint16_t>& f, int x, int y) { return f[size_t(y) * 960 + size_t(x)]; }
    static void FillFrame(uint16_t c) {
        // Writes the pixels as one run, which relies on the frame's pitch being exactly 960.
        for (int i = 0; i < 960 * 540; ++i) gScreenView.Pixels16()[i] = c;
    }
    static void FillCopy(uint16_t c) {
        for (int i = 0; i < 960 * 540; ++i) gScreenCopy.pixels[i] = c;
    }

    std::vector<std::vector<uint16_t>> frames;
    std::function<void(int)> onFrame;
    // Presents are counted from 1, so -1 never matches and means that no button is pressed.
    int holdAt = -1;
    int closeAt = -1;
};

TEST_F(TransitionTest, FadeInComesUpFromAnEighthToSevenEighths) {
    FillCopy(kWhite);
    // One red pixel among the white ones shows that the channels are scaled separately: its green
    // and blue must stay 0.
    gScreenCopy.pixels[5] = kNew;
    ASSERT_EQ(FadeInSteps(), 0);
    // The factor rises by 32 a frame, from 32 to 224 of 256. Full brightness is not among the
    // frames shown.
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(Pixel(frames[0], 0, 0), 0x0C63);  // 248 * 32 >> 8 = 31 -> 3
    EXPECT_EQ(Pixel(frames[3], 0, 0), 0x3DEF);  // half brightness
    EXPECT_EQ(Pixel(frames[6], 0, 0), Grey(27)); // 248 * 224 >> 8 = 217 -> 27
    EXPECT_EQ(Pixel(frames[6], 5, 0), uint16_t(27 << 10));
    EXPECT_EQ(Pixel(frames[6], 959, 539), Grey(27));
    EXPECT_EQ(gFramePeriod, 5000);
}

TEST_F(TransitionTest, FadeToBlackDarkensInNineStepsThenShowsBlack) {
    FillFrame(kWhite);
    ASSERT_EQ(FadeToBlack(gScreenView, 30), 0);
    // Nine darkening steps and one black frame. The steps work on the frame itself, so each starts
    // from the last result, already cut to five bits per channel.
    ASSERT_EQ(frames.size(), 10u);
    EXPECT_EQ(Pixel(frames[0], 100, 100), Grey(23));  // 248 * 192 >> 8 = 186
    EXPECT_EQ(Pixel(frames[1], 100, 100), Grey(17));  // 184 * 192 >> 8 = 138
    EXPECT_EQ(Pixel(frames[4], 100, 100), Grey(6));   // 23, 17, 12, 9, 6: each step keeps 6/8
    EXPECT_EQ(Pixel(frames[9], 100, 100), 0);
    EXPECT_EQ(Pixel(frames[9], 959, 539), 0);
}

TEST_F(TransitionTest, WhiteOutBlendsTheCopyTowardWhite) {
    FillCopy(0);
    // The frame is blue while the copy is black. Pure greys in the results show that the blend
    // starts from the copy and not from what is on screen.
    FillFrame(kOld);
    ASSERT_EQ(WhiteOut(), 0);
    // Fifteen blended frames, the factor growing by 16 of 256 each time, and then one of plain
    // white.
    ASSERT_EQ(frames.size(), 16u);
    EXPECT_EQ(Pixel(frames[0], 0, 0), Grey(1));    // 248 * 16 >> 8 = 15
    EXPECT_EQ(Pixel(frames[7], 0, 0), Grey(15));   // 248 * 128 >> 8 = 124
    EXPECT_EQ(Pixel(frames[14], 0, 0), Grey(29));  // 248 * 240 >> 8 = 232
    EXPECT_EQ(Pixel(frames[15], 0, 0), kWhite);
    EXPECT_EQ(Pixel(frames[15], 959, 539), kWhite);
}

// Row y of a captured frame shows the new picture on [0, edge) and the old one
// after it; returns the edge, or -1 when the row is mixed otherwise.
int WipeEdge(const std::vector<uint16_t>& f, int y) {
    // The first loop runs over new pixels and the second over old ones. Any other colour, or a new
    // pixel after an old one, stops the second loop short of 960 and gives -1.
    int x = 0;
    while (x < 960 && f[size_t(y) * 960 + size_t(x)] == kNew) ++x;
    const int edge = x;
    while (x < 960 && f[size_t(y) * 960 + size_t(x)] == kOld) ++x;
    return x == 960 ? edge : -1;
}

TEST_F(TransitionTest, RaggedWipeSweepsEachRowFromTheLeft) {
    FillFrame(kOld);
    FillCopy(kNew);
    ASSERT_EQ(RaggedWipe(), 0);
    ASSERT_EQ(frames.size(), 34u);
    // Frame n has made n + 1 steps. For frame 16 the slowest row is at 17 * 30 - 86 = 424 and the
    // fastest at 17 * 44 = 748; for frame 33 the lower bound is 934 and the upper one is the
    // screen width.
    struct Check {
        size_t frame;
        int minEdge, maxEdge;  // rows start at 0 .. -86 and step 30 .. 44 per frame
    } checks[] = {{0, 0, 44}, {16, 17 * 30 - 86, 17 * 44}, {33, 34 * 30 - 86, 960}};
    for (const Check& c : checks) {
        int lowest = 960, highest = 0;
        for (int y = 0; y < 540; ++y) {
            const int e = WipeEdge(frames[c.frame], y);
            // No minEdge is below 0, so this also rejects the -1 of a mixed row.
            ASSERT_GE(e, c.minEdge) << "frame " << c.frame << " row " << y;
            ASSERT_LE(e, c.maxEdge) << "frame " << c.frame << " row " << y;
            lowest = std::min(lowest, e);
            highest = std::max(highest, e);
        }
        // The last frame is left out because all rows may have reached the right edge by then,
        // leaving nothing ragged.
        if (c.frame < 33) {
            EXPECT_LT(lowest, highest) << "the edge is ragged in frame " << c.frame;
        }
    }
    // The edges only move right.
    for (int y = 0; y < 540; y += 37) EXPECT_LE(WipeEdge(frames[16], y), WipeEdge(frames[17], y));
}

TEST_F(TransitionTest, DissolveCopiesEveryPixelExactlyOnceOverNineSteps) {
    // The source gets the distinct values 1 .. 70, so a pixel that equals its source counts as
    // copied. Only 31 is the same as kOld; it lies at (0, 3), which the first step copies, so the
    // counts hold.
    Picture source(10, 7, 0), destination(10, 7, kOld);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) source.At(x, y) = uint16_t(1 + y * 10 + x);
    std::vector<int> copiedPerStep;
    std::vector<std::vector<uint16_t>> after;
    onFrame = [&](int) {
        // The destination is a picture of its own and not the screen, so its pixels are recorded
        // here in place of the presented frames.
        after.push_back(destination.px);
        int copied = 0;
        for (size_t i = 0; i < destination.px.size(); ++i) copied += destination.px[i] == source.px[i];
        copiedPerStep.push_back(copied);
    };
    ASSERT_EQ(Dissolve3x3(destination.view, source.view, 25), 0);
    ASSERT_EQ(after.size(), 9u);
    // Phase sizes: rows {0,3,6} or {1,4} or {2,5} times columns {0,3,6,9} or {1,4,7} or {2,5,8}.
    const int rowsOf[3] = {3, 2, 2};
    const int colsOf[3] = {4, 3, 3};
    // Step s copies the pixels whose row and column leave these remainders when divided by 3. Each
    // of the nine pairs occurs once, so no pixel is missed or copied twice. Step 0 copies 3 * 4 =
    // 12 pixels and step 1 adds 2 * 3, making 18.
    const int rowOffset[9] = {0, 2, 0, 2, 1, 0, 2, 1, 1};
    const int colOffset[9] = {0, 2, 2, 0, 1, 1, 1, 0, 2};
    int total = 0;
    for (int s = 0; s < 9; ++s) {
        total += rowsOf[rowOffset[s]] * colsOf[colOffset[s]];
        EXPECT_EQ(copiedPerStep[size_t(s)], total) << "step " << s;
    }
    EXPECT_EQ(total, 70);
    // First step: (0, 0), (3, 0) .. ; not (1, 0). Middle step (4): (1, 1) joins.
    EXPECT_EQ(after[0][0], source.px[0]);
    EXPECT_EQ(after[0][3], source.px[3]);
    EXPECT_EQ(after[0][1], kOld);
    // Index 11 is (1, 1) in a picture 10 wide. It is still old after step 3 and copied by step 4.
    EXPECT_EQ(after[3][11], kOld);
    EXPECT_EQ(after[4][11], source.px[11]);
    EXPECT_EQ(destination.px, source.px);
}

TEST_F(TransitionTest, BlindsOpenBandsFromTheTopWithFourFadingRows) {
    Picture source(8, 30, kWhite), destination(8, 30, 0);
    std::vector<std::vector<uint16_t>> after;
    onFrame = [&](int) { after.push_back(destination.px); };
    ASSERT_EQ(BlindsTransition(destination.view, source.view, 0, 0, 0.25f, 50), 0);
    // Each band is 10 rows high and i runs from -4 to 9: four frames of lead for the fading rows,
    // then one for each row copied.
    ASSERT_EQ(after.size(), 14u);
    auto row = [](const std::vector<uint16_t>& px, int y) { return px[size_t(y) * 8 + 3]; };
    const uint16_t once = Grey(7);  // black toward white by 64/256: 248 * 64 >> 8 = 62
    for (int band = 0; band < 3; ++band) {
        const int top = band * 10;
        // First frame (i = -4): only each band's top row has begun to fade in.
        EXPECT_EQ(row(after[0], top), once);
        EXPECT_EQ(row(after[0], top + 1), 0);
        // Fifth frame (i = 0): the top row is copied, the next four fade in, the rest untouched.
        EXPECT_EQ(row(after[4], top), kWhite);
        EXPECT_EQ(row(after[4], top + 4), once);
        // This row has been blended on more than one frame by now, so it no longer has the value
        // of a single blend.
        EXPECT_NE(row(after[4], top + 1), once);
        EXPECT_EQ(row(after[4], top + 5), 0);
        // Last frame: every row copied.
        for (int r = 0; r < 10; ++r) EXPECT_EQ(row(after[13], top + r), kWhite);
    }
}

TEST_F(TransitionTest, AHeldButtonEndsEachTransitionEarly) {
    struct Case {
        const char* name;
        std::function<int32_t()> run;
        int holdAt;
        // Except for the fade in, this is holdAt + 1: the transition notices the button after that
        // present and shows its final picture once more.
        size_t presents;                          // presents in all
        std::function<bool(const std::vector<uint16_t>&)> lastFrameOk;
    };
    // Static, so that the lambdas in the table can use it without capturing it.
    static Picture source(960, 540, kNew);
    auto all = [](uint16_t c) {
        return [c](const std::vector<uint16_t>& f) {
            for (uint16_t p : f)
                if (p != c) return false;
            return true;
        };
    };
    const Case cases[] = {
        {"fade in stays at its last step", [] { return FadeInSteps(); }, 2, 2, all(uint16_t(7 << 10))},  // table 1: 62 -> 7
        {"fade to black still shows black", [] { return FadeToBlack(gScreenView, 33); }, 3, 4, all(0)},
        {"white out still shows white", [] { return WhiteOut(); }, 2, 3, all(kWhite)},
        {"ragged wipe shows the new picture", [] { return RaggedWipe(); }, 5, 6, all(kNew)},
        {"dissolve copies the whole source", [] { return Dissolve3x3(gScreenView, source.view, 16); }, 2, 3,
         all(kNew)},
        {"blinds copy the whole source", [] { return BlindsTransition(gScreenView, source.view, 0, 0, 0.25f, 80); },
         3, 4, all(kNew)},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh backend, so that the button held in the previous one does
        // not end it at once. The window and the present callback therefore have to be set up
        // again.
        headless::Reset();
        ASSERT_EQ(gMainWindow.CreateMain(WindowClass{}, "Morvane2", 0, 0, 960, 540, 0), 0);
        PumpMessages();
        ResetFrameClock();
        gMainWindow.ClearInput();
        const int base = headless::PresentCount();
        headless::OnPresent([this, base](int presented) {
            frames.push_back(headless::LastFrame());
            if (presented - base == holdAt) headless::LeftDown(10, 10);
        });
        FillFrame(kWhite);
        FillCopy(kNew);
        frames.clear();
        // The callback reads holdAt through this when it runs, so setting it after the callback
        // was registered is early enough.
        holdAt = c.holdAt;
        // Differs from every period passed in the table, so a transition that left its own behind
        // would be noticed.
        gFramePeriod = 777;
        EXPECT_EQ(c.run(), 0) << c.name;
        EXPECT_EQ(frames.size(), c.presents) << c.name;
        // Must stop the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(frames.empty());
        EXPECT_TRUE(c.lastFrameOk(frames.back())) << c.name;
        EXPECT_EQ(gFramePeriod, 777) << c.name;
    }
}

TEST_F(TransitionTest, FadeToBlackWaitsOneFramePeriodAfterAnEarlyEnd) {
    FillFrame(kWhite);
    std::vector<uint64_t> times;
    // Times come from the headless clock, so the waits can be measured between presents.
    onFrame = [&](int) { times.push_back(headless::NowMs()); };
    holdAt = 2;
    ASSERT_EQ(FadeToBlack(gScreenView, 50), 0);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[2], times[1]);  // the black frame follows at once
    const uint64_t waited = headless::NowMs() - times[2];
    // The full period of 50 ms is still waited after the black frame, with a few milliseconds
    // allowed either way.
    EXPECT_GE(waited, 45u);
    EXPECT_LE(waited, 51u);
}

TEST_F(TransitionTest, ClosingTheWindowQuitsAndRestoresThePeriod) {
    static Picture source(960, 540, kNew);
    const std::function<int32_t()> runs[] = {
        [] { return FadeInSteps(); },
        [] { return FadeToBlack(gScreenView, 30); },
        [] { return WhiteOut(); },
        [] { return RaggedWipe(); },
        [] { return Dissolve3x3(gScreenView, source.view, 33); },
        [] { return BlindsTransition(gScreenView, source.view, 0, 0, 0.25f, 50); },
    };
    int i = 0;
    for (const auto& run : runs) {
        // Each run ends by closing the window, so the next needs a reset backend and a new window.
        headless::Reset();
        ASSERT_EQ(gMainWindow.CreateMain(WindowClass{}, "Morvane2", 0, 0, 960, 540, 0), 0);
        PumpMessages();
        ResetFrameClock();
        const int base = headless::PresentCount();
        headless::OnPresent([base](int presented) {
            if (presented - base == 2) headless::CloseWindow();
        });
        gFramePeriod = 4321;
        // Closing the window gives -1, unlike a held button, which ends the transition early but
        // returns 0. The caller can tell quitting from skipping by this.
        EXPECT_EQ(run(), -1) << "transition " << i;
        EXPECT_EQ(gFramePeriod, 4321) << "transition " << i;
        // The close comes at the second present, so at most one more frame may follow it.
        EXPECT_LE(headless::PresentCount() - base, 3) << "transition " << i;
        ++i;
    }
}

TEST(BlendRowTest, MovesEachPixelTowardTheSourceByTheFactor) {
    struct Case {
        uint16_t destination, source;
        float factor;
        uint16_t result;
    } cases[] = {
        {0x0000, 0x7FFF, 0.25f, 0x1CE7},  // 248 * 64 >> 8 = 62
        {0x7FFF, 0x0000, 0.25f, 0x5EF7},  // 248 * 192 >> 8 = 186
        {0x1234, 0x7FFF, 1.0f, 0x7FFF},
        {0x1234, 0x7FFF, 0.0f, 0x1234},
        {0x7C00, 0x001F, 0.5f, 0x3C0F},   // 124 each way
    };
    for (const Case& c : cases) {
        // The third pixel lies beyond the count of 2 and differs from its source, so a row blended
        // too far would show.
        uint16_t d[3] = {c.destination, c.destination, 0x5555};
        const uint16_t s[3] = {c.source, c.source, 0x0000};
        BlendRow(d, s, 2, c.factor);
        EXPECT_EQ(d[0], c.result) << c.factor;
        EXPECT_EQ(d[1], c.result) << c.factor;
        EXPECT_EQ(d[2], 0x5555) << "only count pixels";
    }
}

TEST(BlurRectTest, ForwardAndBackwardPassesSoftenTheRectangleOnly) {
    // The ring around the 3 x 3 rectangle is white, so mixing it in would brighten the rectangle's
    // pixels, and writing outside would darken the ring.
    Picture p(5, 5, Grey(31));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) p.At(x, y) = 0;
    p.At(2, 2) = Grey(30);
    ClipRect r;
    r.x = 0;
    r.y = 0;
    r.width = 3;
    r.height = 3;
    BlurRect(p.view, r);
    // Forward: (1, 1) = (30 / 3 + 0) / 2 = 5. Backward: (2, 2) = (5 / 3 + 30) / 2 = 15,
    // then (1, 1) = (0 + 5) / 2 = 2; the other pixels stay 0.
    EXPECT_EQ(p.At(2, 2), Grey(15));
    EXPECT_EQ(p.At(1, 1), Grey(2));
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}}) EXPECT_EQ(p.At(x, y), 0);
    // Outside the rectangle nothing changes.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.At(3, i), Grey(31));
        EXPECT_EQ(p.At(i, 3), Grey(31));
    }
}

TEST(GameClearedTest, OpensTheDungeonsAfterTheLastStoryDungeon) {
    // The count is set by hand to the value before the last step, so the test does not depend on
    // what ran earlier.
    gSpecialUnlocks = 2;
    EXPECT_EQ(OnGameCleared(), 0);
    EXPECT_EQ(gSpecialUnlocks, 3u);
}

}  // namespace
