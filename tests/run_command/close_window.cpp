// SPDX-License-Identifier: GPL-3.0-or-later
//
// close_window NAME: asks the shown top-level window called NAME to close, as
// a window manager's close button does (WM_DELETE_WINDOW), so that the program
// ends the way a user ends it. Exits 0 once asked, 2 while no such window is
// shown (the caller polls), 1 when there is no X display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

bool named(Display* display, Window window, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, window, &title) == 0 || title == nullptr)
        return false;
    const bool same = std::strcmp(title, name) == 0;
    XFree(title);
    return same;
}

bool shown(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// With no window manager the program's top-level windows are the root's children.
std::optional<Window> shownWindowNamed(Display* display, const char* name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        if (shown(display, children[i]) && named(display, children[i], name))
            found = children[i];
    if (children != nullptr)
        XFree(children);
    return found;
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window NAME\n");
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "close_window: no X display\n");
        return 1;
    }
    const std::optional<Window> window = shownWindowNamed(display, argv[1]);
    if (window)
        askToClose(display, *window);
    XCloseDisplay(display);
    return window ? 0 : 2;
}
