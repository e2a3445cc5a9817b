#pragma once
// The window system taking the program's display away: its connection lost (the X server
// ended, the connection killed) or a window of the program destroyed by another client (a
// crashed window manager, a kill tool). Nothing of the window system's own ends the process
// any more (Xlib's default handlers call exit() from inside the call that met the error, with
// the game thread still running): the program is told once, and closes as the system's close
// signals close it. X errors about anything else are told too and are no reason to end.

namespace platform {

enum class DisplayTrouble {
    Lost,    // the display is gone: the program must close
    XError,  // an X error about something else: told, nothing more
};

// Called on the thread that met the trouble (the window thread): inside Xlib's error callback
// or the event wait. `what` says what happened, in English.
using DisplayTroubleHandler = void (*)(DisplayTrouble trouble, const char* what);
// Installs the handler (null: none, a loss is only noted); returns the previous one.
DisplayTroubleHandler SetDisplayTroubleHandler(DisplayTroubleHandler handler);

// True once the display was lost in this run.
bool DisplayLost();

}  // namespace platform
