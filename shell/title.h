// The scene chain from the program's first frame to play: the boot scene
// (save file, player id, ranking name, logo with the special days, splash,
// title), the title scene and its menu, the editor-slot choice, the quit
// sequence, the game start (the prologue once) and the in-game scene.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

// Each is a scene of the main loop: 0, or -1 to quit.
int32_t RunBootScene(int32_t arg);
int32_t RunTitleScene(int32_t frame);
int32_t StartGameScene(int32_t frame);
int32_t RunInGameScene(int32_t frame);

// Creates and clears the title work picture and lays the first title picture
// into it; 0, or -1 when it cannot be made.
int32_t LoadTitlePictures();
// Advances the title's dissolve one frame and draws the title into the view.
void DrawTitle(const SurfaceView& view);
void DrawTitleCaption(const SurfaceView& view);
// 0 nothing, 1 the title menu, 3 the quit prompt. 0, or -1 to quit.
int32_t HandleTitleInput(int32_t action);
// 0 start the game, 1 stay at the title, -1 quit.
int32_t RunTitleMenu();
// 0 with *slot 1..8 chosen, 1 cancelled, -1 quit.
int32_t SelectEditSlot(int32_t* slot);
// The closing fade and sounds; always -1.
int32_t PlayQuitSequence();

// The title's dissolve between its two pictures.
struct TitleDissolve {
    int32_t picture;    // 0 or 1
    int32_t phase;      // 0 to 8
    int32_t direction;  // +1 or -1
    int32_t hold;       // frames to wait before the next phase
};
extern TitleDissolve gTitleDissolve;
// The title's input handler (HandleTitleInput once the boot scene ran).
extern int32_t (*gTitleInputHandler)(int32_t action);
// The disabled items of the title menu for the progress flags.
uint32_t TitleMenuMask();
