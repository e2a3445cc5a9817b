#include "platform/events.h"

#include <SDL.h>

namespace platform {

void WakeEventLoop() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

}  // namespace platform
