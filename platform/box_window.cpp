#include "platform/box_window.h"

#include <SDL.h>

#include <atomic>

#include "platform/dialog_events_sdl.h"
#include "platform/display_loss.h"
#include "platform/display_loss_sdl.h"
#include "platform/video_driver.h"

namespace platform {

struct BoxWindow::Sdl {
    SDL_Window* window = nullptr;
    Uint32 id = 0;
};

namespace {

std::atomic<bool> g_withoutDisplay{false};

// The window an event is about, 0 for one about no window (a key may come from whichever
// window holds the keyboard: the box is the only thing that reads keys while it is up).
Uint32 EventWindowId(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
    }
}

}  // namespace

bool SetBoxWindowsWithoutDisplay(bool allowed) {
    return g_withoutDisplay.exchange(allowed);
}

std::unique_ptr<BoxWindow> BoxWindow::Open(const std::string& title, int width, int height) {
    const bool unseenAllowed = g_withoutDisplay.load();
    if (!(HaveDisplay() || unseenAllowed) || width <= 0 || height <= 0) return nullptr;
    std::unique_ptr<BoxWindow> box(new BoxWindow());
    box->sdl_ = std::make_unique<Sdl>();
    box->width_ = width;
    box->height_ = height;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Closing the box must not read as the program's quit, as for the game's window.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (!StartVideo(nullptr)) return nullptr;
        box->startedVideo_ = true;
        // A list the user named may have fallen through to a driver that draws nowhere: a box
        // nobody sees would wait for an answer for ever (the caller then writes it to stderr).
        if (!unseenAllowed && !HaveDisplay()) return nullptr;
    }
    box->sdl_->window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!box->sdl_->window) return nullptr;  // the destructor ends what was started
    box->sdl_->id = SDL_GetWindowID(box->sdl_->window);
    WatchWindow(box->sdl_->window);
    SDL_RaiseWindow(box->sdl_->window);
    return box;
}

BoxWindow::~BoxWindow() {
    if (sdl_ && sdl_->window) UnwatchWindow(sdl_->window);
    // A lost display is left as it is (see QuitWindowSystem): destroying waits on the server.
    if (DisplayLost()) return;
    if (sdl_ && sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BoxWindow::Present(const std::vector<uint32_t>& pixels) {
    if (pixels.size() < static_cast<size_t>(width_) * height_) return;
    SDL_Surface* target = SDL_GetWindowSurface(sdl_->window);
    if (!target) return;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width_, height_,
                                           32, width_ * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(sdl_->window);
}

bool BoxWindow::WaitInput(DialogInput& out, int timeoutMs) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) return false;
    const Uint32 about = EventWindowId(event);
    if (about != 0 && about != sdl_->id) return false;  // the game's hidden window, say
    return DialogInputFromEvent(event, out);
}

}  // namespace platform
