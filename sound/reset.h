// Back to the start values of everything in sound/.
#pragma once

// The device closed, every slot empty, the sound settings and the music
// manager as the program starts.
void ResetSoundState();
