// The main window's handle.
#include "engine/base/window_state.h"

int gMainWnd = 0;
