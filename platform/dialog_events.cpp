#include "platform/dialog_events.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/dialog_events_sdl.h"
#include "platform/display_loss_sdl.h"

#include "platform/input_devices.h"
#include "platform/input_events.h"

namespace platform {

bool WaitDialogInput(DialogInput& out, int timeoutMs) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, left)) return false;
        if (DialogInputFromEvent(event, out)) return true;
    }
}

bool DialogInputFromEvent(const SDL_Event& event, DialogInput& out) {
    NoteDisplayEvent(event);
    HandleInputEvent(event);  // joysticks and key snapshots stay current
    out = DialogInput{};
    switch (event.type) {
        case SDL_QUIT:
            out.type = DialogInputType::Quit;
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type =
                event.type == SDL_KEYDOWN ? DialogInputType::KeyDown : DialogInputType::KeyUp;
            out.virtualKey = VirtualKeyFromScancode(event.key.keysym.scancode);
            out.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            out.control = (event.key.keysym.mod & KMOD_CTRL) != 0;
            return out.virtualKey != 0;
        case SDL_TEXTINPUT:
            out.type = DialogInputType::Text;
            out.text = event.text.text;
            return true;
        case SDL_TEXTEDITING:
            out.type = DialogInputType::Composition;
            out.text = event.edit.text;
            out.cursor = event.edit.start;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.type = event.type == SDL_MOUSEBUTTONDOWN ? DialogInputType::MouseDown
                                                         : DialogInputType::MouseUp;
            out.x = event.button.x;
            out.y = event.button.y;
            out.button = event.button.button;
            out.clicks = event.button.clicks;
            return true;
        case SDL_MOUSEMOTION:
            out.type = DialogInputType::MouseMove;
            out.x = event.motion.x;
            out.y = event.motion.y;
            return true;
        case SDL_MOUSEWHEEL:
            out.type = DialogInputType::Wheel;
            out.wheel = event.wheel.y;
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.type = DialogInputType::CloseButton;
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.type = DialogInputType::Activated;
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.type = DialogInputType::Deactivated;
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) return true;
            return false;
        default:
            return false;
    }
}

void StartDialogTextInput(int x, int y, int w, int h) {
    SDL_Rect rect{x, y, w, h};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void StopDialogTextInput() {
    SDL_StopTextInput();
}

void RepostQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void PushKeyPress(int virtualKey, bool shift) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromVirtualKey(virtualKey));
        e.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
        SDL_PushEvent(&e);
    }
}

void PushText(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    SDL_PushEvent(&e);
}

void PushComposition(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8.c_str(), sizeof(e.edit.text) - 1);
    e.edit.start = 0;
    SDL_PushEvent(&e);
}

void PushMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushClick(int x, int y, int clicks) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

}  // namespace platform
