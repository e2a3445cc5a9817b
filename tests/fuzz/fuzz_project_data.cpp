// The project's data files come from the game folder: any bytes must give a load or a clear
// failure, never a crash, and a file that loads must save and load again. The first byte picks
// the reader (the ten databases, the world map, the system data); the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/database/database.h"
#include "data/database/frame_tables.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"

namespace {

template <class Read, class Write>
bool Check(const uint8_t* data, size_t size, Read read, Write write) {
    const LoadStatus status = ReadDataBytes(data, size, "fuzz.dat", {}, read);
    if (!status.Ok()) return false;
    // What loaded is consistent enough to be written and read back.
    const std::vector<uint8_t> saved = BuildDataBytes({}, write);
    if (!ReadDataBytes(saved.data(), saved.size(), "saved.dat", {}, read).Ok()) std::abort();
    return true;
}

template <class T>
void CheckDb(const uint8_t* data, size_t size) {
    std::vector<T> list;
    const bool loaded = Check(
        data, size, [&](DataReader& in) { ReadDbList(in, list); },
        [&](DataWriter& out) { WriteDbList(out, list); });
    if (loaded && list.empty()) std::abort();  // entry 0 always exists
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t kind = data[0] % 12;
    ++data;
    --size;
    switch (kind) {
        case 0:
            CheckDb<cDbAnimeSet>(data, size);
            break;
        case 1: {
            std::vector<cDbAnime> anime;
            if (ReadDataBytes(data, size, "fuzz.dat", {}, [&](DataReader& in) {
                    ReadDbList(in, anime);
                }).Ok()) {
                std::vector<FrameTable> tables;
                BuildAnimeFrameTables(tables, anime);
            }
            CheckDb<cDbAnime>(data, size);
            break;
        }
        case 2:
            CheckDb<cDbBmpCharaExc>(data, size);
            break;
        case 3:
            CheckDb<cDbSwordType>(data, size);
            break;
        case 4:
            CheckDb<cDbEffect>(data, size);
            break;
        case 5:
            CheckDb<cDbCharaEffect>(data, size);
            break;
        case 6:
            CheckDb<cDbScrEffect>(data, size);
            break;
        case 7:
            CheckDb<cDbPicture>(data, size);
            break;
        case 8:
            CheckDb<cDbSound>(data, size);
            break;
        case 9:
            CheckDb<cDbBgm>(data, size);
            break;
        case 10: {
            cWorldMap map;
            Check(
                data, size, [&](DataReader& in) { rec::ReadRecord(in, map); },
                [&](DataWriter& out) { rec::WriteRecord(out, map); });
            for (int32_t y = -1; y <= std::min(map.nHeight, 40); ++y) {
                for (int32_t x = -1; x <= std::min(map.nWidth, 40); ++x) {
                    (void)map.ChipOf(map.CellAt(x, y));
                }
            }
            break;
        }
        default: {
            cSystemData system;
            Check(
                data, size, [&](DataReader& in) { rec::ReadRecord(in, system); },
                [&](DataWriter& out) { rec::WriteRecord(out, system); });
            (void)system.FontFaceName();
            (void)system.GetTextWindowX(320, 0, 29, 1);
            break;
        }
    }
    return 0;
}
