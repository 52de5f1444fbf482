// A headless machine for the widget tests: the main window, the work
// pictures, a test font and test sheets whose pixels have known colours, a
// sound bank whose plays are recorded, and scripted input per presented frame.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dungeon/dungeon_core.h"
#include "engine/base/memory.h"
#include "engine/base/touch.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/pff_writer.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/shell.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "tests/support/main_window.h"
#include "tests/support/v12_builder.h"
#include "ui/button.h"
#include "ui/button_sets.h"
#include "ui/frame_counters.h"
#include "ui/menu_grid.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

namespace uitest {

using testing_support::TestCell;

// Colours of the test sheets (each sheet's palette entry i shows kColours[i]).
enum : uint16_t {
    kGlyphColour = 0x7FFF,   // font 0 glyph bars
    kLabelColour = 0x03E0,   // sprite alphabet font 4
    kGlowColour = 0x7C00,    // message-box sheet cell 6
    kCornerColour = 0x001F,  // cells 7 to 10
    kArrowColour = 0x7FE0,   // pointer sheet cell 12
    kGaugeColour = 0x7C1F,   // main sheet cell 15
    kOrnamentColour = 0x03FF,  // message-box sheet cell 11
    kNoticeColour = 0x4210,  // cell 14
    kEdgeColour = 0x5294,    // cell 15
    kPointerColour = 0x6318, // pointer cells 0 to 2
};
constexpr uint16_t kColours[11] = {0,           kGlyphColour,  kLabelColour,   kGlowColour,
                                   kCornerColour, kArrowColour, kGaugeColour,   kOrnamentColour,
                                   kNoticeColour, kEdgeColour,  kPointerColour};

// Every glyph of the test font is 8 pixels wide; its bar covers columns 0..6
// and rows 4..13 of its 20 x 20 square.
constexpr int kAdvance = 8;
constexpr int kBarTop = 4;
constexpr int kBarBottom = 13;

inline testing_support::RgbPalette TestPalette() {
    return testing_support::MakePalette([](int i) { return i < 11 ? kColours[i] : uint16_t(0); });
}

inline TestCell Solid(int w, int h, int index) {
    TestCell c(w, h);
    c.Fill(0, 0, w, h, index);
    return c;
}

inline void Attach(CV12HF& sheet, const std::vector<TestCell>& cells) {
    ASSERT_EQ(testing_support::AttachTestSheet(sheet, testing_support::BuildTestV12(cells, {TestPalette()})), 0);
}

// The printable ASCII characters in one tall cell (code c at rows 20c .. 20c + 19).
inline void LoadTestFont() {
    TestCell cell(20, 20 * 128);
    for (int c = 0x21; c < 0x7F; ++c) cell.Fill(0, 20 * c + kBarTop, kAdvance - 1, kBarBottom - kBarTop + 1, 1);
    CBitmapFont& font = gFonts[0];
    ASSERT_EQ(testing_support::AttachTestSheet(font.glyphs, testing_support::BuildTestV12({cell}, {TestPalette()})),
              0);
    PffTable table;
    for (int c = 0x20; c < 0x7F; ++c) table.advance[c] = kAdvance;
    std::vector<uint8_t> pff = EncodePff(table);
    ASSERT_EQ(font.LoadWidthTable(pff.data(), uint32_t(pff.size())), 0);
    font.ResetMetrics();
    font.SetPalette(font.defaultPalette);
}

inline void LoadTestSheets() {
    std::vector<TestCell> mes(16, TestCell(1, 1));
    mes[6] = Solid(10, 10, 3);
    for (int c = 7; c <= 10; ++c) mes[size_t(c)] = Solid(4, 4, 4);
    mes[11] = Solid(10, 6, 7);
    mes[14] = Solid(20, 20, 8);
    mes[15] = Solid(4, 20, 9);
    Attach(gMesBoxSheet, mes);
    std::vector<TestCell> cursor(13, TestCell(1, 1));
    for (int c = 0; c <= 2; ++c) cursor[size_t(c)] = Solid(2, 2, 10);
    cursor[12] = Solid(8, 8, 5);
    Attach(gCursorSheet, cursor);
    std::vector<TestCell> main(16, TestCell(1, 1));
    main[15] = Solid(100, 8, 6);
    Attach(gMainSheet, main);
    std::vector<TestCell> alpha(68, Solid(6, 10, 2));
    Attach(gAlphaFonts[4], alpha);
    for (int g = 0; g < kAlphaGlyphSlots; ++g) gAlphaFontWidths[4][g] = 8;
}

inline void FreeTestSheets() {
    gMesBoxSheet.FreeData();
    gCursorSheet.FreeData();
    gMainSheet.FreeData();
    gAlphaFonts[4].FreeData();
    gFonts[0].glyphs.FreeData();
    gFonts[0].paletteTable = nullptr;
    gFonts[1].paletteTable = nullptr;
}

// Sound slots 0..59 hold a short sound each, so every PlaySe is recorded.
inline void LoadTestSoundBank() {
    headless::ResetAudio();
    ASSERT_EQ(InitSound(nullptr), 0);
    for (int slot = 0; slot < kSeBankSlots; ++slot) {
        uint8_t* format = static_cast<uint8_t*>(MemAlloc(16));
        const uint8_t fmt[16] = {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
        memcpy(format, fmt, 16);
        uint8_t* pcm = static_cast<uint8_t*>(MemAlloc(8));
        memset(pcm, 0, 8);
        gWaveSlots[slot].Assign(format, 16, pcm, 8);
        ASSERT_EQ(CreateSlotBuffer(slot), 0);
    }
    headless::ClearAudioLog();
}

// The sound numbers played since the log was last cleared.
inline std::vector<int> PlayedSounds() {
    std::vector<int> out;
    for (const auto& r : headless::AudioLog())
        if (r.op == headless::AudioOp::Play) out.push_back(r.slot);
    return out;
}

inline uint16_t FramePixel(int x, int y) { return headless::LastFrame()[size_t(y) * 960 + size_t(x)]; }
inline uint16_t ViewPixel(const SurfaceView& v, int x, int y) { return v.Pixels16()[size_t(y) * v.pitch + x]; }
inline uint16_t CopyPixel(int x, int y) { return gScreenCopy.pixels[size_t(y) * 960 + size_t(x)]; }

inline void FillFrame(uint16_t colour) { FillRect(gScreenView, 0, 0, 960, 540, colour); }

// The number of frames presented since the script started.
class Script {
public:
    static constexpr int kGiveUp = 600;
    // Runs steps[n] after the n-th present counted from now (n from 1).
    void Set(std::map<int, std::function<void()>> steps) {
        base_ = headless::PresentCount();
        steps_ = std::move(steps);
        headless::OnPresent([this](int presented) {
            last_ = presented - base_;
            auto it = steps_.find(last_);
            if (it != steps_.end()) it->second();
            // A widget that never ends fails its test instead of hanging it.
            if (last_ == kGiveUp) {
                ADD_FAILURE() << "still running after " << kGiveUp << " frames";
                headless::CloseWindow();
            }
        });
    }
    int Presented() const { return headless::PresentCount() - base_; }

private:
    int base_ = 0;
    int last_ = 0;
    std::map<int, std::function<void()>> steps_;
};

// The hover hook of the tests records the indices it is called with.
inline std::vector<int32_t>& HoverCalls() {
    static std::vector<int32_t> calls;
    return calls;
}
inline void RecordHover(UiButton*, int32_t index) { HoverCalls().push_back(index); }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::OpenMainWindow();
        gMouseX = gMouseY = 0;
        gFieldClip.x = 32;  // as the start-up sets it
        gFieldClip.y = 60;
        gFieldClip.width = 896;
        gFieldClip.height = 480;
        gFramePeriod = 5000;
        gFrameCounter = 0;
        gErrorFlags = 0;
        gScreenFlags = 0;
        gEditorFlags = 0;
        gPlayKind = 0;
        gCursorMode = 0;
        gButtonFocus = gButtonHover = -1;
        gButtonPress = 0;
        gRepeatCombo = 0;
        gRepeatCountdown = 0;
        gRepeatButtons = 0;
        gModalBackground = nullptr;
        gClickWaitPhase = 0;
        ClearTapEffects();
        LoadTestFont();
        LoadTestSheets();
        ASSERT_EQ(SetupUiResources(1), 0);
        LoadTestSoundBank();
        HoverCalls().clear();
        gButtonHoverHook = RecordHover;
        FillFrame(0);
    }
    void TearDown() override {
        headless::OnPresent(nullptr);
        headless::OnSleep(nullptr);
        gButtonHoverHook = nullptr;
        ReleaseAllSound();
        headless::ResetAudio();
        FreeTestSheets();
    }

    // A fresh machine between the cases of a table.
    static void Fresh() {
        testing_support::OpenMainWindow();
        gMouseX = gMouseY = 0;
        gRepeatCombo = 0;
        gRepeatCountdown = 0;
        gRepeatButtons = 0;
        LoadTestSoundBank();
    }

    // Puts the pointer at (x, y) and takes it into the input state.
    static void PointAt(int x, int y) {
        headless::MouseMove(x, y);
        PumpMessages();
        UpdateInput();
    }

    Script script;
};

}  // namespace uitest
