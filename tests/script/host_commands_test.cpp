// Base host commands G, K and S (D is covered with the statements): their
// argument rules, what G leaves in the frame buffer, what K reads from the
// input words, and the end of a frame on the headless backend.
#include <cstdio>
#include <string>

#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "graphics/sheet.h"
#include "graphics/surface.h"
#include "graphics/v12_writer.h"
#include "platform/headless/headless_audio.h"
#include "script/host_commands.h"
#include "sound/slots.h"
#include "sound/sound.h"
#include "tests/script/harness.h"
#include "tests/support/scope_exit.h"

using kestrel::Case;
using kestrel::ExpectCase;
using kestrel::RunProgram;

namespace {

// A fresh machine with the main window and its frame buffer, cleared to 0.
void OpenFrame() {
    headless::Reset();
    CWindMain& w = gMainWindow;
    // The frame buffer is created by the first test that needs it and then reused, so clearing it
    // on each call is what gives a test its black start. The counts of colour 0 below depend on
    // that.
    if (!w.frame.pixels) {
        ASSERT_GE(w.frame.Create(960, 540), 0);
    }
    w.frame.Clear();
    w.frame.GetView(gScreenView);
    gScreenView.stride = 0;
    static WindowClass cls;
    ASSERT_EQ(w.CreateMain(cls, "Morvane2", 0, 0, 960, 540, 0), 0);
    gMainWnd = 1;
    PumpMessages();
    // The input is reset after the message pump, so whatever handling the window's first messages
    // left in the input words is gone before a program runs. A test that sets held keys itself
    // must therefore do so after OpenFrame.
    ResetInput();
    ResetFrameClock();
    // Alpha, magnification and frame wait outlive a program. Without this reset a GM3 from one
    // test would move the drawing of the next.
    InitScriptGraphics();
}

// The pitch counts 16-bit pixels, not bytes, because it indexes Pixels16(). There is no range
// check: x must be 0..959 and y 0..539.
uint16_t Pixel(int x, int y) { return gScreenView.Pixels16()[y * gScreenView.pitch + x]; }

// Runs a program on the open frame (the machine is not reset).
kestrel::Run RunOnFrame(const std::string& program) {
    // Graphics settings of an earlier program stay in force here, so a test that wants the start
    // values must call InitScriptGraphics or OpenFrame first.
    CScriptEngine& e = kestrel::Engine();
    kestrel::Preprocess(e, program);
    return kestrel::RunPrepared(e);
}

// The scan covers the whole 960 x 540 frame, so an exact count also shows that no stray pixel of
// that colour was drawn elsewhere.
int CountPixels(uint16_t colour) {
    int n = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x) n += Pixel(x, y) == colour;
    return n;
}

// The blend of the frame's formula: the pixel keeps weight a of 256.
uint16_t Blend(uint16_t pixel, int r8, int g8, int b8, int a) {
    // Each product is shifted down on its own before the sum, so both parts are cut separately.
    // For a black pixel, red 248 and a = 128 the sum is 0 + 124, and 124 >> 3 gives a red of 15.
    auto mix = [a](int c8, int C) { return ((c8 * a) >> 8) + ((C * (256 - a)) >> 8); };
    // A 5-bit channel is widened by 8, so full intensity is 248 rather than 255. The colour
    // arguments stay in 8 bits until the final shift.
    const int r = mix(((pixel >> 10) & 31) * 8, r8) >> 3;
    const int g = mix(((pixel >> 5) & 31) * 8, g8) >> 3;
    const int b = mix((pixel & 31) * 8, b8) >> 3;
    return uint16_t((r << 10) | (g << 5) | b);
}

TEST(HostGraphics, Settings) {
    struct Row {
        const char* program;
        float alpha;
        int32_t magnification, wait;
    };
    // GA limits its percentage to 0..100 and stores it as a fraction: 150 gives 1.0 and 25 gives
    // 0.25. The value before any GA is 100.0, not 1.0, which is what the rows without GA expect.
    // GM stores its number unlimited, negative ones included.
    const Row table[] = {
        {"GA150;", 1.0f, 1, 0},
        {"GA-5;", 0.0f, 1, 0},
        {"GA50;", 0.5f, 1, 0},
        {"a=25 GAa;", 0.25f, 1, 0},
        {"GM3;", 100.0f, 3, 0},
        {"GM-2;", 100.0f, -2, 0},
        {"GW40;", 100.0f, 1, 40},
        {"GD7; GS; GSanything;", 100.0f, 1, 0},
    };
    for (const Row& r : table) {
        // Each row needs the start values again, or the 3 set by GM3 would still be there in the
        // GW40 row, which expects 1.
        InitScriptGraphics();
        const auto run = RunProgram(r.program);
        EXPECT_TRUE(run.boxes.empty()) << r.program;
        EXPECT_FLOAT_EQ(gScriptGraphics.alpha, r.alpha) << r.program;
        EXPECT_EQ(gScriptGraphics.magnification, r.magnification) << r.program;
        EXPECT_EQ(gScriptGraphics.frameWait, r.wait) << r.program;
        EXPECT_EQ(gScriptGraphics.screenWidth, 960);
        EXPECT_EQ(gScriptGraphics.screenHeight, 540);
    }
    InitScriptGraphics();
}

TEST(HostGraphics, ArgumentErrors) {
    // The position in each of these reports is four bytes before the end of the compacted command,
    // but never below 0, and the quoted text runs from there. "a=1 GM;" compacts to the 6 bytes
    // "a=1GM;", so the position is 2 and the text "1GM;".
    const Case table[] = {
        {"GA;", {}, {"Error(pos=0): GA;"}, 1},
        {"a=1 GM;", {}, {"Error(pos=2): 1GM;"}, 1},
        {"GW;", {}, {"Error(pos=0): GW;"}, 1},
        {"GD;", {}, {"Error(pos=0): GD;"}, 1},
        {"GC1,2;", {}, {"Error(pos=2): 1,2;"}, 1},
        {"GCx;", {}, {"Error(pos=0): GCx;"}, 1},
        {"GT10;", {}, {"Error(pos=1): T10;"}, 1},
        {"GT10,10;", {}, {"Error(pos=4): ,10;"}, 1},
        {"GT10,10,;", {}, {"Error(pos=5): 10,;"}, 1},
        {"GT10,10,#;", {}, {"Error(pos=6): 0,#;"}, 1},
        {"G5000;", {}, {"Error(pos=2): 000;"}, 1},
        {"G-1;", {}, {"Error(pos=0): G-1;"}, 1},
        {"G5,6;", {}, {"Error(pos=1): 5,6;"}, 1},
        {"G;", {}, {"Error(pos=0): G;"}, 1},
        {"GX;", {}, {"Error(pos=0): GX;"}, 1},
    };
    for (const Case& c : table) ExpectCase(c);
    InitScriptGraphics();
}

TEST(HostGraphics, FormsThatReadTheirOperandsRun) {
    OpenFrame();
    // The third operand of GT may be a quoted text, a quoted text that the program's end cuts off,
    // a variable or a number. G999 is accepted whatever the sheet holds, since the limit that
    // rejects G5000 is separate from the number of cells.
    for (const char* program : {"G5;", "G999;", "G5,1,2;", "x=3 G@;", "GT10,10,\"word\";", "GT10,10,\"x",
                                "GT10,10,s;", "GT-5,-5,-2147483648;", "GC;"}) {
        const auto r = RunOnFrame(program);
        EXPECT_TRUE(r.boxes.empty()) << program;
        EXPECT_EQ(r.stop, 0) << program;
    }
}

TEST(HostGraphics, QuotedTextOfGTIsCopiedUpToItsQuote) {
    OpenFrame();
    // The lead byte 83 takes 5D with it as one character. Neither quote is stored, and "cd" after
    // the closing one is dropped.
    RunOnFrame("GT1,2,\"ab\x83\x5D\"cd\";");
    EXPECT_EQ(std::string(gScriptTextArgument), "ab\x83\x5D");
    RunOnFrame("GT1,2,\"\x83\x22q\";");  // a quote byte as the second byte of a character does not end it
    EXPECT_EQ(std::string(gScriptTextArgument), "\x83\x22q");
}

TEST(HostGraphics, BoxFillsAtTheMagnifiedPositionWithTheUnmagnifiedSize) {
    OpenFrame();
    // x1 and y1 are a width and a height, not a second corner: 3 x 2 gives the 6 pixels counted
    // below.
    RunOnFrame("x=10 y=20 x1=3 y1=2 r=255 g=0 b=0 GB;");
    EXPECT_EQ(CountPixels(0x7C00), 6);
    for (int y = 20; y < 22; ++y)
        for (int x = 10; x < 13; ++x) EXPECT_EQ(Pixel(x, y), 0x7C00) << x << "," << y;
    OpenFrame();
    // With GM2 the corner moves from (10, 20) to (20, 40), while the size stays 3 x 2, so the last
    // pixel is (22, 41). The channels lose their low three bits: 8 becomes 1, 16 becomes 2 and 255
    // becomes 31.
    RunOnFrame("GM2; x=10 y=20 x1=3 y1=2 r=8 g=16 b=255 GB;");
    EXPECT_EQ(Pixel(20, 40), (1 << 10) | (2 << 5) | 31);
    EXPECT_EQ(Pixel(22, 41), (1 << 10) | (2 << 5) | 31);
    EXPECT_EQ(CountPixels(0), 960 * 540 - 6);
    // Only the low 8 bits of each channel count.
    OpenFrame();
    // 511 and -1 both keep 255 in their low 8 bits, giving 31, while 263 keeps 7, which the cut to
    // 5 bits turns into 0.
    RunOnFrame("x=0 y=0 x1=1 y1=1 r=511 g=-1 b=263 GB;");
    EXPECT_EQ(Pixel(0, 0), (31 << 10) | (31 << 5) | 0);
}

TEST(HostGraphics, BoxIsCutToTheFrame) {
    OpenFrame();
    // Columns -2..2 leave 0..2 and rows -1..1 leave 0..1, so 3 x 2 pixels remain.
    RunOnFrame("x=-2 y=-1 x1=5 y1=3 r=255 GB;");
    EXPECT_EQ(CountPixels(0x7C00), 3 * 2);
    OpenFrame();
    // Pure green is expected although the program before set r to 255: script cells are back at 0
    // when this one runs, unlike the graphics settings.
    RunOnFrame("x=0 y=0 x1=2147483647 y1=2147483647 g=255 GB;");
    EXPECT_EQ(CountPixels(0x03E0), 960 * 540);
    // Positions that overflow 32 bits when magnified draw nothing and do not wrap.
    OpenFrame();
    // 2 times 2147483647 is 4294967294, which would wrap to -2 in 32 bits and leave a box of 98
    // columns visible at the left edge.
    RunOnFrame("GM2147483647; x=2 y=0 x1=100 y1=100 r=255 GB; x=-2147483648 GB;");
    EXPECT_EQ(CountPixels(0), 960 * 540);
    InitScriptGraphics();
}

TEST(HostGraphics, BlendedBoxAndClear) {
    OpenFrame();
    RunOnFrame("GA50; x=0 y=0 x1=4 y1=4 r=255 GB;");
    EXPECT_EQ(Pixel(0, 0), Blend(0, 248, 0, 0, 128));
    EXPECT_EQ(Pixel(3, 3), Blend(0, 248, 0, 0, 128));
    EXPECT_EQ(Pixel(4, 4), 0);
    OpenFrame();
    RunOnFrame("GC255,255,255;");
    EXPECT_EQ(CountPixels(0x7FFF), 960 * 540);
    // For GC the alpha is the share of the new colour: 25 percent leaves the pixel a weight of 192
    // of 256. White then gives 23 in red and green, while blue stays at 31.
    RunOnFrame("GA25; GC0,0,248;");
    EXPECT_EQ(CountPixels(Blend(0x7FFF, 0, 0, 248, 192)), 960 * 540);
    // GA25 would otherwise still be set for the next clear, as RunOnFrame does not restore it.
    InitScriptGraphics();
    RunOnFrame("GC;");
    EXPECT_EQ(CountPixels(0), 960 * 540);
    InitScriptGraphics();
}

TEST(HostGraphics, Pixel) {
    OpenFrame();
    RunOnFrame("x=5 y=6 r=255 g=255 b=255 GP;");
    EXPECT_EQ(Pixel(5, 6), 0x7FFF);
    EXPECT_EQ(CountPixels(0x7FFF), 1);
    OpenFrame();
    RunOnFrame("GM2; x=5 y=6 r=255 GP;");
    EXPECT_EQ(Pixel(10, 12), 0x7C00);
    EXPECT_EQ(CountPixels(0x7C00), 1);
    OpenFrame();
    // The range check applies to the magnified position: 600 becomes 1200, -1 becomes -2 and 270
    // becomes 540, the first row past the frame. Only (479, 269), drawn at (958, 538), is inside.
    RunOnFrame("GM2; x=600 y=6 r=255 GP; x=-1 GP; x=5 y=270 GP; x=479 y=269 GP;");
    EXPECT_EQ(CountPixels(0x7C00), 1);
    EXPECT_EQ(Pixel(958, 538), 0x7C00);
    // Blended: the pixel is blended toward the colour with the alpha as the pixel's weight.
    OpenFrame();
    // Here 25 percent is the weight the old pixel keeps, 64 of 256, the reverse of GC. Over black,
    // red becomes (255 * 192) >> 8 = 191, then 23.
    RunOnFrame("GA25; x=1 y=1 r=255 GP;");
    EXPECT_EQ(Pixel(1, 1), Blend(0, 255, 0, 0, 64));
    InitScriptGraphics();
}

// Six cells; cell 5 is 2 x 2 pixels of pure red, the others one black pixel.
void AttachKesSheet() {
    V12Palette palette{};
    palette[3] = 255;  // entry 1: red
    std::vector<IndexedCell> cells(6);
    for (auto& c : cells) c = {1, 1, 0, {0}};
    cells[5] = {2, 2, 0, {1, 1, 1, 1}};
    std::vector<uint8_t> file;
    ASSERT_TRUE(WriteV12({palette}, cells, &file));
    // The file is copied into a MemAlloc block for the sheet to attach, and this function does not
    // free it afterwards.
    uint8_t* image = static_cast<uint8_t*>(MemAlloc(file.size()));
    std::memcpy(image, file.data(), file.size());
    ASSERT_EQ(gKesSheet.AttachAndConvert(image, uint32_t(file.size())), 0);
    ASSERT_EQ(gKesSheet.CellCount(), 6);
}

TEST(HostGraphics, SheetCellsAtTheMagnifiedPosition) {
    AttachKesSheet();
    struct Row {
        const char* program;
        int x, y;  // top-left pixel of the red 2 x 2 cell
    };
    // G takes its position from its operands or, without them, from the variables x and y, and
    // both are magnified. The cell itself is not: each row expects exactly four red pixels.
    const Row table[] = {
        {"G5,100,100;", 100, 100},
        {"GM2; G5,100,100;", 200, 200},  // 'GM2' then 'G5,100,100' draws at (200, 200)
        {"x=7 y=9 G5;", 7, 9},
        {"GM3; x=7 y=9 G5;", 21, 27},
        {"n=5 a=1 b=2 Gn,a,b;", 1, 2},
        {"G5,958,538;", 958, 538},
    };
    for (const Row& r : table) {
        OpenFrame();
        const auto run = RunOnFrame(r.program);
        EXPECT_TRUE(run.boxes.empty()) << r.program;
        EXPECT_EQ(CountPixels(0x7C00), 4) << r.program;
        EXPECT_EQ(Pixel(r.x, r.y), 0x7C00) << r.program;
        EXPECT_EQ(Pixel(r.x + 1, r.y + 1), 0x7C00) << r.program;
    }
    OpenFrame();
    // The first cell covers columns 959..960 and rows -1..0, the second columns -1..0 and rows
    // 539..540, so one pixel of each remains.
    RunOnFrame("G5,959,-1; G5,-1,539;");  // cut to the frame
    EXPECT_EQ(CountPixels(0x7C00), 2);
    EXPECT_EQ(Pixel(959, 0), 0x7C00);
    EXPECT_EQ(Pixel(0, 539), 0x7C00);
    OpenFrame();
    RunOnFrame("GA50; G5,0,0;");  // blended with the alpha as the sprite's share
    EXPECT_EQ(Pixel(0, 0), Blend(0, 248, 0, 0, 128));
    OpenFrame();
    RunOnFrame("GA-5; G5,0,0;");  // alpha 0: nothing of the sprite
    EXPECT_EQ(CountPixels(0), 960 * 540);
    OpenFrame();
    RunOnFrame("G6,0,0; G998,0,0;");  // beyond the sheet's cells: nothing, no error
    EXPECT_EQ(CountPixels(0), 960 * 540);
    // The sheet outlives OpenFrame, so it must be released here. The next test expects even G0 and
    // G5 to draw nothing.
    gKesSheet.Release();
    InitScriptGraphics();
}

TEST(HostGraphics, CellBeyondTheSheetDrawsNothing) {
    OpenFrame();
    const auto r = RunOnFrame("G998,0,0; G5; GM3; G0,1,1;");
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(CountPixels(0), 960 * 540);
    InitScriptGraphics();
}

TEST(HostGraphics, EndOfFramePresentsAndWaits) {
    OpenFrame();
    const int before = headless::PresentCount();
    // The loop tests a after the decrement, so GF runs with a at 3, 2 and 1. The count is compared
    // as a difference, which makes its starting value irrelevant.
    const auto r = RunOnFrame("a=3 [GF; a-1 a]");
    EXPECT_EQ(headless::PresentCount() - before, 3);
    EXPECT_EQ(r.stop, 0);
    // The frame wait sleeps before the frame, unless Shift is held.
    OpenFrame();
    uint64_t t0 = headless::NowMs();
    RunOnFrame("GW500; GF;");
    EXPECT_GE(headless::NowMs() - t0, 500u);
    OpenFrame();
    // This must follow OpenFrame, whose ResetInput would clear the held key.
    gHeldKeys = kKeyShift;
    t0 = headless::NowMs();
    RunOnFrame("GW500; GF;");
    EXPECT_LT(headless::NowMs() - t0, 500u);
    InitScriptGraphics();
}

TEST(HostGraphics, EndOfFrameGivesMinusOneWhenTheProgramMustQuit) {
    OpenFrame();
    headless::CloseWindow();
    // GF reports the quit only through its value and does not stop the program, as b=1 still runs.
    // A script loop has to test the result itself.
    const auto r = RunOnFrame("a=GF; b=1");
    EXPECT_EQ(r.Cell("a0"), -1);
    EXPECT_EQ(r.Cell("b0"), 1);
}

TEST(HostGraphics, EndOfFrameWithF8SavesTheScreenshot) {
    OpenFrame();
    const std::string path = std::string(DataPath("scr_shot.bmp", 1));
    // A file left by an earlier run would let the test pass without any screenshot, so it is
    // removed first.
    std::remove(path.c_str());
    // The guard also removes the file when the ASSERT below leaves the test early.
    const testing_support::ScopeExit cleanup([&] { std::remove(path.c_str()); });
    headless::KeyDown(kVkF1 + 7);
    RunOnFrame("GF;");
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
    EXPECT_EQ(gMainWindow.fkeys, 0);  // the input was cleared
}

TEST(HostKeys, ValuesFromTheInputWords) {
    struct Row {
        const char* command;
        uint16_t dirs, keys;
        int32_t value;
    };
    const Row table[] = {
        {"KUP", kDir8, 0, 1},      {"KUP", kDir2, 0, 0},  {"KDW", kDir2, 0, 1},   {"KLF", kDir4, 0, 1},
        {"KRT", kDir6, 0, 1},      {"KRT", kDir4, 0, 0},  {"KSh", 0, kKeyShift, 1}, {"KSp", 0, kKeySpace, 1},
        {"KEn", 0, kKeyEnter, 1},  {"KEs", 0, kKeyEsc, 1}, {"KTa", 0, kKeyTab, 1}, {"KCt", 0, kKeyCtrl, 1},
        {"KML", 0, kKeyLeft, 1},   {"KMR", 0, kKeyRight, 1}, {"KMR", 0, kKeyLeft, 0},
        {"KUp", kDir8, 0, 0},      // case-sensitive
        {"KUPPER", kDir8, 0, 1},   // only two bytes are compared
        {"KXY", 0xFFFF, 0xFFFF, 0}, {"K", 0xFFFF, 0xFFFF, 0}, {"KU", 0xFFFF, 0xFFFF, 0},
    };
    for (const Row& r : table) {
        const std::string program = std::string("v=") + r.command + ";";
        // The callback sets the words directly before the program's statements run, so no frame
        // has to end first. The rows with all bits set show that an unknown or too short name
        // gives 0 whatever is held.
        const auto run = RunProgram(program, [&r](CScriptEngine&) {
            gHeldDirs = r.dirs;
            gHeldKeys = r.keys;
        });
        EXPECT_EQ(run.Cell("v0"), r.value) << r.command << " dirs " << r.dirs << " keys " << r.keys;
        EXPECT_TRUE(run.boxes.empty());
    }
    const auto mouse = RunProgram("x=KMX; y=KMY;", [](CScriptEngine&) {
        gMouseX = 321;
        gMouseY = 123;
    });
    EXPECT_EQ(mouse.Cell("x0"), 321);
    EXPECT_EQ(mouse.Cell("y0"), 123);
}

TEST(HostKeys, KeysHeldOnTheMachineReachTheProgramAfterAFrame) {
    OpenFrame();
    // Key and mouse events posted here reach the input words only when GF ends a frame, so they
    // can be sent before the program starts.
    headless::KeyDown(kVkUp);
    headless::KeyDown(kVkSpace);
    headless::MouseMove(200, 100);
    const auto r = RunOnFrame("a=KUP; GF; b=KUP; c=KSp; d=KDW; x=KMX; y=KMY;");
    EXPECT_EQ(r.Cell("a0"), 0);  // read before the frame updated the input words
    EXPECT_EQ(r.Cell("b0"), 1);
    EXPECT_EQ(r.Cell("c0"), 1);
    EXPECT_EQ(r.Cell("d0"), 0);
    EXPECT_EQ(r.Cell("x0"), 200);
    EXPECT_EQ(r.Cell("y0"), 100);
}

TEST(HostSound, ArgumentRules) {
    // An operand directly after S is a slot number, so "Sa" reads the variable a, while "SXa"
    // shows the letter a. The rest after an unknown byte must not be empty, and its "%d" is shown
    // unchanged rather than used as a format.
    const Case table[] = {
        {"SX5;", {}, {"5"}, 0},  // another first byte shows the rest as written
        {"SXa;", {}, {"a"}, 0},
        {"S*12 + %d;", {}, {"12 + %d"}, 0},
        {"S5; Sa; SL3; SM2; SM-1; SS4;", {}, {}, 0},
        {"S;", {}, {"Error(pos=0): S;"}, 1},
        {"SX;", {}, {"Error(pos=0): SX;"}, 1},
        {"SL;", {}, {"Error(pos=0): SL;"}, 1},
        {"SXyz q;", {}, {"yz q"}, 0},
        {"a=1 SS\"x\";", {}, {"Error(pos=5): \"x\";"}, 1},
        // Numbers outside the slots never reach the sound code.
        {"S-1; S128; S2147483647; SL-5; SS-1; SS128; SS2147483647; SM-2147483648; SM2147483647;", {}, {}, 0},
    };
    for (const Case& c : table) ExpectCase(c);
}

// An open headless sound device with short voices in the given slots.
void OpenSound(std::initializer_list<int> slots) {
    headless::ResetAudio();
    // Slots and flags left by an earlier test are dropped before the device is opened, so only the
    // slots named in the argument have voices.
    ReleaseAllSound();
    gSoundFlags = 0;
    ASSERT_EQ(InitSound(nullptr), 0);
    InitBgm();
    for (int slot : slots) {
        const uint8_t fmt[16] = {1, 0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0};
        uint8_t* format = static_cast<uint8_t*>(MemAlloc(sizeof fmt));
        uint8_t* pcm = static_cast<uint8_t*>(MemAlloc(64));
        std::memcpy(format, fmt, sizeof fmt);
        std::memset(pcm, 0x10, 64);
        gWaveSlots[slot].Assign(format, sizeof fmt, pcm, 64);
        // The buffer is made from the slot's own format and samples, so Assign has to come first.
        ASSERT_EQ(CreateSlotBuffer(slot), 0);
    }
    // Clearing the log last keeps calls made during the setup out of the lists the tests compare.
    headless::ClearAudioLog();
}

std::vector<std::string> AudioCalls() {
    std::vector<std::string> calls;
    for (const headless::AudioRecord& r : headless::AudioLog()) {
        switch (r.op) {
        case headless::AudioOp::Play: calls.push_back((r.loop ? "loop " : "play ") + std::to_string(r.slot)); break;
        case headless::AudioOp::Stop: calls.push_back("stop " + std::to_string(r.slot)); break;
        case headless::AudioOp::Rewind: calls.push_back("rewind " + std::to_string(r.slot)); break;
        // Operations no test expects are still listed, so an extra call makes the comparison fail
        // instead of going unnoticed.
        default: calls.push_back("other " + std::to_string(r.slot)); break;
        }
    }
    return calls;
}

TEST(HostSound, PlaysLoopsAndStopsSlots) {
    struct Row {
        const char* program;
        std::vector<std::string> calls;
    };
    // SS produces two calls in a fixed order, stop and then rewind. Slot numbers outside the range
    // must leave the log empty and show no box.
    const Row table[] = {
        {"S3;", {"play 3"}},
        {"a=4 Sa;", {"play 4"}},
        {"SL4;", {"loop 4"}},
        {"S3; SS3;", {"play 3", "stop 3", "rewind 3"}},
        {"b=127 S@(b;", {}},  // PlaySe keeps its own limit: slots above 82 do not play
        {"S-1; S128; S2147483647; SL-5; SS-1; SS128; SS2147483647; S-2147483648;", {}},
    };
    for (const Row& r : table) {
        headless::Reset();
        // Each row reopens the sound, which gives it an empty log and voices not yet played.
        OpenSound({3, 4, 127});
        const auto run = RunOnFrame(r.program);
        EXPECT_EQ(AudioCalls(), r.calls) << r.program;
        EXPECT_TRUE(run.boxes.empty()) << r.program;
    }
    headless::ResetAudio();
    ReleaseAllSound();
    gSoundFlags = 0;
}

TEST(HostSound, MusicByIndex) {
    headless::Reset();
    OpenSound({});
    // Starting from -1 ensures that the 5 expected below was set by SM5.
    gBgmIndex = -1;
    RunOnFrame("SM5;");
    EXPECT_EQ(gBgmIndex, 5);
    RunOnFrame("SM12;");
    EXPECT_EQ(gBgmIndex, 9);  // limited to the last track
    RunOnFrame("SM-1;");  // stops the music; the chosen index stays
    EXPECT_EQ(gBgmIndex, 9);
    EXPECT_EQ(gBgmLoaded, 0);
    headless::ResetAudio();
    ReleaseAllSound();
    gSoundFlags = 0;
}

}  // namespace
