// Surfaces made from pictures away from the thread that loads them: side by side on helper
// threads during a load, or on a worker before it (a stage's set while the scene before play
// fades out). Either way the load writes each surface's game-log lines and judges its result in
// entry order, as if it had made them one after another.
#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/parallel_jobs.h"
#include "base/report_log.h"
#include "base/work_ahead.h"
#include "gfx/dd.h"
#include "gfx/dd_internal.h"

int CreateEntrySurface(DDSURFACEDATA* sd, const DDSURFACEFILE& entry) {
    return DDCreateSurfaceFromFile(sd, entry.szFile, entry.nColorKey, nDDBpp, entry.nMemory,
                                   entry.nMemoryType, entry.nAlias, entry.nIndexMap,
                                   entry.nMirrorWidth, entry.nMirrorHeight, 0);
}

namespace {

// Whether an entry's surface can be made off the calling thread: a DirectDraw surface from a
// picture is memory of its own that nothing else writes. A Direct3D texture takes its vertex
// buffer number and its place in the live list in load order, and an index map locks the
// surface, so those are made in the loop.
bool MadeAlone(const DDSURFACEFILE& entry) {
    return !DDIsD3D() && entry.szFile != DD_NOFILE && !entry.szFile.empty() && entry.nIndexMap == 0;
}

// What a DirectDraw surface from a picture takes from the display besides its record: the
// depth, the key colour and the colour 0 a surface the picture does not cover is filled with.
struct DisplayState {
    int bpp = 0;
    uint32_t transmit = 0;
    uint32_t colourZero = 0;
    bool operator==(const DisplayState&) const = default;
};

DisplayState CurrentDisplay() {
    return {nDDBpp, dwDDTransmit, PalNumToRGB(0)};
}

bool SameRecord(const DDSURFACEFILE& a, const DDSURFACEFILE& b) {
    return a.szFile == b.szFile && a.nColorKey == b.nColorKey && a.nMemory == b.nMemory &&
           a.nMemoryType == b.nMemoryType && a.nAlias == b.nAlias && a.nIndexMap == b.nIndexMap &&
           a.nMirrorWidth == b.nMirrorWidth && a.nMirrorHeight == b.nMirrorHeight;
}

// One entry's (or load job's) surface made before its load. Held in place (never moved) from its
// making to its taking: a surface's move touches the Direct3D live list, which belongs to the
// thread that draws.
struct SurfaceMadeEarly {
    int entry = -1;
    DDSURFACEFILE record;
    DDSURFACEDATA surface;
    MadeAhead result;
};

struct EarlySurfaces {
    std::mutex mutex;
    DisplayState display;
    std::vector<std::unique_ptr<SurfaceMadeEarly>> made;
};

EarlySurfaces& Early() {
    static EarlySurfaces* early = new EarlySurfaces();
    return *early;
}

}  // namespace

void MakePictureSurfacesAhead(const std::vector<DDSurfaceJob>& jobs, std::vector<MadeAhead>& made,
                              size_t fewest, const std::atomic<bool>* stop,
                              const std::function<void(size_t)>& onMade) {
    made.resize(jobs.size());
    std::vector<size_t> ahead;
    std::unordered_set<const DDSURFACEDATA*> taken;
    for (size_t k = 0; k < jobs.size(); ++k)
        if (made[k].made) taken.insert(jobs[k].surface);
    for (size_t k = 0; k < jobs.size(); ++k) {
        const DDSurfaceJob& job = jobs[k];
        if (made[k].made || !job.surface || !job.record || !MadeAlone(*job.record)) continue;
        if (taken.insert(job.surface).second) ahead.push_back(k);
    }
    if (ahead.empty() || ahead.size() < fewest) return;
    RunParallelJobs(
        ahead.size(),
        [&](size_t j) {
            GiveWayToFrames(stop);
            if (stop && stop->load()) return;
            const DDSurfaceJob& job = jobs[ahead[j]];
            MadeAhead& m = made[ahead[j]];
            HoldGameLogLinesOnThisThread(&m.lines);
            DDReleaseSurface(job.surface);
            m.code = CreateEntrySurface(job.surface, *job.record);
            HoldGameLogLinesOnThisThread(nullptr);
            m.made = true;
            if (onMade) onMade(ahead[j]);
        },
        "surface maker");
}

void DDCreateSurfacesFromFiles(const std::vector<DDSurfaceJob>& jobs,
                               const std::function<void(size_t, int)>& done) {
    std::vector<MadeAhead> ahead = TakeSurfacesMadeAhead(jobs, nullptr);
    MakePictureSurfacesAhead(jobs, ahead, 2);
    for (size_t k = 0; k < jobs.size(); ++k) {
        const DDSurfaceJob& job = jobs[k];
        MadeAhead& m = ahead[k];
        for (const std::string& line : m.lines) WriteGameLog(line);
        if (!m.made) DDReleaseSurface(job.surface);
        done(k, m.made ? m.code : CreateEntrySurface(job.surface, *job.record));
    }
}

void DDMakeSurfacesAhead(const std::vector<DDEntryRecord>& entries, const std::atomic<bool>* stop) {
    DDDropSurfacesMadeAhead();
    if (!bDDInitialized || DDIsD3D()) return;
    const DisplayState display = CurrentDisplay();
    std::vector<std::unique_ptr<SurfaceMadeEarly>> made;
    std::vector<DDSurfaceJob> jobs;
    for (const DDEntryRecord& e : entries) {
        if (!MadeAlone(e.record)) continue;
        auto early = std::make_unique<SurfaceMadeEarly>();
        early->entry = e.entry;
        early->record = e.record;
        jobs.push_back({&early->surface, &early->record});
        made.push_back(std::move(early));
    }
    EarlySurfaces& e = Early();
    {
        std::lock_guard lock(e.mutex);
        e.display = display;
    }
    // Each surface is kept as soon as it is made, so a load that begins before the last one is
    // done takes those finished and makes only the rest. Once `stop` is set (the load has
    // begun, or the player chose otherwise) a surface finished after is released: checked under
    // the lock, which the load takes only after setting the stop.
    std::vector<MadeAhead> results;
    MakePictureSurfacesAhead(jobs, results, 1, stop, [&](size_t k) {
        std::unique_ptr<SurfaceMadeEarly> early = std::move(made[k]);
        early->result = std::move(results[k]);
        std::lock_guard lock(e.mutex);
        if (!stop || !stop->load()) e.made.push_back(std::move(early));
    });
}

void DDDropSurfacesMadeAhead() {
    std::vector<std::unique_ptr<SurfaceMadeEarly>> dropped;
    EarlySurfaces& e = Early();
    std::lock_guard lock(e.mutex);
    dropped.swap(e.made);
}

std::vector<MadeAhead> TakeSurfacesMadeAhead(const std::vector<DDSurfaceJob>& jobs,
                                             const int* entries) {
    std::vector<MadeAhead> taken(jobs.size());
    std::vector<std::unique_ptr<SurfaceMadeEarly>> made;
    DisplayState display;
    {
        EarlySurfaces& e = Early();
        std::lock_guard lock(e.mutex);
        made.swap(e.made);
        display = e.display;
    }
    // Made for another display (a mode or palette changed since) they would be wrong.
    if (made.empty() || DDIsD3D() || display != CurrentDisplay()) return taken;
    for (size_t k = 0; k < jobs.size(); ++k) {
        const DDSurfaceJob& job = jobs[k];
        if (!job.surface || !job.record) continue;
        const int entry = entries ? entries[k] : kNoFixedEntry;
        for (std::unique_ptr<SurfaceMadeEarly>& early : made) {
            if (!early || early->entry != entry || !SameRecord(early->record, *job.record))
                continue;
            DDReleaseSurface(job.surface);
            *job.surface = std::move(early->surface);
            taken[k] = std::move(early->result);
            early.reset();
            break;
        }
    }
    // A load of fixed entries releases the rest made for fixed entries; those made for the jobs
    // of other loads wait for them.
    std::vector<std::unique_ptr<SurfaceMadeEarly>> waiting;
    for (std::unique_ptr<SurfaceMadeEarly>& early : made)
        if (early && (!entries || early->entry == kNoFixedEntry))
            waiting.push_back(std::move(early));
    if (!waiting.empty()) {
        EarlySurfaces& e = Early();
        std::lock_guard lock(e.mutex);
        for (std::unique_ptr<SurfaceMadeEarly>& early : waiting) e.made.push_back(std::move(early));
    }
    return taken;
}
