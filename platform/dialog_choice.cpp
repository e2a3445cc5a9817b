#include "platform/dialog_choice.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace platform {

bool HaveDisplay() {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy") return false;
    return SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY") != nullptr;
}

int ShowChoiceBox(const std::string& caption, const std::string& text,
                  const std::vector<std::string>& buttons, int defaultIndex, int escapeIndex) {
    if (HaveDisplay() && !buttons.empty()) {
        std::vector<SDL_MessageBoxButtonData> data;
        // SDL lays the buttons out from the right on some systems; the ids keep the order.
        for (size_t i = 0; i < buttons.size(); ++i) {
            Uint32 flags = 0;
            if (static_cast<int>(i) == defaultIndex)
                flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (static_cast<int>(i) == escapeIndex)
                flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.title = caption.c_str();
        box.message = text.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) == 0) return pressed < 0 ? escapeIndex : pressed;
        std::fprintf(stderr, "(no box: %s)\n", SDL_GetError());
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return defaultIndex;
}

}  // namespace platform
