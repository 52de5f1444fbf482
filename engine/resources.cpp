// Resource loads. Until the archive reader and the sheets land, the start-up
// load succeeds without loading anything so that the window opens.
#include "engine/resources.h"

int CheckDataVersion() { return 0; }
int LoadBaseResources() { return 0; }
void ReleaseScreenImages() {}
int LoadTitleImages() { return 0; }
int LoadShopImages() { return 0; }
int LoadDungeonTileSheet(int) { return 0; }
int LoadBackgroundPicture() { return 0; }
