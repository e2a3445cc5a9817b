#pragma once
// Decoded pictures kept while a holder wants them: the play scene holds the cache open from its
// start to its end, so each picture of a stage is read and decoded once, however many surfaces
// are made of it (a character sheet makes four, a mirrored one decodes again for its strips)
// and however often the stage is set up again after a miss. Without a holder every load decodes
// anew, as a one-off picture should. Pictures that fail to load are not kept: every attempt
// reports its failure.
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap_file.h"

// The decoded picture of `cp932Path` (as LoadBitmapFile reads it), from the cache while it is
// held open; null with the reason in `error` when it does not load. Thread-safe.
std::shared_ptr<const BitmapImage> LoadBitmapShared(const std::string& cp932Path,
                                                    std::string* error = nullptr);

// Decodes the named pictures into the held cache, spread over worker threads, and returns when
// all are in. Names already cached, empty or failing are passed over (their failure is reported
// where the picture is used). Nothing happens while the cache is not held.
void PrefetchBitmaps(const std::vector<std::string>& cp932Paths);

// Holds the cache open while it lives; the cache empties when the last holder goes.
class cBitmapCacheHold {
public:
    cBitmapCacheHold();
    ~cBitmapCacheHold();
    cBitmapCacheHold(const cBitmapCacheHold&) = delete;
    cBitmapCacheHold& operator=(const cBitmapCacheHold&) = delete;
};

// Pictures in the cache now (tests).
size_t CachedBitmapCount();
