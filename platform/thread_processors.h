#pragma once
// Which processors threads run on. A thread woken on a processor that another thread of the
// program holds waits there until that one's turn ends (milliseconds), however many other
// processors stand idle: work done ahead of the frames keeps off the processors of the threads
// that make and show them.
#include <vector>

namespace platform {

// The processor the calling thread runs on now, or -1 where that is not known.
int CurrentProcessor();

// The calling thread makes or shows frames: notes the processor it is on now. A thread that
// notes nothing for a second is forgotten.
void NoteFrameThread();

// The processors of the threads that made or showed frames in the last second.
std::vector<int> FrameThreadProcessors();

// Keeps the calling thread off the processors of the frame threads, of those the process may
// use, as long as at least one is left to it; asks the system only when they changed since the
// thread's last call. True when the thread is kept off them all (and there are some).
bool KeepThreadOffFrameProcessors();

// Lets the calling thread on every processor of the process again.
void LetThreadOnAllProcessors();

// Forgets every frame thread at once (tests).
void ForgetFrameThreads();

}  // namespace platform
