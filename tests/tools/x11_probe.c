/* What end-to-end tests need from X beyond xdotool: closing a window the way a window manager
 * does (WM_DELETE_WINDOW) and telling whether the pointer's cursor is visible. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int closeWindow(Display* display, Window window) {
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

static int printCursor(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
        fprintf(stderr, "x11_probe: no XFIXES extension\n");
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == NULL) {
        fprintf(stderr, "x11_probe: no cursor image\n");
        return 2;
    }
    int visible = 0;
    for (int i = 0; i < image->width * image->height; ++i) {
        if ((image->pixels[i] >> 24) != 0) {
            visible = 1;
            break;
        }
    }
    XFree(image);
    puts(visible ? "visible" : "hidden");
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "close") == 0 && argc < 3)) {
        fprintf(stderr, "usage: x11_probe close WINDOW | cursor\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11_probe: cannot open display\n");
        return 2;
    }
    int status = 2;
    if (strcmp(argv[1], "close") == 0) {
        status = closeWindow(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "cursor") == 0) {
        status = printCursor(display);
    }
    XCloseDisplay(display);
    return status;
}
