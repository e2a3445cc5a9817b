#pragma once
// Work done ahead of its use while frames are shown (the chosen stage's pictures while the
// player confirms and the scene fades out) runs at the frames' own priority: at a lower one a
// busy machine would give it almost nothing and leave it all to the frame the player waits on.
// It comes in small pieces, and before each piece it gives way to a frame being made, so that
// every frame still has the processor it needs. It also keeps off the processors the frames are
// made on: a frame's thread woken from its wait on a processor that work ahead holds would wait
// there for that work's turn to end (milliseconds), however many other processors stood idle.
#include <atomic>

// Brackets the making of a frame (drawing it and handing it to the display, not the wait for
// its time). Scopes may nest and be open on several threads at once.
class cFrameWorkScope {
public:
    cFrameWorkScope();
    ~cFrameWorkScope();
    cFrameWorkScope(const cFrameWorkScope&) = delete;
    cFrameWorkScope& operator=(const cFrameWorkScope&) = delete;
};

// Marks the calling thread as working ahead of the frames, or no longer (which lets it on every
// processor again). The helpers RunParallelJobs starts take the mark of the thread that spreads
// the jobs.
void SetWorkingAhead(bool ahead);
bool WorkingAhead();

// Called before each piece of work. On a thread working ahead: keeps the thread off the
// processors the threads making and showing frames were last seen on (in the last second), as
// long as one processor is left to it; then, while a frame is being made, waits until it ends
// (even if the next begins at once), `stop` is set (followed by WakeWorkAhead) or
// kLongestGiveWayMs have passed (a frame that waits on the player, as a message box does).
// Returns at once on any other thread, so the same code serves a load that runs in the frame
// itself.
void GiveWayToFrames(const std::atomic<bool>* stop = nullptr);
// Wakes the threads giving way so that they see the stop just set.
void WakeWorkAhead();

inline constexpr int kLongestGiveWayMs = 200;

// Frames being made now (tests).
int FramesBeingMade();
