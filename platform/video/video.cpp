#include "platform/video/video.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/window_sdl.h"

namespace platform::video {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable shown;
    bool headless = false;
    bool forcedHeadless = false;
    bool open = false;
    bool fullScreen = false;
    bool vsync = false;
    bool sdlVideo = false;
    SDL_Window* window = nullptr;
    bool adoptedWindow = false;  // the main window made by platform/window, not ours to destroy
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 640, height = 480;
    std::thread::id windowThread;
    std::vector<uint32_t> frame;  // last converted frame
    int frameWidth = 0, frameHeight = 0;
    bool pending = false;  // a frame waits for the window thread
    uint64_t presented = 0;
};

State& S() {
    static State* state = new State();
    return *state;
}

bool DummyDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

void Convert(const FrameView& f, std::vector<uint32_t>& out) {
    out.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    for (int y = 0; y < f.height; ++y) {
        const uint8_t* row = f.pixels + static_cast<size_t>(y) * static_cast<size_t>(f.pitch);
        uint32_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width);
        for (int x = 0; x < f.width; ++x) {
            uint32_t v = 0;
            switch (f.format) {
                case FrameFormat::Index8:
                    v = f.palette ? f.palette[row[x]] : 0;
                    break;
                case FrameFormat::RGB565: {
                    uint16_t p;
                    std::memcpy(&p, row + x * 2, 2);
                    v = (((p >> 11) & 31) * 255 / 31) << 16 | (((p >> 5) & 63) * 255 / 63) << 8 |
                        ((p & 31) * 255 / 31);
                    break;
                }
                case FrameFormat::ARGB1555: {
                    uint16_t p;
                    std::memcpy(&p, row + x * 2, 2);
                    v = (((p >> 10) & 31) * 255 / 31) << 16 | (((p >> 5) & 31) * 255 / 31) << 8 |
                        ((p & 31) * 255 / 31);
                    break;
                }
                case FrameFormat::XRGB8888:
                    std::memcpy(&v, row + x * 4, 4);
                    break;
            }
            dst[x] = 0xFF000000u | (v & 0xFFFFFF);
        }
    }
}

// Window thread: uploads the last frame and shows it.
void ShowLocked(State& s) {
    if (s.renderer && s.texture && !s.frame.empty()) {
        SDL_UpdateTexture(s.texture, nullptr, s.frame.data(), s.frameWidth * 4);
        SDL_RenderClear(s.renderer);
        SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
        SDL_RenderPresent(s.renderer);
    }
    s.pending = false;
    ++s.presented;
    s.shown.notify_all();
}

void DestroyLocked(State& s) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window && !s.adoptedWindow) SDL_DestroyWindow(s.window);
    s.adoptedWindow = false;
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
}

bool CreateRendererLocked(State& s, std::string* error) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.texture = nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    Uint32 flags = s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    s.renderer = SDL_CreateRenderer(s.window, -1, flags);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  s.width, s.height);
    if (!s.texture) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

void SetHeadless(bool headless) {
    std::lock_guard lock(S().mutex);
    S().forcedHeadless = headless;
}

bool IsHeadless() {
    std::lock_guard lock(S().mutex);
    return S().headless || S().forcedHeadless || DummyDriver();
}

void SetWindowThread() {
    std::lock_guard lock(S().mutex);
    S().windowThread = std::this_thread::get_id();
}

bool OpenWindow(const WindowConfig& config, std::string* error) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.width = config.width;
    s.height = config.height;
    s.fullScreen = config.fullScreen;
    s.vsync = config.vsync;
    s.windowThread = std::this_thread::get_id();
    s.headless = s.forcedHeadless || DummyDriver();
    if (s.headless) {
        s.open = true;
        return true;
    }
    if (!s.sdlVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // No display: keep running, frames stay in memory.
            if (error) *error = SDL_GetError();
            s.headless = true;
            s.open = true;
            return true;
        }
        s.sdlVideo = true;
    }
    if (!s.window && GetMainSdlWindow()) {
        s.window = GetMainSdlWindow();
        s.adoptedWindow = true;
        SDL_SetWindowFullscreen(s.window, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else if (!s.window) {
        Uint32 flags = SDL_WINDOW_SHOWN | (s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        s.window = SDL_CreateWindow(config.titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        if (!s.window) {
            if (error) *error = SDL_GetError();
            return false;
        }
    } else {
        SDL_SetWindowFullscreen(s.window, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (!CreateRendererLocked(s, error)) {
        DestroyLocked(s);
        return false;
    }
    s.open = true;
    return true;
}

void CloseWindow() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    DestroyLocked(s);
    s.open = false;
    s.pending = false;
    s.shown.notify_all();
}

bool IsWindowOpen() {
    std::lock_guard lock(S().mutex);
    return S().open;
}

int DesktopDepth() {
    SDL_DisplayMode mode;
    if (!IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        const int bits = SDL_BITSPERPIXEL(mode.format);
        return bits >= 24 ? 32 : bits;
    }
    return 32;
}

int RefreshRate() {
    SDL_DisplayMode mode;
    if (!IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 &&
        mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

bool SetFullScreen(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.fullScreen = on;
    if (!s.window) return true;
    return SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool IsFullScreen() {
    std::lock_guard lock(S().mutex);
    return S().fullScreen;
}

void ShowCursor(bool show) {
    if (!IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void MinimizeWindow() {
    std::lock_guard lock(S().mutex);
    if (S().window) SDL_MinimizeWindow(S().window);
}

void RestoreWindow() {
    std::lock_guard lock(S().mutex);
    if (S().window) SDL_RestoreWindow(S().window);
}

void SetVSync(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.vsync == on) return;
    s.vsync = on;
    if (s.window && std::this_thread::get_id() == s.windowThread) CreateRendererLocked(s, nullptr);
}

bool PresentFrame(const FrameView& frame) {
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return false;
    // Converted outside the lock into the buffer the previous frame of this thread gave back, so
    // a frame costs no allocation.
    thread_local std::vector<uint32_t> converted;
    Convert(frame, converted);
    State& s = S();
    std::unique_lock lock(s.mutex);
    s.frame.swap(converted);
    s.frameWidth = frame.width;
    s.frameHeight = frame.height;
    if (!s.renderer || std::this_thread::get_id() == s.windowThread) {
        ShowLocked(s);
        return true;
    }
    // Another thread draws: the window thread shows the frame in its next PumpPresent.
    s.pending = true;
    const uint64_t target = s.presented + 1;
    s.shown.wait_for(lock, std::chrono::milliseconds(100),
                     [&] { return s.presented >= target || !s.open; });
    return true;
}

bool PresentPixels(const std::vector<uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    FrameView view;
    view.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
    view.width = width;
    view.height = height;
    view.pitch = width * 4;
    view.format = FrameFormat::XRGB8888;
    return PresentFrame(view);
}

void PumpPresent(bool repaint) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.sdlVideo) SDL_PumpEvents();
    if (s.pending || (repaint && !s.frame.empty())) ShowLocked(s);
}

std::vector<uint32_t> LastFrame(int* width, int* height) {
    std::lock_guard lock(S().mutex);
    if (width) *width = S().frameWidth;
    if (height) *height = S().frameHeight;
    return S().frame;
}

uint64_t FramesPresented() {
    std::lock_guard lock(S().mutex);
    return S().presented;
}

bool SaveFrameBmp(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    std::vector<uint32_t> frame = LastFrame(&w, &h);
    if (frame.empty()) {
        if (error) *error = "no frame presented";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGR24, 0);
    SDL_FreeSurface(surface);
    const bool ok = rgb && SDL_SaveBMP(rgb, path.c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (rgb) SDL_FreeSurface(rgb);
    return ok;
}

}  // namespace platform::video
