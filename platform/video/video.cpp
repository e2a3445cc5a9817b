#include "platform/video/video.h"
#include "platform/thread_processors.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/display_loss.h"
#include "platform/display_loss_sdl.h"
#include "platform/error_text.h"
#include "platform/file_io.h"
#include "platform/video_driver.h"
#include "platform/window_sdl.h"

namespace platform::video {
namespace {

bool DummyDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "dummy") == 0;
}

// Widening tables of the 16-bit formats: every 16-bit value to its XRGB colour, each channel
// scaled to 0..255 rounding down (v * 255 / max). SDL's own widening rounds otherwise (5-bit 16
// gives 132 there, 131 here), so 16-bit frames are widened here to keep the picture exact.
struct WideningTable {
    std::vector<uint32_t> argb = std::vector<uint32_t>(65536);
    WideningTable(int redShift, int greenBits) {
        const uint32_t greenMax = (1u << greenBits) - 1;
        for (uint32_t p = 0; p < 65536; ++p) {
            const uint32_t r = (p >> redShift) & 31, g = (p >> 5) & greenMax, b = p & 31;
            argb[p] =
                0xFF000000u | (r * 255 / 31) << 16 | (g * 255 / greenMax) << 8 | (b * 255 / 31);
        }
    }
};

const uint32_t* Widening(FrameFormat format) {
    static const WideningTable rgb565(11, 6);
    static const WideningTable argb1555(10, 5);
    return format == FrameFormat::RGB565 ? rgb565.argb.data() : argb1555.argb.data();
}

int BytesPerPixel(FrameFormat format) {
    return format == FrameFormat::Index8 ? 1 : format == FrameFormat::XRGB8888 ? 4 : 2;
}

// One row of a frame as opaque XRGB.
void ConvertRow(FrameFormat format, const uint32_t* palette, const uint8_t* row, uint32_t* dst,
                int width) {
    switch (format) {
        case FrameFormat::Index8:
            for (int x = 0; x < width; ++x)
                dst[x] = 0xFF000000u | (palette ? palette[row[x]] & 0xFFFFFF : 0);
            break;
        case FrameFormat::RGB565:
        case FrameFormat::ARGB1555: {
            const uint32_t* table = Widening(format);
            for (int x = 0; x < width; ++x) {
                uint16_t p;
                std::memcpy(&p, row + x * 2, 2);
                dst[x] = table[p];
            }
            break;
        }
        case FrameFormat::XRGB8888:
            for (int x = 0; x < width; ++x) {
                uint32_t v;
                std::memcpy(&v, row + x * 4, 4);
                dst[x] = 0xFF000000u | (v & 0xFFFFFF);
            }
            break;
    }
}

// A presented frame as it came: rows packed, the palette of an 8-bit frame copied.
struct RawFrame {
    std::vector<uint8_t> bytes;
    FrameFormat format = FrameFormat::XRGB8888;
    int width = 0, height = 0, pitch = 0;
    uint32_t palette[256] = {};

    void Take(const FrameView& f) {
        format = f.format;
        width = f.width;
        height = f.height;
        pitch = f.width * BytesPerPixel(f.format);
        bytes.resize(static_cast<size_t>(pitch) * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                        f.pixels + static_cast<size_t>(y) * static_cast<size_t>(f.pitch),
                        static_cast<size_t>(pitch));
        if (format == FrameFormat::Index8) {
            if (f.palette)
                std::memcpy(palette, f.palette, sizeof palette);
            else
                std::memset(palette, 0, sizeof palette);
        }
    }
    void ConvertInto(uint32_t* dst, int dstPitchPixels) const {
        for (int y = 0; y < height; ++y)
            ConvertRow(format, palette,
                       bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                       dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitchPixels), width);
    }
};

struct State {
    std::mutex mutex;
    std::condition_variable shown;
    bool headless = false;
    bool forcedHeadless = false;
    bool open = false;
    bool fullScreen = false;
    bool vsync = false;
    bool acceleratedRenderer = false;  // what the renderer was chosen for
    bool sdlVideo = false;
    SDL_Window* window = nullptr;
    bool adoptedWindow = false;  // the main window made by platform/window, not ours to destroy
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 640, height = 480;
    std::thread::id windowThread;
    int textureWidth = 0, textureHeight = 0;
    RawFrame raw;                 // the last frame, as presented
    std::vector<uint32_t> frame;  // the last frame as XRGB, made when first asked for
    bool frameConverted = false;
    bool pending = false;  // a frame waits for the window thread
    uint64_t presented = 0;
};

State& S() {
    static State* state = new State();
    return *state;
}

// The refresh rate of the display the window is on, as SDL reported it last (0: none). Read by
// the game thread's pacing; asked of SDL only where SDL calls belong: the window thread.
std::atomic<int> g_windowRefreshRate{0};

void NoteWindowRefreshRate(const State& s) {
    if (!s.window) return;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(s.window);
    const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
    g_windowRefreshRate.store(known ? mode.refresh_rate : 0);
}

// Window thread: uploads the last frame and shows it. A 32-bit frame goes to the texture as it
// is; the others are widened straight into the locked texture.
void ShowLocked(State& s) {
    const RawFrame& f = s.raw;
    // The window may have been moved to another display since the last frame.
    NoteWindowRefreshRate(s);
    if (s.renderer && !f.bytes.empty()) {
        if (!s.texture || s.textureWidth != f.width || s.textureHeight != f.height) {
            if (s.texture) SDL_DestroyTexture(s.texture);
            s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
            s.textureWidth = f.width;
            s.textureHeight = f.height;
        }
        if (s.texture) {
            if (f.format == FrameFormat::XRGB8888) {
                SDL_UpdateTexture(s.texture, nullptr, f.bytes.data(), f.pitch);
            } else {
                void* pixels = nullptr;
                int pitch = 0;
                if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) == 0) {
                    f.ConvertInto(static_cast<uint32_t*>(pixels), pitch / 4);
                    SDL_UnlockTexture(s.texture);
                }
            }
            SDL_RenderClear(s.renderer);
            SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
            SDL_RenderPresent(s.renderer);
        }
    }
    s.pending = false;
    ++s.presented;
    s.shown.notify_all();
}

void DestroyLocked(State& s) {
    if (s.window && !s.adoptedWindow) UnwatchWindow(s.window);
    // A lost display is left as it is (as QuitWindowSystem leaves it): destroying a window
    // there waits for a server that answers no more, and the process ends meanwhile.
    if (!DisplayLost()) {
        if (s.texture) SDL_DestroyTexture(s.texture);
        if (s.renderer) SDL_DestroyRenderer(s.renderer);
        if (s.window && !s.adoptedWindow) SDL_DestroyWindow(s.window);
    }
    s.adoptedWindow = false;
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
}

// A window at the frame's own size that does not wait for vsync is shown by SDL's software
// renderer straight into the window's framebuffer (X shared memory): a 1:1 copy, and no GL
// driver to load, which was most of the wait for the first picture in a real window. Scaling
// to a full screen and waiting for vsync take the accelerated renderer. SDL_RENDER_DRIVER, when
// the user sets it, chooses instead.
bool WantsAcceleratedRenderer(const State& s) {
    return s.vsync || s.fullScreen || SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
}

SDL_Renderer* CreateRendererFor(const State& s) {
    if (!WantsAcceleratedRenderer(s)) {
        // Otherwise SDL backs the window's framebuffer with a GL renderer of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* software = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE))
            return software;
    }
    if (SDL_Renderer* renderer =
            SDL_CreateRenderer(s.window, -1, s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0))
        return renderer;
    return SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
}

bool CreateRendererLocked(State& s, std::string* error) {
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.texture = nullptr;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    s.renderer = CreateRendererFor(s);
    s.acceleratedRenderer = WantsAcceleratedRenderer(s);
    if (!s.renderer) {
        if (error) *error = SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(s.renderer, s.width, s.height);
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  s.width, s.height);
    s.textureWidth = s.width;
    s.textureHeight = s.height;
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
        // No display to open, or one that shows nothing of ours: the start fails and says
        // why, rather than playing on where nobody sees it. Frames kept in memory only are
        // had by asking for them (the dummy driver, SetHeadless).
        if (!StartVideo(error)) return false;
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
        WatchWindow(s.window);
    } else {
        SDL_SetWindowFullscreen(s.window, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    if (!CreateRendererLocked(s, error)) {
        DestroyLocked(s);
        return false;
    }
    NoteWindowRefreshRate(s);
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

int WindowRefreshRate() {
    const int rate = g_windowRefreshRate.load();
    return rate > 0 ? rate : 60;
}

PresenterInfo DescribePresenter() {
    PresenterInfo info;
    SDL_version linked;
    SDL_GetVersion(&linked);
    info.sdlVersion = SDL_VERSIONNUM(linked.major, linked.minor, linked.patch);
    State& s = S();
    std::lock_guard lock(s.mutex);
    const char* driver = s.headless || s.forcedHeadless ? nullptr : SDL_GetCurrentVideoDriver();
    info.videoDriver = driver ? driver : "headless";
    SDL_RendererInfo renderer;
    info.renderer =
        s.renderer && SDL_GetRendererInfo(s.renderer, &renderer) == 0 ? renderer.name : "none";
    return info;
}

bool SetFullScreen(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.fullScreen = on;
    if (!s.window) return true;
    const bool done =
        SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    if (s.acceleratedRenderer != WantsAcceleratedRenderer(s) &&
        std::this_thread::get_id() == s.windowThread)
        CreateRendererLocked(s, nullptr);
    return done;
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
    // Copied outside the lock into the buffer the previous frame of this thread gave back, so a
    // frame costs no allocation; it is widened to XRGB only where it is shown or asked for.
    thread_local RawFrame taken;
    taken.Take(frame);
    State& s = S();
    std::unique_lock lock(s.mutex);
    std::swap(s.raw, taken);
    s.frameConverted = false;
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
    if (!s.pending && !(repaint && !s.raw.bytes.empty())) return;
    NoteFrameThread();  // work ahead keeps off this thread's processor too
    ShowLocked(s);
}

std::vector<uint32_t> LastFrame(int* width, int* height) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (width) *width = s.raw.width;
    if (height) *height = s.raw.height;
    if (!s.frameConverted) {
        s.frame.resize(static_cast<size_t>(s.raw.width) * static_cast<size_t>(s.raw.height));
        s.raw.ConvertInto(s.frame.data(), s.raw.width);
        s.frameConverted = true;
    }
    return s.frame;
}

bool LastFrameHasPicture() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    const RawFrame& f = s.raw;
    std::vector<uint32_t> colours(static_cast<size_t>(f.width));
    for (int y = 0; y < f.height; ++y) {
        ConvertRow(f.format, f.palette,
                   f.bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(f.pitch),
                   colours.data(), f.width);
        for (uint32_t c : colours)
            if (c & 0xFFFFFF) return true;
    }
    return false;
}

std::vector<uint32_t> ReadShownFrame(int* width, int* height) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (s.renderer && s.texture && !s.raw.bytes.empty() &&
        SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
        // Drawn again and read before it is shown: what a present leaves behind is undefined.
        SDL_RenderClear(s.renderer);
        SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 w * 4) != 0) {
            pixels.clear();
            w = h = 0;
        }
        SDL_RenderPresent(s.renderer);
    } else {
        w = h = 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return pixels;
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
    if (!rgb) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL encodes the picture in memory; the file is written by the program's own checked
    // write, so that a full disk is told as one ("No space left on device"), not as SDL's
    // failed seek, and a picture that could not be written whole leaves the old file.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> bytes(14 + 124 + stride * static_cast<size_t>(h));
    SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool encoded = memory && SDL_SaveBMP_RW(rgb, memory, 1) == 0;
    SDL_FreeSurface(rgb);
    if (!encoded) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const size_t size = static_cast<size_t>(bytes[2]) | static_cast<size_t>(bytes[3]) << 8 |
                        static_cast<size_t>(bytes[4]) << 16 | static_cast<size_t>(bytes[5]) << 24;
    bytes.resize(std::min(size, bytes.size()));
    int cause = 0;
    if (WriteFileAtomically(path, bytes, nullptr, &cause)) return true;
    if (error) *error = cause != 0 ? ErrorText(cause) : "the write failed";
    return false;
}

}  // namespace platform::video
