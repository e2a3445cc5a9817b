#pragma once
// A real X display for a test: an Xvfb server of its own on a display number the server picks
// (so tests running side by side never share one), and what a person would see on it.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xtest {

class XvfbDisplay {
public:
    // Starts the server and waits (generously: a busy machine) until it takes clients.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", empty when the server did not start (`Error()` says why).
    const std::string& Name() const { return name_; }
    const std::string& Error() const { return error_; }

    // The names of the top-level windows (children of the root) that have one.
    std::vector<std::string> TopLevelWindowNames() const;
    // How many pixels of the whole screen have the colour `rgb` (0xRRGGBB); -1 when the screen
    // could not be read.
    int PixelsOfColour(uint32_t rgb) const;

private:
    pid_t server_ = -1;
    std::string name_;
    std::string error_;
};

// The standard output of `command` run by the shell.
std::string CommandOutput(const std::string& command);

}  // namespace xtest
