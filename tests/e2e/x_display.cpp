#include "x_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace xtest {
namespace {

constexpr int kStartWaitMs = 30000;

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

XvfbDisplay::XvfbDisplay() {
    int ready[2];
    if (::pipe(ready) != 0) {
        error_ = "no pipe";
        return;
    }
    server_ = ::fork();
    if (server_ == 0) {
        ::setpgid(0, 0);
        ::close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        // -displayfd: the server takes the first free display number and writes it there once
        // it accepts clients.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartWaitMs);
    while (server_ > 0 && number.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd wait{ready[0], POLLIN, 0};
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) <= 0) break;
        char c[16];
        const ssize_t n = ::read(ready[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<size_t>(n));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos || number.size() < 2) {
        error_ = server_ > 0 ? "Xvfb did not start (is it installed?)" : "no fork";
        return;
    }
    number.resize(number.find('\n'));
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    if (server_ <= 0) return;
    ::kill(server_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && ::waitpid(server_, &status, WNOHANG) == 0; ++i) ::usleep(50000);
    if (::waitpid(server_, &status, WNOHANG) == 0) {
        ::kill(server_, SIGKILL);
        ::waitpid(server_, &status, 0);
    }
}

std::vector<std::string> XvfbDisplay::TopLevelWindowNames() const {
    std::vector<std::string> names;
    if (name_.empty()) return names;
    // Lines of the root's children: `0x200008 "name": ("class" "class")  WxH+X+Y  +X+Y`.
    std::istringstream lines(CommandOutput("xwininfo -display " + name_ + " -root -children"));
    for (std::string line; std::getline(lines, line);) {
        const size_t open = line.find(" \"");
        const size_t close = line.find("\": (");
        if (line.find("0x") == std::string::npos || open == std::string::npos ||
            close == std::string::npos || close <= open)
            continue;
        names.push_back(line.substr(open + 2, close - open - 2));
    }
    return names;
}

int XvfbDisplay::PixelsOfColour(uint32_t rgb) const {
    if (name_.empty()) return -1;
    // An X window dump: a header of big-endian 32-bit fields, the colour map, the pixels.
    const std::string dump = CommandOutput("xwd -display " + name_ + " -root -silent");
    if (dump.size() < 100) return -1;
    const uint32_t headerSize = BigEndian32(dump, 0);
    const uint32_t width = BigEndian32(dump, 16), height = BigEndian32(dump, 20);
    const uint32_t byteOrder = BigEndian32(dump, 28);
    const uint32_t bitsPerPixel = BigEndian32(dump, 44), bytesPerLine = BigEndian32(dump, 48);
    const uint32_t colours = BigEndian32(dump, 76);
    const size_t pixels = headerSize + static_cast<size_t>(colours) * 12;
    const uint32_t bytesPerPixel = bitsPerPixel / 8;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) ||
        dump.size() < pixels + static_cast<size_t>(bytesPerLine) * height)
        return -1;
    int count = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = pixels + static_cast<size_t>(y) * bytesPerLine + x * bytesPerPixel;
            uint32_t value = 0;
            for (uint32_t i = 0; i < bytesPerPixel; ++i) {
                // Least significant byte first, or most.
                const uint32_t byte = static_cast<uint8_t>(dump[at + i]);
                value |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
            }
            count += (value & 0xFFFFFF) == rgb;
        }
    }
    return count;
}

}  // namespace xtest
