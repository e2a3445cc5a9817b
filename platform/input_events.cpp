#include "platform/input_events.h"

#include <array>

#include "platform/input_devices.h"

namespace platform {
namespace {

// Joysticks keep the id of the order they were connected in, as the multimedia ids did: a
// second pad plugged in gets id 1 and keeps it while the first one is unplugged.
struct OpenJoystick {
    SDL_Joystick* handle = nullptr;
    SDL_JoystickID instance = -1;
    int32_t axisX = 0;
    int32_t axisY = 0;
    uint8_t hat = SDL_HAT_CENTERED;
    uint32_t buttons = 0;
};

std::array<OpenJoystick, kMaxJoysticks> g_open{};  // window thread only

uint32_t AxisToPosition(int32_t value) {
    return static_cast<uint32_t>(value + 32768);
}

// Most pads report their cross keys as a hat; the stick position wins while it is pushed, so
// both play as the directions.
void Publish(int id) {
    const OpenJoystick& pad = g_open[id];
    JoystickState state;
    state.present = pad.handle != nullptr;
    state.x = AxisToPosition(pad.axisX);
    state.y = AxisToPosition(pad.axisY);
    state.buttons = pad.buttons;
    const bool stickCentred = state.x > kJoyAxisLow && state.x < kJoyAxisHigh &&
                              state.y > kJoyAxisLow && state.y < kJoyAxisHigh;
    if (stickCentred && pad.hat != SDL_HAT_CENTERED) {
        if (pad.hat & SDL_HAT_LEFT) state.x = 0;
        if (pad.hat & SDL_HAT_RIGHT) state.x = 65535;
        if (pad.hat & SDL_HAT_UP) state.y = 0;
        if (pad.hat & SDL_HAT_DOWN) state.y = 65535;
    }
    SetJoystickState(id, state);
}

int SlotOfInstance(SDL_JoystickID instance) {
    for (int id = 0; id < kMaxJoysticks; ++id)
        if (g_open[id].handle && g_open[id].instance == instance) return id;
    return -1;
}

void AddDevice(int deviceIndex) {
    SDL_Joystick* handle = SDL_JoystickOpen(deviceIndex);
    if (!handle) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(handle);
    if (SlotOfInstance(instance) >= 0) {
        SDL_JoystickClose(handle);  // already open: SDL keeps a reference count
        return;
    }
    for (int id = 0; id < kMaxJoysticks; ++id) {
        if (g_open[id].handle) continue;
        OpenJoystick pad;
        pad.handle = handle;
        pad.instance = instance;
        if (SDL_JoystickNumAxes(handle) > 0) pad.axisX = SDL_JoystickGetAxis(handle, 0);
        if (SDL_JoystickNumAxes(handle) > 1) pad.axisY = SDL_JoystickGetAxis(handle, 1);
        g_open[id] = pad;
        Publish(id);
        return;
    }
    SDL_JoystickClose(handle);  // more pads than ids
}

void RemoveDevice(SDL_JoystickID instance) {
    const int id = SlotOfInstance(instance);
    if (id < 0) return;
    SDL_JoystickClose(g_open[id].handle);
    g_open[id] = OpenJoystick{};
    SetJoystickState(id, JoystickState{});
}

}  // namespace

void OpenJoystickDevices() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) AddDevice(i);
}

void HandleInputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            SetVirtualKeyDown(VirtualKeyFromScancode(event.key.keysym.scancode),
                              event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAllKeys();
            break;
        case SDL_JOYDEVICEADDED:
            AddDevice(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            RemoveDevice(event.jdevice.which);
            break;
        case SDL_JOYAXISMOTION: {
            const int id = SlotOfInstance(event.jaxis.which);
            if (id < 0 || event.jaxis.axis > 1) break;
            (event.jaxis.axis == 0 ? g_open[id].axisX : g_open[id].axisY) = event.jaxis.value;
            Publish(id);
            break;
        }
        case SDL_JOYHATMOTION: {
            const int id = SlotOfInstance(event.jhat.which);
            if (id < 0 || event.jhat.hat != 0) break;
            g_open[id].hat = event.jhat.value;
            Publish(id);
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            const int id = SlotOfInstance(event.jbutton.which);
            if (id < 0 || event.jbutton.button >= 32) break;
            const uint32_t bit = 1u << event.jbutton.button;
            if (event.type == SDL_JOYBUTTONDOWN)
                g_open[id].buttons |= bit;
            else
                g_open[id].buttons &= ~bit;
            Publish(id);
            break;
        }
        default:
            break;
    }
}

void CloseJoystickDevices() {
    for (int id = 0; id < kMaxJoysticks; ++id) {
        if (g_open[id].handle) SDL_JoystickClose(g_open[id].handle);
        g_open[id] = OpenJoystick{};
    }
    ClearAllJoysticks();
}

}  // namespace platform
