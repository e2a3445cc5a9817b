#include "base/work_ahead.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/thread_processors.h"

namespace {

struct Frames {
    std::mutex mutex;
    std::condition_variable made;
    int making = 0;
    uint64_t ended = 0;  // times no frame was left being made
};

Frames& TheFrames() {
    static Frames* frames = new Frames();
    return *frames;
}

thread_local bool t_workingAhead = false;

}  // namespace

cFrameWorkScope::cFrameWorkScope() {
    platform::NoteFrameThread();
    Frames& f = TheFrames();
    std::lock_guard lock(f.mutex);
    ++f.making;
}

cFrameWorkScope::~cFrameWorkScope() {
    Frames& f = TheFrames();
    std::lock_guard lock(f.mutex);
    if (--f.making > 0) return;
    ++f.ended;
    f.made.notify_all();
}

void SetWorkingAhead(bool ahead) {
    if (!ahead) platform::LetThreadOnAllProcessors();
    t_workingAhead = ahead;
}

bool WorkingAhead() {
    return t_workingAhead;
}

void GiveWayToFrames(const std::atomic<bool>* stop) {
    if (!t_workingAhead) return;
    Frames& f = TheFrames();
    // Off the frames' processors first: a piece that still runs when the next frame begins
    // leaves that frame its own processor.
    platform::KeepThreadOffFrameProcessors();
    std::unique_lock lock(f.mutex);
    // Until the frame ends, even if the next one begins before this thread runs again (frames
    // made back to back): at least one piece between two frames.
    const uint64_t ended = f.ended;
    f.made.wait_for(lock, std::chrono::milliseconds(kLongestGiveWayMs),
                    [&] { return f.making == 0 || f.ended != ended || (stop && stop->load()); });
}

void WakeWorkAhead() {
    Frames& f = TheFrames();
    // Under the lock, so that a thread between its check of the stop and its wait still wakes.
    std::lock_guard lock(f.mutex);
    f.made.notify_all();
}

int FramesBeingMade() {
    Frames& f = TheFrames();
    std::lock_guard lock(f.mutex);
    return f.making;
}
