// The dungeon image and DG files as the play screens use them: the player's
// dungeon saved and loaded, the story dungeons loaded. Until the player files
// land, dungeon/pending_player_files.cpp answers for them (nothing is read or
// written: a player's dungeon is never found and never saved).
#pragma once

#include <cstdint>

int SaveUserDungeon(int32_t editSlot, int quiet);
int LoadDungeonImage(const char* path, int fromArchive, int32_t number, int32_t difficulty);
int LoadStoryDungeon();
void ResetDungeonData();
void StoryDungeonPath(int32_t number, int32_t difficulty, char* out);
