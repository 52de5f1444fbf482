// The prologue, the refusal ending and the transformation scene.
#include "shell/story_scenes.h"

#include "engine/base/options.h"
#include "engine/input.h"
#include "engine/transitions.h"
#include "graphics/cursor.h"
#include "graphics/picture.h"
#include "graphics/rect.h"
#include "graphics/sheet.h"
#include "engine/resources.h"
#include "shell/messages.h"
#include "dungeon/mode_controller.h"
#include "sound/sound.h"
#include "ui/choice_menu.h"
#include "ui/text_colors.h"
#include "ui/waits.h"

// The two text tables are written in data/texts/story.txt (tools/mktexts).

namespace {

// Gives the first row of the language's half of a text table. Page 2 is row 6 in Japanese and row
// 2 otherwise.
int32_t LanguageRow() {
    return ((gOptions.flags & kOptionLanguageMask) >> kOptionLanguageShift) == 1 ? 4 : 0;
}

const ClipRect& Whole(const SurfaceView& v) { return ViewClip(v); }

// The background with the queen, and with her speech panel when panel is set.
void DrawStoryBase(const CVH& background, const SurfaceView& work, bool withLord, bool panel) {
    // Copying the background first wipes the previous page's text from work; the cells then go on
    // top in drawing order.
    background.CopyTo(work);
    gMainSheet.DrawCell(work, Whole(work), 244, 239, 31);
    if (withLord) gMainSheet.DrawCell(work, Whole(work), 285, 187, 30);
    if (panel) gMainSheet.DrawCellAlpha(work, Whole(work), 139, 308, 29, 0.5f);
}

}  // namespace

// Shows one page and waits for a click. The row already includes the language offset, and -1 from
// the transition or the wait is passed up so that the whole scene ends.
int32_t ShowStoryPage(const CVH& background, const SurfaceView& work, int32_t row, const char* const* table) {
    DrawStoryBase(background, work, true, true);
    const char* text = table[row];
    // An empty English row shows the Japanese row of the same page.
    if (!text[0] && row < 4) text = table[row + 4];
    DrawTextShadowed(work, 189, 346, text, 0, 0, 16);
    PlaySe(43, 0);
    if (Dissolve3x3(gScreenView, work, 50) == -1) return -1;
    if (WaitForClick(0) == -1) return -1;
    PlaySe(2, 0);
    return 0;
}

int32_t PlayRefusalEnding() {
    if (StopBgm() == -1) return -1;
    // work is a view of this copy, so the dimming and the picture below stay unseen until a
    // transition brings them to the screen.
    gScreenCopy.CopyFrom(gScreenView);
    SurfaceView work;
    gScreenCopy.GetView(work);
    BlendRect(work, 0, 0, 960, 540, 248, 40, 16, 0.4f);
    PlayNamedSe(0);
    if (Dissolve3x3(gScreenView, work, 50) == -1) return -1;
    // Centres the cell vertically: a height of 100 gives y = 220.
    gMainSheet.DrawCellSoft(work, Whole(work), 0, (540 - gMainSheet.CellHeight(3)) / 2, 3);
    PlaySe(11, 0);
    if (BlindsTransition(gScreenView, work, 0, 0, 0.25f, 50) == -1) return -1;
    if (WaitForClick(0) == -1) return -1;
    PlayNamedSe(0);
    return ReturnToTitle(0);
}

// Brings in the figure, then its speech panel, then the pages. The transformation has two pages;
// the prologue has three, a choice, and a fourth page if the player accepts. Every drawing goes to
// gScreenCopy and reaches the screen through a dissolve.
int32_t PlayStoryScene(int32_t kind) {
    ResetInput();
    gScreenFlags |= 1u;
    if (PlayBgm(1) == -1) return -1;
    SurfaceView work;
    gScreenCopy.GetView(work);
    CVH background;
    if (LoadStoryBackground(&background) == -1) return -1;
    DrawStoryBase(background, work, false, false);
    if (Dissolve3x3(gScreenView, work, 50) == -1) return -1;
    gMainSheet.DrawCellAlpha(work, Whole(work), 139, 308, 29, 0.5f);
    if (Dissolve3x3(gScreenView, work, 50) == -1) return -1;

    const int32_t base = LanguageRow();
    if (kind == kStoryTransformation) {
        for (int32_t page = 0; page < 2; ++page)
            if (ShowStoryPage(background, work, page + base, kTransformationTexts) == -1) return -1;
    } else {
        for (int32_t page = 0; page < 3; ++page)
            if (ShowStoryPage(background, work, page + base, kPrologueTexts) == -1) return -1;
        PlaySe(6, 0);
        const int32_t choice = ShowChoiceMenu(140, -80, gMsgPrologueChoice, 2, 0, 0, kMenuNoCancel, 0, 0);
        if (choice == -1) return -1;
        // The second choice is the refusal. The ending's 0 becomes 1, so the caller can tell it
        // from a finished scene.
        if (choice == 2) {
            PlaySe(11, 0);
            if (FadeToBlack(gScreenView, 50) == -1) return -1;
            PlayNamedSe(43);
            PlayNamedSe(51);
            return PlayRefusalEnding() == -1 ? -1 : 1;
        }
        // Clears the third page's text and leaves an empty panel before the last page appears.
        DrawStoryBase(background, work, true, true);
        if (Dissolve3x3(gScreenView, work, 50) == -1) return -1;
        if (ShowStoryPage(background, work, 3 + base, kPrologueTexts) == -1) return -1;
    }
    PlaySe(10, 0);
    PlaySe(44, 0);
    if (WhiteOut() == -1) return -1;
    StopLastSeFile();
    StopSpareSlots();
    background.Free();
    return 0;
}
