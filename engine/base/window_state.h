// The main window's handle, which the system boxes take as their owner.
#pragma once

extern int gMainWnd;  // 1 while the main window exists
