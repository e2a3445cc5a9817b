#pragma once
// Input for dialogs drawn in the game's window: SDL's key, text, IME composition and mouse
// events, in the game's 640 x 480 coordinates, on the window thread.
#include <string>

namespace platform {

enum class DialogInputType {
    KeyDown,      // virtualKey, shift, control
    KeyUp,        // virtualKey
    Text,         // text committed (UTF-8)
    Composition,  // the IME's composition string (UTF-8; empty when it ends), cursor
    MouseDown,    // x, y, button 1 left / 3 right, clicks
    MouseUp,
    MouseMove,
    Wheel,        // wheel: + up, - down
    CloseButton,  // the window's close box
    Quit,         // the system asks the program to end
    Exposed,      // the window needs its picture again
    Activated,    // the window took the keyboard focus
    Deactivated,  // the window lost it
};

struct DialogInput {
    DialogInputType type = DialogInputType::Exposed;
    int virtualKey = 0;
    bool shift = false;
    bool control = false;
    std::string text;
    int cursor = 0;
    int x = 0, y = 0;
    int button = 0;
    int clicks = 1;
    int wheel = 0;
};

// Waits up to `timeoutMs` for the next dialog input; false on timeout. Events that are no
// input (the window system's own, passed on for the display watch) are taken on the way
// without ending the wait: a dialog redraws for what it shows, not for every event.
bool WaitDialogInput(DialogInput& out, int timeoutMs);
// Text input with IME composition on (the edit box's rectangle for the candidate window) / off.
void StartDialogTextInput(int x, int y, int w, int h);
void StopDialogTextInput();
// A quit that arrived during a dialog goes back in the queue for the main loop.
void RepostQuit();

// The inputs above as a person gives them, pushed into the window's event queue: for driving
// dialogs with no one at the keyboard (tests, demonstrations). Safe from any thread.
void PushKeyPress(int virtualKey, bool shift = false);  // down, then up
void PushText(const std::string& utf8);
void PushComposition(const std::string& utf8);  // cursor at its start
void PushMouseMove(int x, int y);
void PushClick(int x, int y, int clicks = 1);  // left button down, then up

}  // namespace platform
