// The end of the program when the connection to the X server breaks.
//
// Xlib's own handler (and the toolkit's) calls exit(), which runs the game's
// global destructors; the main window's destructor then asks SDL to destroy a
// window on the dead connection, and SDL waits for an answer that never comes,
// spinning for ever. The program cannot go on without its display, so it ends
// at once instead, leaving the rest to the kernel (the instance lock included).
#include "platform/sdl/sdl_backend.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

int OnDisplayLost(Display*) {
    static const char kText[] = "the connection to the X display was lost\n";
    ssize_t n = write(STDERR_FILENO, kText, sizeof kText - 1);
    (void)n;
    _exit(1);
}

}  // namespace

namespace sdlb {

void GuardDisplayLoss() { XSetIOErrorHandler(OnDisplayLost); }

}  // namespace sdlb
