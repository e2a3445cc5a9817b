#include "play/map_cells_ahead.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/work_ahead.h"
#include "play/play_scene.h"

namespace {

struct CellsAhead {
    std::mutex mutex;
    std::vector<cMapCell> cells;
};

CellsAhead& Ahead() {
    static CellsAhead* ahead = new CellsAhead();
    return *ahead;
}

}  // namespace

size_t PlayMapCellCount(int width, int height) {
    const size_t rows = static_cast<size_t>(std::max(height, 0)) + 2 * kPlayMapMargin;
    return rows << MapRowShift(width);
}

void MakeEmptyMapCellsAhead(size_t count, const std::atomic<bool>* stop) {
    const auto stopped = [stop] { return stop && stop->load(); };
    // New memory written page by page: in pieces, each giving way to the frame being made.
    constexpr size_t kCellsAPiece = 4096;
    std::vector<cMapCell> cells;
    cells.reserve(count);
    while (cells.size() < count) {
        GiveWayToFrames(stop);
        if (stopped()) return;
        cells.resize(std::min(count, cells.size() + kCellsAPiece));
    }
    std::vector<cMapCell> dropped;
    CellsAhead& a = Ahead();
    std::lock_guard lock(a.mutex);
    // Checked under the lock: a set-up sets the stop before it takes the cells, so these are
    // either taken by it or never kept.
    if (stopped()) return;  // the cells go after the lock, as the dropped ones do
    dropped.swap(a.cells);
    a.cells.swap(cells);
}

std::vector<cMapCell> TakeEmptyMapCells(size_t count) {
    std::vector<cMapCell> cells;
    {
        CellsAhead& a = Ahead();
        std::lock_guard lock(a.mutex);
        cells.swap(a.cells);
    }
    if (cells.size() != count) cells.assign(count, cMapCell());
    return cells;
}

void DropEmptyMapCells() {
    std::vector<cMapCell> dropped;
    CellsAhead& a = Ahead();
    std::lock_guard lock(a.mutex);
    dropped.swap(a.cells);
}
