#pragma once
// A client of the test's own on an X display: it finds the player's windows and does to them
// what a person, a window manager or a kill tool does. There is no window manager on the
// test's display, so the client sets the focus and sends the close box's message itself.
#include <sys/types.h>

#include <string>
#include <vector>

struct _XDisplay;

namespace xtest {

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return display_ != nullptr; }

    // The mapped top-level windows of the process `pid` (their _NET_WM_PID).
    std::vector<unsigned long> WindowsOf(pid_t pid) const;
    // The title of `window` (UTF-8), empty when it has none.
    std::string TitleOf(unsigned long window) const;

    // Gives `window` the keyboard focus.
    void Focus(unsigned long window);
    // Maps a window of this client's own and gives it the focus: the player's window loses it,
    // as when a person clicks another program.
    void FocusAWindowOfItsOwn();
    // The close box of `window`: WM_DELETE_WINDOW, as a window manager sends it.
    void PressCloseBox(unsigned long window);
    // What a crashed window manager or `xdotool windowclose` does: the window destroyed by
    // another client.
    void DestroyWindow(unsigned long window);
    // What `xkill` does: the connection of the client that made `window` closed by the server.
    void KillClientOf(unsigned long window);

private:
    _XDisplay* display_ = nullptr;
    unsigned long own_ = 0;
};

}  // namespace xtest
