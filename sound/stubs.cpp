// Placeholders for sound operations not built yet; each goes when its real one lands.
#include "sound/sound.h"

int StartSound(void*) { return 0; }
int InitBgm() { return 0; }
void StopSlot(int) {}
int PlayBgm(int) { return 0; }
int StopBgm() { return 0; }
int PlaySe(int, int) { return 0; }
void ReleaseAllSound() {}
