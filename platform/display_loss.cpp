#include "platform/display_loss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/display_loss_sdl.h"

namespace platform {
namespace {

std::atomic<DisplayTroubleHandler> g_handler{nullptr};
std::atomic<bool> g_lost{false};

// The program's windows. Never destroyed: an X error may still come in while statics go.
struct Watched {
    std::mutex mutex;
    std::vector<SDL_Window*> windows;  // guarded by mutex
};
Watched& W() {
    static Watched* watched = new Watched();
    return *watched;
}

// A loss is told once: every request after it fails the same way.
void Tell(DisplayTrouble trouble, const char* what) {
    if (trouble == DisplayTrouble::Lost && g_lost.exchange(true)) return;
    if (const DisplayTroubleHandler handler = g_handler.load()) handler(trouble, what);
}

#if defined(SDL_VIDEO_DRIVER_X11)

// SDL's window of that X window id, if it is one the program watches. SDL answers from what it
// keeps: no X request, so this may run inside Xlib's error callback.
bool IsWatchedXWindow(unsigned long id) {
    std::lock_guard lock(W().mutex);
    return std::any_of(W().windows.begin(), W().windows.end(), [id](SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
               info.info.x11.window == id;
    });
}

// Xlib's setters, looked up in the Xlib SDL uses rather than linked: a machine or an SDL
// without X11 runs on, and an Xlib older than the exit handler (1.7) keeps its own.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
struct Xlib {
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;
    IOErrorHandler (*setIOErrorHandler)(IOErrorHandler) = nullptr;
    void (*setIOErrorExitHandler)(Display*, IOErrorExitHandler, void*) = nullptr;
};

template <class Function>
void Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

const Xlib& X() {
    static const Xlib xlib = [] {
        Xlib found;
        Find(found.setErrorHandler, "XSetErrorHandler");
        Find(found.setIOErrorHandler, "XSetIOErrorHandler");
        Find(found.setIOErrorExitHandler, "XSetIOErrorExitHandler");
        return found;
    }();
    return xlib;
}

// The protocol's error codes of a resource that is not there.
constexpr unsigned char kBadWindow = 3;
constexpr unsigned char kBadDrawable = 9;

int OnXError(Display*, XErrorEvent* error) {
    char what[160];
    const bool gone = error->error_code == kBadWindow || error->error_code == kBadDrawable;
    if (gone && IsWatchedXWindow(error->resourceid)) {
        std::snprintf(what, sizeof what,
                      "a window of the program (0x%lx) was destroyed by another client",
                      error->resourceid);
        Tell(DisplayTrouble::Lost, what);
    } else {
        std::snprintf(what, sizeof what, "X error %d of request %d.%d on 0x%lx", error->error_code,
                      error->request_code, error->minor_code, error->resourceid);
        Tell(DisplayTrouble::XError, what);
    }
    return 0;  // never fatal: Xlib goes on, and so does the program until its close
}

int OnXIOError(Display*) {
    Tell(DisplayTrouble::Lost, "the connection to the X server was lost");
    return 0;
}

// Returning keeps the process: Xlib marks the connection dead, every later call on it fails at
// once, and the program closes on its own path.
void OnXIOErrorExit(Display*, void*) {}

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

#endif

}  // namespace

DisplayTroubleHandler SetDisplayTroubleHandler(DisplayTroubleHandler handler) {
    return g_handler.exchange(handler);
}

bool DisplayLost() {
    return g_lost.load();
}

void WatchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!OnX11()) return;
    const Xlib& xlib = X();
    if (xlib.setErrorHandler) xlib.setErrorHandler(&OnXError);
    if (xlib.setIOErrorHandler) xlib.setIOErrorHandler(&OnXIOError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void WatchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    {
        std::lock_guard lock(W().mutex);
        std::vector<SDL_Window*>& windows = W().windows;
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    }
    if (X().setIOErrorExitHandler)
        X().setIOErrorExitHandler(info.info.x11.display, &OnXIOErrorExit, nullptr);
#else
    (void)window;
#endif
}

void UnwatchWindow(SDL_Window* window) {
    std::lock_guard lock(W().mutex);
    std::erase(W().windows, window);
}

void NoteDisplayEvent(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && IsWatchedXWindow(x.xdestroywindow.window))
        Tell(DisplayTrouble::Lost, "a window of the program was destroyed by another client");
#else
    (void)event;
#endif
}

}  // namespace platform
