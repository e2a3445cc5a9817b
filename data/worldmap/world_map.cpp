#include "data/worldmap/world_map.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/record/record_json.h"
#include "platform/text_encoding.h"

cWorldMap WorldMap;

namespace {

// Files before 812 had ten fixed chips: five walls, then five open cells.
constexpr int32_t kFixedChipsBelow = 812;
constexpr int32_t kFixedChipCount = 10;

}  // namespace

void CalcPitchShift(int32_t& pitch, int32_t& shift, int32_t width) {
    shift = 0;
    for (int32_t rest = width - 1; rest > 0; rest /= 2) ++shift;
    pitch = 1 << shift;
}

// ---- stage entries and nodes ----

void cWorldMapStage::AfterRead(const ReadContext& ctx) {
    if (ctx.version <= 208) nRequiredTotal = 0;
}

bool CompareMapValue(int32_t comparison, int64_t v, int64_t d) {
    switch (comparison) {
        case 0:
            return v == d;
        case 1:
            return v != d;
        case 2:
            return v >= d;
        case 3:
            return v <= d;
        case 4:
            return v > d;
        case 5:
            return v < d;
        case 6:
            return d == 0 || (v < 0 ? -v : v) % d == 0;
        case 7:
            return d != 0 && (v < 0 ? -v : v) % d != 0;
        default:
            return false;
    }
}

bool cWorldMapStage::IsActive(const std::vector<int32_t>& clearFlags,
                              const std::vector<int32_t>& variables, int64_t total) const {
    if (nPrerequisite > 0) {
        const size_t flag = static_cast<size_t>(nPrerequisite);
        if (flag >= clearFlags.size() || clearFlags[flag] == 0) return false;
    }
    if (nVariable != 0) {
        const int64_t value = (nVariable > 0 && static_cast<size_t>(nVariable) < variables.size())
                                  ? variables[static_cast<size_t>(nVariable)]
                                  : 0;
        if (!CompareMapValue(nComparison, value, nTestValue)) return false;
    }
    return total >= nRequiredTotal;
}

const cWorldMapStage* cWorldMapNode::FindActiveStage(const std::vector<int32_t>& clearFlags,
                                                     const std::vector<int32_t>& variables,
                                                     int64_t total) const {
    for (const cWorldMapStage& stage : Stages) {
        if (stage.IsActive(clearFlags, variables, total)) return &stage;
    }
    return nullptr;
}

// ---- the map ----

void cWorldMap::SetDefaults() {
    Clear();
    strName = SJ("ワールド");
    nStartX = 9;
    nStartY = 7;
    nBackColor = 16;
    bBackPicture = 0;
    SetSize(20, 15);
    Nodes.clear();
    NodeTemplates.assign(1, cWorldMapNode{});
    NodeTemplates[0].strName = SJ("デフォルト");
}

bool cWorldMap::SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxWorldMapSize || height > kMaxWorldMapSize) {
        return false;
    }
    const int32_t oldWidth = nWidth, oldHeight = nHeight, oldShift = nPitchShift;
    std::vector<int32_t> oldCells;
    oldCells.swap(Cells);
    if (!GridFits()) oldCells.clear();  // nothing addressable to keep
    nWidth = width;
    nHeight = height;
    CalcPitchShift(nPitch, nPitchShift, width);
    Cells.assign(static_cast<size_t>(height) * static_cast<size_t>(nPitch), 0);
    if (!oldCells.empty()) {
        for (int32_t y = 0; y < std::min(oldHeight, height); ++y) {
            for (int32_t x = 0; x < std::min(oldWidth, width); ++x) {
                const size_t from = static_cast<size_t>(x) + (static_cast<size_t>(y) << oldShift);
                if (from < oldCells.size()) {
                    Cells[static_cast<size_t>(x) + (static_cast<size_t>(y) << nPitchShift)] =
                        oldCells[from];
                }
            }
        }
    }
    return true;
}

void cWorldMap::Normalize() {
    if (nStartX >= nWidth) nStartX = nWidth - 1;
    if (nStartY >= nHeight) nStartY = nHeight - 1;
    // A negative start cell would put the hero of a new game outside the grid.
    nStartX = std::max(nStartX, 0);
    nStartY = std::max(nStartY, 0);
    const uint32_t chipCount = static_cast<uint32_t>(Chips.size());
    for (int32_t y = 0; GridFits() && y < nHeight; ++y) {
        for (int32_t x = 0; x < nWidth; ++x) {
            const size_t at = static_cast<size_t>(x) + (static_cast<size_t>(y) << nPitchShift);
            if (at < Cells.size() && static_cast<uint32_t>(Cells[at]) >= chipCount) Cells[at] = 0;
        }
    }
    std::erase_if(
        Nodes, [&](const cWorldMapNode& node) { return node.nX >= nWidth || node.nY >= nHeight; });
    // Entries index the progress's cleared flags and common variables.
    for (cWorldMapNode& node : Nodes) {
        for (cWorldMapStage& stage : node.Stages) {
            stage.nStageNumber = std::clamp(stage.nStageNumber, 0, kClearFlagCount - 1);
            stage.nPrerequisite = std::clamp(stage.nPrerequisite, 0, kClearFlagCount - 1);
            stage.nVariable = std::clamp(stage.nVariable, 0, kCommonVariableCount - 1);
        }
    }
}

void cWorldMap::AfterRead(const ReadContext& ctx) {
    if (ctx.version < kFixedChipsBelow) {
        Chips.resize(kFixedChipCount);
        for (int32_t i = 0; i < kFixedChipCount; ++i) {
            cWorldMapChip& chip = Chips[static_cast<size_t>(i)];
            chip.nPictureCell = i;
            chip.bImpassable = i < 5 ? 1 : 0;
            chip.strName = i < 5 ? SJ("移動不可") : SJ("移動可");
            chip.strNote.clear();
        }
    }
    Normalize();
}

const cWorldMapNode* cWorldMap::FindNodeAt(int32_t x, int32_t y) const {
    for (const cWorldMapNode& node : Nodes) {
        if (node.nX == x && node.nY == y) return &node;
    }
    return nullptr;
}

bool cWorldMap::FindStage(const std::string& name, int32_t numbered, int32_t numberA,
                          int32_t numberB) const {
    for (const cWorldMapNode& node : Nodes) {
        for (const cWorldMapStage& stage : node.Stages) {
            if (stage.nKind != WMSTAGE_WORLD) continue;
            // The base name: extension removed (the last dot, wherever it is), then a final
            // "-1" part cut at its hyphen; the dot marks the end of the base.
            std::string base = stage.strStageFile;
            const size_t dot = base.rfind('.');
            if (dot != std::string::npos) base.resize(dot);
            const size_t series = base.rfind("-1");
            if (series != std::string::npos) base.resize(series);
            base += '.';
            if (base != name) continue;
            if (numbered == 0) {
                if (stage.bNumbered == 0) return true;
            } else if (stage.bNumbered != 0 && stage.nNumberA == numberA &&
                       stage.nNumberB == numberB) {
                return true;
            }
        }
    }
    return false;
}

bool cWorldMap::GridFits() const {
    return nWidth >= 1 && nHeight >= 1 && nWidth <= kMaxWorldMapSize &&
           nHeight <= kMaxWorldMapSize && nPitchShift >= 0 && nPitchShift <= kMaxPitchShift &&
           nPitch == (1 << nPitchShift) && nPitch >= nWidth;
}

int32_t cWorldMap::CellAt(int32_t x, int32_t y) const {
    if (!GridFits() || x < 0 || y < 0 || x >= nWidth || y >= nHeight) return 0;
    const size_t at = static_cast<size_t>(x) + (static_cast<size_t>(y) << nPitchShift);
    return at < Cells.size() ? Cells[at] : 0;
}

const cWorldMapChip& cWorldMap::ChipOf(int32_t chip) const {
    static const cWorldMapChip kPlainChip;
    if (chip < 0 || static_cast<size_t>(chip) >= Chips.size()) return kPlainChip;
    return Chips[static_cast<size_t>(chip)];
}

// ---- the cell list ----

void cWorldMap::ReadCells(DataReader& in, cWorldMap& map) {
    if (map.nWidth < 1 || map.nHeight < 1 || map.nWidth > kMaxWorldMapSize ||
        map.nHeight > kMaxWorldMapSize) {
        in.Fail("world map size %d x %d", map.nWidth, map.nHeight);
    }
    // Every cell is addressed through the stored shift: it must describe a row wide enough.
    if (!map.GridFits()) {
        in.Fail("world map row stride %d (shift %d) does not fit width %d", map.nPitch,
                map.nPitchShift, map.nWidth);
    }
    const int32_t count = in.Count(sizeof(int32_t), kMaxValueCount);
    map.Cells.resize(static_cast<size_t>(count));
    in.Bytes(map.Cells.data(), sizeof(int32_t) * static_cast<size_t>(count));
    const size_t expected = static_cast<size_t>(map.nHeight) * static_cast<size_t>(map.nPitch);
    if (map.Cells.size() != expected) {
        in.Warn("world map holds %d cells where its grid has %zu", count, expected);
        map.Cells.resize(expected, 0);
    }
}

void cWorldMap::WriteCells(DataWriter& out, cWorldMap& map) {
    out.I32(static_cast<int32_t>(map.Cells.size()));
    out.Bytes(map.Cells.data(), sizeof(int32_t) * map.Cells.size());
}

void cWorldMap::CellsToJson(const cWorldMap& map, rec::Json& j) {
    rec::Json cells = rec::Json::array();
    for (int32_t cell : map.Cells) cells.push_back(cell);
    j["cells"] = std::move(cells);
}

void cWorldMap::CellsFromJson(cWorldMap& map, const rec::Json& j) {
    const auto it = j.find("cells");
    if (it == j.end()) return;
    if (!it->is_array()) rec::JsonFail(".cells", "expected an array");
    if (!map.GridFits()) {
        rec::JsonFail(".pitchShift", "width, height, pitch and pitch shift do not describe a grid");
    }
    map.Cells.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        map.Cells[i] = rec::ScalarFromJson<int32_t>((*it)[i], ".cells[" + std::to_string(i) + "]");
    }
}

int32_t WorldMapEntryIndex(const cWorldMap& map, const cWorldMapStage* entry) {
    int32_t index = 0;
    for (const cWorldMapNode& node : map.Nodes) {
        for (const cWorldMapStage& stage : node.Stages) {
            if (&stage == entry) return index;
            ++index;
        }
    }
    return -1;
}

const cWorldMapStage* WorldMapEntryAt(const cWorldMap& map, int32_t index) {
    if (index < 0) return nullptr;
    for (const cWorldMapNode& node : map.Nodes) {
        if (static_cast<size_t>(index) < node.Stages.size())
            return &node.Stages[static_cast<size_t>(index)];
        index -= static_cast<int32_t>(node.Stages.size());
    }
    return nullptr;
}
