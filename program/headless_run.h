#pragma once
// The player on one thread, for tools and tests: the same start-up, the same frames and the
// same shut-down as a normal run, but the frames run on the calling thread, which also serves
// the window's requests between frames, for at most a given number of frames.
#include <cstdint>
#include <functional>
#include <string>

struct HeadlessResult {
    int exitCode = 1;
    uint64_t frames = 0;     // frames of the main loop run
    uint64_t presented = 0;  // frames presented, those of the waits inside them too
    bool closed = false;     // the program closed before the frame count ran out
};

// Runs the player in the current folder with `commandLine` (a stage path, CP932) for at most
// `maxFrames` presented frames, counting those a wait inside a frame presents. `afterStart` runs
// once the test hooks are up, before the program starts; `afterInit` once it started, before the
// first frame (a tool choosing the scene to begin with): false from it ends the run with exit
// code 1. `afterFrame` runs after every frame with the frames run so far (a benchmark timing a
// frame); false from it ends the run there. A run closed for an error (a stage out of memory, a
// scene that could not start) ends with exit code 1, as the player does; the hooks' own codes
// (3 held in a wait, 1 a file that did not take its bytes) come first.
HeadlessResult RunPlayerHeadless(const std::string& commandLine, uint64_t maxFrames,
                                 const std::function<void()>& afterStart = {},
                                 const std::function<bool()>& afterInit = {},
                                 const std::function<bool(uint64_t)>& afterFrame = {});
