// Back to the start values of everything in graphics/.
#pragma once

// Every sheet, picture and font empty, the frame buffer's view, the clips,
// the colour tables and the pointer state as the program starts.
void ResetGraphicsState();
