#pragma once
// Frame timing in whole milliseconds of the program clock (platform::NowMs). Every comparison
// is by unsigned difference, so the 32-bit wrap after 49.7 days changes nothing.
// The state is process-wide and used from one thread at a time (the game thread).
#include <cstdint>
#include <string>

struct DDSURFACEDATA;

uint32_t StampTime();
uint32_t ElapsedTime(int restamp);
uint32_t StampFrameStart();
// measure != 0: time since the stamp, kept and returned; 0: the kept value.
uint32_t GetFrameTime(int measure);
// Counts frames over one-second windows; returns the last complete count.
uint32_t CountFps(int count);
// mode 0 resets; mode 2 asks whether the counter is 0; any other mode counts to n.
bool CountEvery(int mode, uint32_t n);
// Next frame 1000 / fps ms after the last one passed (delays are not made up).
bool LimitFrameRate(uint32_t fps);
// Frame n of each second is due at second start + n x 1000 / fps (a late frame is caught up
// within its second). A frame-rate change in the middle of a second starts a new second.
bool LimitFrameRateSteady(uint32_t fps, int show, DDSURFACEDATA* sheet);

// Time of the display's first refresh after now, at `hz` refreshes a second (0 counts as 60).
// The refreshes lie on one grid from the first call on: refresh k at its start + k x 1000 / hz
// ms, rounded up to the millisecond; a new rate starts a new grid.
uint32_t NextRefreshTime(uint32_t hz);
// Sleeps until the display's next refresh, as a wait for the vertical blank does: frames shown
// after it keep the display's rate without drift, and a frame that missed a refresh waits for
// the one after it, so the next frame is not shown early to make up for it.
void WaitForNextRefresh(uint32_t hz);

// Hooks for the drawing layer: whether the Direct3D back end runs (without it the steady
// limiter passes every frame; unset counts as running, since only that back end calls it),
// and the statistics text drawn onto the back buffer at (x, y) with the glyph sheet (unset:
// none is drawn).
using SteadyLimiterBackendQuery = bool (*)();
using SteadyLimiterTextDrawer = void (*)(DDSURFACEDATA* sheet, int x, int y,
                                         const std::string& text);
struct SteadyLimiterHooks {
    SteadyLimiterBackendQuery isDirect3D = nullptr;
    SteadyLimiterTextDrawer drawText = nullptr;
};
// Installs both hooks; returns the previous pair.
SteadyLimiterHooks SetSteadyLimiterHooks(SteadyLimiterHooks hooks);

// Back to the state at process start (tests, and a second run in one process).
void ResetFrameTiming();
