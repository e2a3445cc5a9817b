#pragma once
// The frame clock of test runs: the program's millisecond clock reads frames x 1000 / 60, where
// frames counts the frames presented so far, so seeds and timers come out the same in every
// run. "paced" still shows frames at the real rate; "fast" runs them as fast as they come.
#include <cstdint>
#include <optional>
#include <string_view>

enum class FrameClockMode { Off, Paced, Fast };

// "fast" or "paced"; nothing for any other text.
std::optional<FrameClockMode> ParseFrameClockMode(std::string_view text);

// Installs the frame clock as the program clock (Off puts the system clock back) and starts
// it at frame 0.
void SetFrameClockMode(FrameClockMode mode);
FrameClockMode GetFrameClockMode();
// One more frame presented.
void AdvanceFrameClock();
uint64_t FrameClockFrames();

// Whether the next frame is due. Off: `clockLimiter` decides on the program clock; Fast: always;
// Paced: at `fps` frames a second of real time.
using FrameLimiter = bool (*)(uint32_t fps);
bool FrameDue(uint32_t fps, FrameLimiter clockLimiter);
