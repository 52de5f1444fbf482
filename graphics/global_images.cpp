// The game's sprite sheets and pictures. They start empty; the program's
// shutdown releases them in the reverse order of the global-object table
// (DestroyGlobalObjects).
#include "graphics/picture.h"
#include "graphics/sheet.h"

CV12HF gCursorSheet;
CV12HF gMesBoxSheet;
CV12HF gMainSheet;
CV12HF gDungeonSheet;
CV12HF gTrapSheet;
CV12HF gChrSheet;
CV12HF gKesSheet;
CV12HF gEffectSheet;

CVH gTitleImages[8];

CVHA gMainVha;

CVH gBgImage;
CVH gScreenCopy;

ClipRect gFieldClip;
