#pragma once
// The window of the player and the presenter that shows finished frames in it. The drawing
// layer draws in software; this takes a frame in any of its formats and shows it 640 x 480
// (nearest scaling; full screen keeps the logical size; vsync when asked; a window at the frame's
// own size is drawn by SDL's software renderer, which loads no GL driver). A 32-bit frame goes
// to the window's texture as it is; 8-bit frames through their palette and 16-bit ones through
// a widening table, each channel v of n bits becoming v * 255 / (2^n - 1).
//
// Headless mode (SDL_VIDEODRIVER=dummy, or SetHeadless): no window; frames are kept in memory
// so tests can read them. With no display named and no driver asked for, the window does not
// open at all. SaveFrameBmp writes the last frame shown for looking at.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::video {

enum class FrameFormat { Index8, RGB565, ARGB1555, XRGB8888 };

struct FrameView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes
    FrameFormat format = FrameFormat::XRGB8888;
    const uint32_t* palette = nullptr;  // 256 XRGB entries for Index8
    // RGB565 only: the pixels' channel layout (shifts) when it is not 11, 5, 0.
};

struct WindowConfig {
    int width = 640;
    int height = 480;
    bool fullScreen = false;
    bool vsync = false;
    std::string titleUtf8 = "Quorvex";
};

// Opens the window (main thread). Reopening with another config applies it. False with the
// reason in `error` when SDL cannot give a window (no display to open among them); a headless
// run never fails.
bool OpenWindow(const WindowConfig& config, std::string* error = nullptr);
void CloseWindow();
bool IsWindowOpen();
bool IsHeadless();
// Forces the headless presenter (tests, tools); call before OpenWindow.
void SetHeadless(bool headless);

// Desktop depth in bits (24 counts as 32) and refresh rate in Hz (60 when unknown).
int DesktopDepth();
int RefreshRate();
// Refresh rate in Hz of the display the window is on (60 without a window, or when SDL reports
// none); kept up to date as frames are shown.
int WindowRefreshRate();

// What shows the frames, for the report: SDL's video driver ("headless" without one), the
// renderer's name ("none" without one) and the SDL version as one number (2.26.5: 2265).
struct PresenterInfo {
    std::string videoDriver;
    std::string renderer;
    int sdlVersion = 0;
};
PresenterInfo DescribePresenter();

bool SetFullScreen(bool on);
bool IsFullScreen();
void ShowCursor(bool show);
void MinimizeWindow();
void RestoreWindow();
void SetVSync(bool on);

// Shows one frame. From the window thread it shows at once; from another thread
// the frame is handed to the window thread (PumpPresent) and this waits until it was shown or
// a short timeout passed, so a stalled window thread never stops the game.
bool PresentFrame(const FrameView& frame);
// PresentFrame of `width` x `height` XRGB pixels packed row after row; false when `pixels`
// holds fewer.
bool PresentPixels(const std::vector<uint32_t>& pixels, int width, int height);
// The window thread calls this in its event loop: shows a frame handed over by another thread;
// `repaint` shows the last frame again (after the window was exposed or restored).
void PumpPresent(bool repaint = false);

// The last frame presented, opaque XRGB, width x height (empty before the first); widened when
// first asked for after a present.
std::vector<uint32_t> LastFrame(int* width, int* height);
uint64_t FramesPresented();
// Whether the last frame shows anything but black (stops at the first coloured pixel).
bool LastFrameHasPicture();
// What the window shows of the last frame, read back from the renderer (window thread; tests):
// ARGB at the renderer's output size, empty when there is no window.
std::vector<uint32_t> ReadShownFrame(int* width, int* height);
// Writes the last frame as a 24-bit BMP file (a real path).
bool SaveFrameBmp(const std::string& path, std::string* error = nullptr);

}  // namespace platform::video
