#include "platform/window.h"

#include <SDL.h>

#include "platform/display_loss.h"
#include "platform/display_loss_sdl.h"
#include "platform/input_devices.h"
#include "platform/input_events.h"
#include "platform/video_driver.h"
#include "platform/window_sdl.h"

namespace platform {
namespace {

SDL_Window* g_window = nullptr;  // window thread only

}  // namespace

SDL_Window* GetMainSdlWindow() {
    return g_window;
}

bool InitWindowSystem(std::string* error) {
    // The window's close button must reach the program as such (it may ask before closing).
    // The signals that ask the program to end are its own (close_signals.h), taken before the
    // window system starts, which then leaves them alone.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    if (!StartVideo(error)) return false;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // A machine without joystick support still plays from the keyboard.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) OpenJoystickDevices();
    return true;
}

void QuitWindowSystem() {
    CloseJoystickDevices();
    ReleaseAllKeys();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    // A lost display is left as it is: SDL's quit destroys the windows, and hiding one waits
    // for the server to confirm, which a lost server never does. The process ends meanwhile.
    if (!DisplayLost()) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool CreateMainWindow(int clientWidth, int clientHeight, std::string* error) {
    if (g_window) return true;
    g_window = SDL_CreateWindow("", 100, 100, clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (!g_window) {
        if (error) *error = SDL_GetError();
        return false;
    }
    WatchWindow(g_window);
    return true;
}

void DestroyMainWindow() {
    UnwatchWindow(g_window);
    if (g_window && !DisplayLost()) SDL_DestroyWindow(g_window);  // as QuitWindowSystem
    g_window = nullptr;
}

void HideMainWindow() {
    if (g_window && !DisplayLost()) SDL_HideWindow(g_window);
}

void CenterMainWindow() {
    if (g_window) SDL_SetWindowPosition(g_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SetMainWindowTitle(const std::string& titleUtf8) {
    if (g_window) SDL_SetWindowTitle(g_window, titleUtf8.c_str());
}

void ShowMainWindow(bool maximized) {
    if (!g_window || DisplayLost()) return;
    SDL_ShowWindow(g_window);
    if (maximized) SDL_MaximizeWindow(g_window);
}

void SetMainWindowResizable(bool resizable) {
    if (g_window) SDL_SetWindowResizable(g_window, resizable ? SDL_TRUE : SDL_FALSE);
}

void MoveMainWindow(int x, int y) {
    if (g_window) SDL_SetWindowPosition(g_window, x, y);
}

void ResizeMainWindow(int clientWidth, int clientHeight) {
    if (g_window) SDL_SetWindowSize(g_window, clientWidth, clientHeight);
}

WindowGeometry GetMainWindowGeometry() {
    WindowGeometry geometry;
    if (!g_window) return geometry;
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(g_window, &top, &left, nullptr, nullptr);
    SDL_GetWindowPosition(g_window, &geometry.x, &geometry.y);
    geometry.x -= left;  // the frame's corner, not the client area's
    geometry.y -= top;
    SDL_GetWindowSize(g_window, &geometry.width, &geometry.height);
    const Uint32 flags = SDL_GetWindowFlags(g_window);
    geometry.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    geometry.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
    return geometry;
}

ScreenArea UsableScreenArea() {
    ScreenArea area;
    const int display = g_window ? SDL_GetWindowDisplayIndex(g_window) : 0;
    SDL_Rect rect;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &rect) == 0 && rect.w > 0 &&
        rect.h > 0) {
        area = ScreenArea{rect.x, rect.y, rect.w, rect.h};
    }
    return area;
}

int DesktopDepth() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    const int bits = SDL_BITSPERPIXEL(mode.format);
    return bits == 24 || bits == 0 ? 32 : bits;
}

bool WaitWindowEvent(WindowEvent& out, int timeoutMs) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) return false;
    NoteDisplayEvent(event);
    HandleInputEvent(event);
    switch (event.type) {
        case SDL_QUIT:
            out = {WindowEventType::Terminate, 0};
            return true;
        case SDL_KEYDOWN:
            if (event.key.repeat) return false;
            out = {WindowEventType::KeyDown, VirtualKeyFromScancode(event.key.keysym.scancode)};
            return true;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out = {WindowEventType::CloseButton, 0};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out = {WindowEventType::Activated, 0};
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out = {WindowEventType::Deactivated, 0};
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    out = {WindowEventType::Exposed, 0};
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    out = {WindowEventType::Moved, 0};
                    return true;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    out = {WindowEventType::Resized, 0};
                    return true;
                default:
                    return false;
            }
        case SDL_USEREVENT:
            out = {WindowEventType::Wake, 0};
            return true;
        default:
            return false;
    }
}

}  // namespace platform
