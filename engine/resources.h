// Start-up and per-screen resource loads from the main archive.
#pragma once

class CV12HF;
class CVH;

// The entry handed to the sheet's AttachAndConvert / the picture's AttachVh.
int LoadDataSheet(const char* path, CV12HF* sheet);
int LoadDataPicture(const char* path, CVH* picture);
// "DATAF\\main.vha" handed to AttachMainVha for gMainVha.
int LoadMainVha();

int CheckDataVersion();  // 0 right, 1 differs, -1 unreadable
int LoadBaseResources(); // 0 / -1
void ReleaseScreenImages();
int LoadTitleImages();
// The story background "DATAF\story_bg.vh" into the picture.
int LoadStoryBackground(CVH* picture);
int LoadShopImages();
int LoadDungeonTileSheet(int n);
int LoadBackgroundPicture();
