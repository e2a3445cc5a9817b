#include "x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xtest {
namespace {

// Errors about the player's windows are expected here (one may be gone already): never fatal.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

XClient::XClient(const std::string& display) {
    XSetErrorHandler(&IgnoreError);
    display_ = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (display_) XCloseDisplay(display_);
}

std::vector<unsigned long> XClient::WindowsOf(pid_t pid) const {
    std::vector<unsigned long> found;
    if (!display_) return found;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", True);
    if (pidAtom == None) return found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && format == 32 && items == 1 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found.push_back(children[i]);
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

std::string XClient::TitleOf(unsigned long window) const {
    std::string title;
    if (!display_) return title;
    XTextProperty text{};
    if (XGetWMName(display_, window, &text) && text.value) {
        title.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return title;
}

void XClient::Focus(unsigned long window) {
    if (!display_) return;
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XClient::FocusAWindowOfItsOwn() {
    if (!display_) return;
    if (!own_) {
        own_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 64, 64, 0, 0, 0);
        // Focus goes only to a window that is viewable: wait until the server mapped it.
        XSelectInput(display_, own_, StructureNotifyMask);
        XMapWindow(display_, own_);
        for (XEvent event; XNextEvent(display_, &event) == 0 && event.type != MapNotify;) {
        }
    }
    Focus(own_);
}

void XClient::PressCloseBox(unsigned long window) {
    if (!display_) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

void XClient::DestroyWindow(unsigned long window) {
    if (!display_) return;
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

void XClient::KillClientOf(unsigned long window) {
    if (!display_) return;
    XKillClient(display_, window);
    XSync(display_, False);
}

}  // namespace xtest
