// Construction order of the program's global objects. Each object is defined
// with MORVANE_GLOBAL(order) so that they are built in this order before the
// entry runs, whatever the link order, and torn down in reverse after it returns.
#pragma once

#define MORVANE_GLOBAL(order) __attribute__((init_priority(order)))

enum : int {
    kGlobalScriptGraphics = 1010,  // settings of the script G command
    kGlobalGameEngine = 1020,      // the game's script engine and its program slots
    kGlobalRandom = 1030,          // the generator, seeded from the clock
    kGlobalSheets = 1040,          // cursor, message box, main, dungeon, trap, chr, kes, effect sheets
    kGlobalTitleImages = 1050,
    kGlobalSpriteFonts = 1060,     // kana, alphabet and number fonts
    kGlobalMainVha = 1070,
    kGlobalBitmapFonts = 1080,
    kGlobalMainWindow = 1090,
    kGlobalNetConnection = 1100,
    kGlobalServerDayTime = 1110,
    kGlobalArchive = 1120,
    kGlobalWaveSlots = 1130,
    kGlobalSoundSettings = 1140,
    kGlobalInstanceGuard = 1150,
    kGlobalSharedWork = 1160,      // UI and field-renderer work objects
    kGlobalWorkPictures = 1170,    // gBgImage, gScreenCopy
    kGlobalMenuGrid = 1180,
    kGlobalWipeBuffer = 1190,
};
