#pragma once
// The main window and the window thread's event wait. The window thread (the process's main
// thread) owns both; SDL events become the few window events the program reacts to, and
// keyboard and joystick events go to the input snapshots on the way.
#include <string>

namespace platform {

// SDL's video, event and joystick parts; false with the reason when SDL cannot start.
bool InitWindowSystem(std::string* error);
void QuitWindowSystem();

// Creates the main window hidden, with a client area of the given size, at (100, 100).
bool CreateMainWindow(int clientWidth, int clientHeight, std::string* error);
void DestroyMainWindow();
// Takes the window off the screen; it is destroyed once nothing draws into it any more.
void HideMainWindow();

void CenterMainWindow();
void SetMainWindowTitle(const std::string& titleUtf8);
void ShowMainWindow(bool maximized);
void SetMainWindowResizable(bool resizable);
void MoveMainWindow(int x, int y);
void ResizeMainWindow(int clientWidth, int clientHeight);

struct WindowGeometry {
    int x = 0, y = 0;           // top-left corner of the window on the screen
    int width = 0, height = 0;  // client area
    bool maximized = false;
    bool minimized = false;
};
WindowGeometry GetMainWindowGeometry();

struct ScreenArea {
    int x = 0, y = 0, width = 640, height = 480;
};
// The part of the main window's display that windows may use.
ScreenArea UsableScreenArea();
// Bits per pixel of the desktop; 24 counts as 32.
int DesktopDepth();

enum class WindowEventType {
    CloseButton,  // the window's close button
    Terminate,    // the system asks the program to end (a signal): no questions
    Activated,
    Deactivated,
    KeyDown,  // virtualKey set
    Exposed,
    Moved,
    Resized,
    Wake,  // a request or a close from another thread
};
struct WindowEvent {
    WindowEventType type = WindowEventType::Wake;
    int virtualKey = 0;
};
// Waits up to `timeoutMs` for the next event the program reacts to; false on timeout.
// Input events are handled on the way.
bool WaitWindowEvent(WindowEvent& event, int timeoutMs);

}  // namespace platform
