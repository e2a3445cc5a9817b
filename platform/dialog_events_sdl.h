#pragma once
// SDL's events as dialog inputs, for the parts of platform/ that run a box's own event loop.
#include <SDL.h>

#include "platform/dialog_events.h"

namespace platform {

// The dialog input an SDL event gives, after the input devices have seen it (joysticks and key
// snapshots stay current); false for an event no dialog reads.
bool DialogInputFromEvent(const SDL_Event& event, DialogInput& out);

}  // namespace platform
