// What the battle uses of the screens, results, items, texts and
// achievements around it. Until those land, dungeon/stubs.cpp answers for
// them; each placeholder there names the work it waits for.
#pragma once

#include <cstdint>

struct SurfaceView;
struct Actor;

// Values of the save block the battle reads.
extern uint16_t gDungeonIndex;   // selected story dungeon, 0-based
extern uint8_t gDifficulty;      // 0 Easy, 1 Normal, 2 Hard
extern uint32_t gProgressFlags;
extern uint8_t gGameMode;        // 1 selection, 2 build phase, 3 battle

// Screens of the mode controller, the result screens and the help.
int32_t HandleSaveLoadKeys();
int32_t RunGameMenu();
int32_t AdvanceMode();
int32_t ModeBgmTrack(int32_t mode);
void ScrollFieldView(int32_t mode);
int32_t RunHelpMenu(int32_t page);
int32_t ShowVictoryResult();
int32_t UnlockAchievement(int32_t n);
void DrawHud(const SurfaceView& surface);
void DrawField(const SurfaceView& surface);
void DrawTitleBar(const SurfaceView& surface, int32_t mode);
int32_t ActorSpriteIndex(int32_t kind, int32_t direction, int32_t index);
void DrawCharacterIcon(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind, int32_t direction,
                       int32_t frame);
void DrawClassTooltip(const SurfaceView& surface, int32_t x, int32_t y, int32_t kind);
// An arrow whose x is negative is not drawn.
int32_t ShowTutorialBalloon(int32_t xOffset, int32_t yOffset, const char* text, int32_t arrowX1, int32_t arrowY1,
                            int32_t mirrored, int32_t arrowX2, int32_t arrowY2, int32_t redraw);
// The battle help pages.
int32_t ShowBattleHelpPages();
// The story's state the battle reads.
int32_t StoryDungeonCleared(int32_t dungeon);  // cleared bits of its progress record
