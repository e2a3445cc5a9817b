#include "data/database/frame_tables.h"

std::vector<FrameTable> AnimeFrameTables;
std::vector<FrameTable> EffectFrameTables;

namespace {

template <class Entry, class LockRule>
void BuildTables(std::vector<FrameTable>& tables, const std::vector<Entry>& entries,
                 LockRule lockOf) {
    tables.clear();
    tables.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& frames = entries[i].Frames;
        FrameTable& table = tables[i];
        table.reserve(frames.size() + 1);
        bool locked = false;
        for (const auto& frame : frames) {
            AnimeFrameRecord row{frame.nCell, ClampFrameTenths(frame.nDuration) * 6, 0};
            if (i == 0) {
                row.duration = 0;
                row.lock = 1;
            } else {
                locked = locked || lockOf(frame);
                row.lock = locked ? 1 : 0;
            }
            table.push_back(row);
        }
        table.push_back(i == 0 ? AnimeFrameRecord{kAnimeEndLoop, 0, 1}
                               : AnimeFrameRecord{kFrameTableEnd, 0, 0});
    }
}

}  // namespace

void BuildAnimeFrameTables(std::vector<FrameTable>& tables, const std::vector<cDbAnime>& anime) {
    BuildTables(tables, anime, [](const cDbAnimeFrame& f) { return f.bAction != 0; });
}

void BuildEffectFrameTables(std::vector<FrameTable>& tables, const std::vector<cDbEffect>& effect) {
    BuildTables(tables, effect, [](const cDbEffectFrame&) { return false; });
}
