#pragma once
// The window thread's side of the input devices: SDL keyboard, joystick and focus events into
// the snapshots of platform/input_devices.h.
#include <SDL.h>

namespace platform {

void OpenJoystickDevices();
void HandleInputEvent(const SDL_Event& event);
void CloseJoystickDevices();

}  // namespace platform
