#include "gfx/bitmap_cache.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "base/parallel_jobs.h"
#include "base/work_ahead.h"

namespace {

struct Cache {
    std::mutex mutex;
    int holders = 0;
    std::map<std::string, std::shared_ptr<const BitmapImage>> pictures;
};

Cache& TheCache() {
    static Cache* cache = new Cache();
    return *cache;
}

std::shared_ptr<const BitmapImage> Decode(const std::string& path, std::string* error) {
    auto image = std::make_shared<BitmapImage>();
    if (!LoadBitmapFile(path, image.get(), error)) return nullptr;
    return image;
}

// Puts a decoded picture in the cache while it is held; the picture kept is returned.
std::shared_ptr<const BitmapImage> Keep(const std::string& path,
                                        std::shared_ptr<const BitmapImage> image) {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    if (c.holders == 0) return image;
    return c.pictures.emplace(path, std::move(image)).first->second;
}

}  // namespace

std::shared_ptr<const BitmapImage> LoadBitmapShared(const std::string& cp932Path,
                                                    std::string* error) {
    Cache& c = TheCache();
    {
        std::lock_guard lock(c.mutex);
        if (c.holders > 0) {
            auto it = c.pictures.find(cp932Path);
            if (it != c.pictures.end()) return it->second;
        }
    }
    auto image = Decode(cp932Path, error);
    return image ? Keep(cp932Path, std::move(image)) : nullptr;
}

void PrefetchBitmaps(const std::vector<std::string>& cp932Paths, const std::atomic<bool>* stop) {
    std::vector<std::string> wanted;
    {
        Cache& c = TheCache();
        std::lock_guard lock(c.mutex);
        if (c.holders == 0) return;
        for (const std::string& path : cp932Paths)
            if (!path.empty() && !c.pictures.count(path)) wanted.push_back(path);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.empty()) return;
    // The calling thread decodes too, with a few helpers; one picture at a time each.
    RunParallelJobs(
        wanted.size(),
        [&](size_t i) {
            GiveWayToFrames(stop);
            if (stop && stop->load()) return;
            std::string ignored;
            if (auto image = Decode(wanted[i], &ignored)) Keep(wanted[i], std::move(image));
        },
        "bitmap decoder");
}

cBitmapCacheHold::cBitmapCacheHold() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    ++c.holders;
}

cBitmapCacheHold::~cBitmapCacheHold() {
    std::map<std::string, std::shared_ptr<const BitmapImage>> dropped;
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    if (--c.holders == 0) dropped.swap(c.pictures);
}

size_t CachedBitmapCount() {
    Cache& c = TheCache();
    std::lock_guard lock(c.mutex);
    return c.pictures.size();
}

void cBitmapPrefetch::Start(std::vector<std::string> cp932Paths,
                            std::function<void(const std::atomic<bool>& stop)> then) {
    Stop();
    m_stop = false;
    m_hold = std::make_unique<cBitmapCacheHold>();
    auto paths = std::make_shared<const std::vector<std::string>>(std::move(cp932Paths));
    // Without a thread to be had the pictures are decoded where they are used, as without it.
    const bool started = m_thread.Start([this, paths, then = std::move(then)] {
        // Done while frames are shown: each picture waits for the frame being made.
        SetWorkingAhead(true);
        PrefetchBitmaps(*paths, &m_stop);
        if (then && !m_stop.load()) then(m_stop);
    });
    if (!started) m_hold.reset();
}

void cBitmapPrefetch::Finish() {
    m_thread.Wait();
    m_hold.reset();
}

void cBitmapPrefetch::Stop() {
    m_stop = true;
    WakeWorkAhead();
    Finish();
}

void cBitmapPrefetch::StopWithoutWaiting() {
    m_stop = true;
    WakeWorkAhead();
    m_hold.reset();
}
