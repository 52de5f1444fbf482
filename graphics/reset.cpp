// Start values of graphics/.
#include "graphics/reset.h"

#include <cstring>

#include "engine/base/global_order.h"
#include "graphics/bitmap_font.h"
#include "graphics/color.h"
#include "graphics/cursor.h"
#include "graphics/graphics_core.h"
#include "graphics/picture.h"
#include "graphics/sheet.h"
#include "graphics/sprite_font.h"
#include "graphics/surface.h"

// Sheets, pictures and fonts are rebuilt first, then the views, clips, colour tables and pointer
// state return to their start values. Nothing is loaded here, so images and tables have to be
// supplied again before drawing.
void ResetGraphicsState() {
    RebuildObject(gCursorSheet);
    RebuildObject(gMesBoxSheet);
    RebuildObject(gMainSheet);
    RebuildObject(gDungeonSheet);
    RebuildObject(gTrapSheet);
    RebuildObject(gChrSheet);
    RebuildObject(gKesSheet);
    RebuildObject(gEffectSheet);
    RebuildObject(gTitleImages);
    RebuildObject(gKanaFont);
    RebuildObject(gAlphaFonts);
    RebuildObject(gNumberFont);
    RebuildObject(gMainVha);
    RebuildObject(gFonts);
    RebuildObject(gBgImage);
    RebuildObject(gScreenCopy);

    gScreenView = SurfaceView();
    gFieldClip = ClipRect();
    // A pointer to the screen view's clip, not a copy of it.
    gTextClip = &ViewClip(gScreenView);
    // While the fade tables are zero, recolouring through them turns every pixel to 0.
    memset(gFadeTables, 0, sizeof gFadeTables);
    memset(&gTintRed, 0, sizeof gTintRed);
    memset(&gTintBlue, 0, sizeof gTintBlue);
    memset(gTextPalettes, 0, sizeof gTextPalettes);
    memset(gAlphaFontWidths, 0, sizeof gAlphaFontWidths);
    gSpriteDigitStyle = 0;
    gSpriteDigitDy = 0;
    gScreenFlags = 0;
    gCursorMode = 0;
    // Until a hook is set again, DrawMouseCursor uses its out-of-battle state.
    gBattlePointerHook = nullptr;
}
