// The game's sprite sheets and pictures. They are built before the program
// entry runs in the order of the global-object table (sheets, title pictures,
// the in-game backdrop, later the work pictures) and torn down in reverse.
#include "engine/base/global_order.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"

MORVANE_GLOBAL(kGlobalSheets) CV12HF gCursorSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gMesBoxSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gMainSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gDungeonSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gTrapSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gChrSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gKesSheet;
MORVANE_GLOBAL(kGlobalSheets) CV12HF gEffectSheet;

MORVANE_GLOBAL(kGlobalTitleImages) CVH gTitleImages[8];

MORVANE_GLOBAL(kGlobalMainVha) CVHA gMainVha;

MORVANE_GLOBAL(kGlobalWorkPictures) CVH gBgImage;
MORVANE_GLOBAL(kGlobalWorkPictures) CVH gScreenCopy;

ClipRect gFieldClip;
