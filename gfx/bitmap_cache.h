#pragma once
// Decoded pictures kept while a holder wants them: the play scene holds the cache open from its
// start to its end, so each picture of a stage is read and decoded once, however many surfaces
// are made of it (a character sheet makes four, a mirrored one decodes again for its strips)
// and however often the stage is set up again after a miss. Without a holder every load decodes
// anew, as a one-off picture should. Pictures that fail to load are not kept: every attempt
// reports its failure.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/worker_thread.h"
#include "gfx/bitmap_file.h"

// The decoded picture of `cp932Path` (as LoadBitmapFile reads it), from the cache while it is
// held open; null with the reason in `error` when it does not load. Thread-safe.
std::shared_ptr<const BitmapImage> LoadBitmapShared(const std::string& cp932Path,
                                                    std::string* error = nullptr);

// Decodes the named pictures into the held cache, spread over worker threads, and returns when
// all are in. Names already cached, empty or failing are passed over (their failure is reported
// where the picture is used). Nothing happens while the cache is not held. With `stop`, pictures
// not begun once it is set are passed over.
void PrefetchBitmaps(const std::vector<std::string>& cp932Paths,
                     const std::atomic<bool>* stop = nullptr);

// Holds the cache open while it lives; the cache empties when the last holder goes.
class cBitmapCacheHold {
public:
    cBitmapCacheHold();
    ~cBitmapCacheHold();
    cBitmapCacheHold(const cBitmapCacheHold&) = delete;
    cBitmapCacheHold& operator=(const cBitmapCacheHold&) = delete;
};

// Pictures decoded on a worker thread ahead of their use, while something else shows (a stage's
// pictures while the player confirms the stage and during the fade after), and what is made of
// them there. The prefetch holds the cache open from its start until it is finished or stopped.
// Its threads work ahead of the frames (base/work_ahead.h): at the frames' priority, one picture
// or surface at a time, each begun only while no frame is being made.
class cBitmapPrefetch {
public:
    cBitmapPrefetch() = default;
    ~cBitmapPrefetch() { Stop(); }
    cBitmapPrefetch(const cBitmapPrefetch&) = delete;
    cBitmapPrefetch& operator=(const cBitmapPrefetch&) = delete;

    // Starts decoding the pictures, then runs `then` on the same worker with the stop flag
    // (surfaces made of the pictures); a prefetch still running is stopped first.
    void Start(std::vector<std::string> cp932Paths,
               std::function<void(const std::atomic<bool>& stop)> then = {});
    // Waits for the decoding to end, then lets go of the cache: a holder of its own (the scene
    // that uses the pictures) keeps them. Nothing happens while none runs.
    void Finish();
    // Ends it early: the workers begin nothing more and leave once the pieces they are on are
    // done (one picture or surface each); what was decoded goes with the hold unless someone
    // else holds the cache. A user that does the rest itself (the play scene's set-up) takes
    // over what was done this way and waits for no more than those pieces.
    void Stop();
    // Ends it without waiting (the player chose otherwise): no picture is begun from now on and
    // the hold is let go, while the pieces under way are finished on their workers (kept if
    // someone else holds the cache by then). The thread is waited for at the next start or stop.
    void StopWithoutWaiting();
    bool Holding() const { return m_hold != nullptr; }

private:
    std::atomic<bool> m_stop{false};
    std::unique_ptr<cBitmapCacheHold> m_hold;
    cThread m_thread{"picture prefetch"};
};

// Pictures in the cache now (tests).
size_t CachedBitmapCount();
