#pragma once
// A window of its own on the desktop for a box shown while the game's window cannot draw it
// (before it exists, after it has gone). The caller draws the box; this shows the pixels and
// hands back the inputs, in the box window's coordinates. The wait for an input is the caller's
// loop, so a close asked for meanwhile is seen within one timeout: nothing here blocks longer,
// and no other process is started.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_events.h"

namespace platform {

// Tests: box windows open on SDL's dummy video driver too, where nobody sees them and only
// events pushed into the queue answer them. Returns the previous setting.
bool SetBoxWindowsWithoutDisplay(bool allowed);

class BoxWindow {
public:
    // A window of `width` x `height` pixels titled `titleUtf8`, shown and raised; null when no
    // display can show one (headless, no window system).
    static std::unique_ptr<BoxWindow> Open(const std::string& titleUtf8, int width, int height);
    ~BoxWindow();
    BoxWindow(const BoxWindow&) = delete;
    BoxWindow& operator=(const BoxWindow&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Shows `width` x `height` XRGB pixels packed row after row.
    void Present(const std::vector<uint32_t>& pixels);
    // Waits up to `timeoutMs` for an input of this window: keys, text, the mouse over it, its
    // close box (CloseButton) and the system's quit; false on timeout.
    bool WaitInput(DialogInput& out, int timeoutMs);

private:
    BoxWindow() = default;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    int width_ = 0;
    int height_ = 0;
    bool startedVideo_ = false;
};

}  // namespace platform
