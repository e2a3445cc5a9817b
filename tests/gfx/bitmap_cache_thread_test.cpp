// The decoded-picture cache: pictures are shared while it is held and read anew once it is not;
// failures are never kept; a prefetch decodes on worker threads exactly what a load would give.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/work_ahead.h"
#include "gfx/bitmap_cache.h"
#include "gfx/bitmap_file.h"
#include "support/temp_dir.h"

namespace {

using quorvex::test::TempDir;

std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A 3 x 2 picture, every pixel `colour`.
std::string Picture(uint32_t colour) {
    return Bytes(EncodeBitmap24(3, 2, std::vector<uint32_t>(6, colour)));
}

TEST(BitmapCache, SharesPicturesOnlyWhileHeld) {
    TempDir dir;
    dir.WriteFile("bmp/a.bmp", Picture(0x112233));

    // Not held: every load reads the file.
    auto first = LoadBitmapShared("bmp\\a.bmp");
    ASSERT_TRUE(first);
    EXPECT_NE(first, LoadBitmapShared("bmp\\a.bmp"));
    EXPECT_EQ(CachedBitmapCount(), 0u);

    {
        cBitmapCacheHold hold;
        auto held = LoadBitmapShared("bmp\\a.bmp");
        ASSERT_TRUE(held);
        // The file changing on disk no longer matters: the stage keeps what it decoded.
        dir.WriteFile("bmp/a.bmp", Picture(0x445566));
        auto again = LoadBitmapShared("bmp\\a.bmp");
        EXPECT_EQ(held, again);
        EXPECT_EQ(again->Pixel(2, 1), 0x112233u);
        {
            cBitmapCacheHold nested;
            EXPECT_EQ(LoadBitmapShared("bmp\\a.bmp"), held);
        }
        // The inner holder going does not empty a cache the outer one still holds.
        EXPECT_EQ(CachedBitmapCount(), 1u);
    }
    EXPECT_EQ(CachedBitmapCount(), 0u);
    auto fresh = LoadBitmapShared("bmp\\a.bmp");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Pixel(0, 0), 0x445566u);
}

TEST(BitmapCache, KeepsNoFailureAndNamesTheFile) {
    TempDir dir;
    cBitmapCacheHold hold;
    std::string error;
    EXPECT_FALSE(LoadBitmapShared("bmp\\missing.bmp", &error));
    EXPECT_NE(error.find("missing.bmp"), std::string::npos) << error;
    dir.WriteFile("bmp/bad.bmp", "BM not a bitmap");
    EXPECT_FALSE(LoadBitmapShared("bmp\\bad.bmp", &error));
    EXPECT_NE(error.find("bad.bmp"), std::string::npos) << error;
    EXPECT_EQ(CachedBitmapCount(), 0u);
    // A file that appears later loads: the failure was not remembered.
    dir.WriteFile("bmp/missing.bmp", Picture(0x010203));
    EXPECT_TRUE(LoadBitmapShared("bmp\\missing.bmp"));
}

TEST(BitmapCache, PrefetchDecodesOnWorkersWhatALoadGives) {
    TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 24; ++i) {
        dir.WriteFile("bmp/p" + std::to_string(i) + ".bmp",
                      Picture(0x010101u * static_cast<uint32_t>(i)));
        names.push_back("bmp\\p" + std::to_string(i) + ".bmp");
    }
    // Duplicates, empty and missing names are passed over.
    names.push_back(names[0]);
    names.push_back("");
    names.push_back("bmp\\none.bmp");

    PrefetchBitmaps(names);  // not held: nothing is kept
    EXPECT_EQ(CachedBitmapCount(), 0u);

    cBitmapCacheHold hold;
    PrefetchBitmaps(names);
    EXPECT_EQ(CachedBitmapCount(), 24u);
    for (int i = 0; i < 24; ++i) {
        auto image = LoadBitmapShared(names[static_cast<size_t>(i)]);
        ASSERT_TRUE(image) << i;
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->Pixel(1, 1), 0x010101u * static_cast<uint32_t>(i)) << i;
    }
    PrefetchBitmaps(names);  // all there already
    EXPECT_EQ(CachedBitmapCount(), 24u);
}

// Names of `count` pictures written to `dir`, picture i every pixel 0x010101 * i.
std::vector<std::string> WritePictures(const TempDir& dir, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        dir.WriteFile("bmp/p" + std::to_string(i) + ".bmp",
                      Picture(0x010101u * static_cast<uint32_t>(i)));
        names.push_back("bmp\\p" + std::to_string(i) + ".bmp");
    }
    return names;
}

TEST(BitmapCache, APrefetchOnAWorkerIsTakenOverByTheHolderThatUsesIt) {
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 24);
    cBitmapPrefetch prefetch;
    prefetch.Start(names);
    EXPECT_TRUE(prefetch.Holding());
    {
        // The scene that uses the pictures holds the cache, then takes them over.
        cBitmapCacheHold scene;
        prefetch.Finish();
        EXPECT_FALSE(prefetch.Holding());
        EXPECT_EQ(CachedBitmapCount(), 24u);
        for (int i = 0; i < 24; ++i) {
            auto image = LoadBitmapShared(names[static_cast<size_t>(i)]);
            ASSERT_TRUE(image) << i;
            EXPECT_EQ(image->Pixel(2, 1), 0x010101u * static_cast<uint32_t>(i)) << i;
        }
    }
    EXPECT_EQ(CachedBitmapCount(), 0u);
    prefetch.Finish();  // nothing running: nothing happens
}

TEST(BitmapCache, AnEndedOrReplacedPrefetchKeepsNothing) {
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 48);
    {
        // Stopped at once (the player quits during the fade): whatever it decoded goes.
        cBitmapPrefetch prefetch;
        prefetch.Start(names);
        prefetch.Stop();
        EXPECT_FALSE(prefetch.Holding());
        EXPECT_EQ(CachedBitmapCount(), 0u);
        // Destroyed while running: the destructor stops it.
        prefetch.Start(names);
    }
    EXPECT_EQ(CachedBitmapCount(), 0u);

    // Another start replaces the one running: only the second set is held at the end.
    cBitmapPrefetch prefetch;
    const std::vector<std::string> first(names.begin(), names.begin() + 24);
    const std::vector<std::string> second(names.begin() + 24, names.end());
    prefetch.Start(first);
    prefetch.Start(second);
    cBitmapCacheHold scene;
    prefetch.Finish();
    EXPECT_EQ(CachedBitmapCount(), 24u);
    for (const std::string& name : second) {
        std::string error;
        EXPECT_TRUE(LoadBitmapShared(name, &error)) << error;
    }
    EXPECT_EQ(CachedBitmapCount(), 24u) << "every picture of the second set was already in";
}

TEST(BitmapCache, AStopSetBeforeThePrefetchDecodesNothing) {
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 8);
    cBitmapCacheHold hold;
    const std::atomic<bool> stop{true};
    PrefetchBitmaps(names, &stop);
    EXPECT_EQ(CachedBitmapCount(), 0u);
}

TEST(BitmapCache, APrefetchGivesWayToEachFrameAtTheFramesPriority) {
    // Decoded while frames are shown: at the frames' own priority, so a busy machine does not
    // starve it, and no picture is begun while a frame is being made.
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 8);
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    std::atomic<int> nice{-100};
    cBitmapCacheHold scene;
    cBitmapPrefetch prefetch;
    {
        cFrameWorkScope frame;
        prefetch.Start(names, [&](const std::atomic<bool>&) {
            nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
        });
        // Well under the longest give-way (a frame that waits on the player).
        std::this_thread::sleep_for(std::chrono::milliseconds(kLongestGiveWayMs / 10));
        EXPECT_EQ(CachedBitmapCount(), 0u) << "a picture was begun while the frame was made";
    }
    prefetch.Finish();
    EXPECT_EQ(CachedBitmapCount(), 8u);
    EXPECT_EQ(nice.load(), own);
}

TEST(BitmapCache, AStopDuringAFrameEndsThePrefetchAtOnce) {
    // The play scene's set-up runs in a frame and stops the prefetch there, waiting for the
    // pieces under way: workers giving way to that frame leave at once instead.
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 8);
    cBitmapCacheHold scene;
    cBitmapPrefetch prefetch;
    bool thenRan = false;
    cFrameWorkScope frame;
    prefetch.Start(names, [&](const std::atomic<bool>&) { thenRan = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(kLongestGiveWayMs / 10));
    const auto stopped = std::chrono::steady_clock::now();
    prefetch.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped,
              std::chrono::milliseconds(kLongestGiveWayMs));
    EXPECT_EQ(CachedBitmapCount(), 0u);
    EXPECT_FALSE(thenRan);
    EXPECT_FALSE(prefetch.Holding());
}

// A player who leaves the confirmation ends the prefetch of the stage offered without waiting
// for the work under way: the frame goes on at once. Here the worker's last step stays blocked
// until the test lets it go (or five seconds pass, so a stop that waited would show as a
// failure, not a hang).
TEST(BitmapCache, APrefetchStoppedWithoutWaitingLeavesItsWorkToItself) {
    TempDir dir;
    const std::vector<std::string> names = WritePictures(dir, 4);
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, released = false, left = false;
    bool stopSeen = false;
    cBitmapPrefetch prefetch;
    prefetch.Start(names, [&](const std::atomic<bool>& stop) {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return released; });
        stopSeen = stop.load();
        left = true;
    });
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return entered; }));
    }
    cBitmapCacheHold scene;
    prefetch.StopWithoutWaiting();
    {
        std::lock_guard lock(mutex);
        EXPECT_FALSE(left) << "the stop waited for the worker";
        released = true;
        changed.notify_all();
    }
    EXPECT_FALSE(prefetch.Holding());
    // The four pictures were decoded before the blocked step: the scene's hold keeps them.
    EXPECT_EQ(CachedBitmapCount(), 4u);
    prefetch.Stop();  // the thread is waited for here
    EXPECT_TRUE(left);
    EXPECT_TRUE(stopSeen) << "the worker was told to begin nothing more";
}

}  // namespace
