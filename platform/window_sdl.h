#pragma once
// The main window's SDL handle, for the parts of platform/ that draw into it.
#include <SDL.h>

namespace platform {

// Null while no main window exists.
SDL_Window* GetMainSdlWindow();

}  // namespace platform
