/* Asks an X window to close the way a window manager's close button does: a
   WM_DELETE_WINDOW client message. Fails when the window does not take part
   in that protocol. Usage: x11_close WINDOW-ID */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    Window w = (Window)strtoul(argv[1], NULL, 0);
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "x11_close: cannot open the display\n");
        return 2;
    }
    Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom* list = NULL;
    int count = 0, takesPart = 0;
    if (XGetWMProtocols(d, w, &list, &count)) {
        for (int i = 0; i < count; ++i)
            if (list[i] == del) takesPart = 1;
        XFree(list);
    }
    if (!takesPart) {
        fprintf(stderr, "x11_close: window 0x%lx does not accept WM_DELETE_WINDOW\n", (unsigned long)w);
        XCloseDisplay(d);
        return 1;
    }
    XEvent ev = {0};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = protocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = (long)del;
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
