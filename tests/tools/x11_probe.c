/* What end-to-end tests need from X beyond xdotool: closing a window the way a window manager
 * does (WM_DELETE_WINDOW), telling whether the pointer's cursor is visible, and a plain window of
 * another program for the program to draw into, as a screen-saver daemon or dialog gives it. */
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

/* A grey top-level window at the given place, mapped; its number goes to standard output. It lives
 * until this process is ended, which destroys it. */
static int hostWindow(Display* display, int x, int y, unsigned width, unsigned height) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.background_pixel = 0x808080;
    attributes.override_redirect = True; /* placed exactly where asked, window manager or not */
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            break;
        }
    }
    printf("0x%lx\n", (unsigned long)window);
    fflush(stdout);
    XEvent event;
    while (XNextEvent(display, &event) == 0) {
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "close") == 0 && argc < 3) ||
        (strcmp(argv[1], "host") == 0 && argc < 6)) {
        fprintf(stderr, "usage: x11_probe close WINDOW | cursor | host X Y WIDTH HEIGHT\n");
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
    } else if (strcmp(argv[1], "host") == 0) {
        status = hostWindow(display, atoi(argv[2]), atoi(argv[3]), (unsigned)atoi(argv[4]),
                            (unsigned)atoi(argv[5]));
    }
    XCloseDisplay(display);
    return status;
}
