// Flows and commands from a file: any bytes must give a load or a clear failure, never a
// crash. What loads must save, load again and save to the same bytes, and its JSON dump must
// build the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/behaviour/flow_set.h"
#include "data/record/data_file.h"
#include "data/record/record_json.h"
#include "data/stage/palette.h"

namespace {

// A small project: tables of one entry and of none sit beside ordinary ones, so that every
// repair meets its edge.
const DataRefs& Refs() {
    static const std::vector<cEdBlock> blocks(3);
    static const std::vector<cEdChara> charas(1);
    static const std::vector<cEdItem> items(0);
    static const DataRefs refs = [] {
        DataRefs r;
        r.db.bKnown = true;
        r.db.nAnime = 4;
        r.db.nAnimeSet = 1;
        r.db.nBmpCharaExc = 1;
        r.db.nCharaEffect = 0;
        r.db.nEffect = 5;
        r.db.nScrEffect = 2;
        r.db.nPicture = 3;
        r.db.nSound = 6;
        r.db.nBgm = 1;
        r.db.nSwordType = 3;
        r.db.swordFrameTimes = {{1, 2}, {5000, 6000}, {}};
        r.common = {&blocks, &charas, &items};
        r.stage = {&blocks, &charas, &items};
        return r;
    }();
    return refs;
}

std::vector<uint8_t> Save(cFlowSet& set) {
    WriteContext options;
    options.refs = &Refs();
    return BuildDataBytes(options, [&](DataWriter& out) { rec::WriteRecord(out, set); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadContext options;
    options.refs = &Refs();
    options.bKeepTestFlows = size % 2 == 0;
    const auto read = [&](const uint8_t* bytes, size_t n, cFlowSet& set) {
        return ReadDataBytes(bytes, n, "fuzz.flw4", options,
                             [&](DataReader& in) { rec::ReadRecord(in, set); });
    };

    cFlowSet set;
    if (!read(data, size, set).Ok()) return 0;
    for (cEdFlow& flow : set.flows) flow.ClampCmdRefs(Refs());
    for (cEdCommand& command : set.commands) ClampCmdPaletteRefs(command, Refs());

    const std::vector<uint8_t> saved = Save(set);
    cFlowSet again;
    if (!read(saved.data(), saved.size(), again).Ok()) std::abort();
    if (Save(again) != saved) std::abort();

    cFlowSet rebuilt;
    rec::RecordFromJson(rec::Json::parse(rec::RecordToJson(again).dump()), rebuilt);
    if (Save(rebuilt) != saved) std::abort();
    return 0;
}
