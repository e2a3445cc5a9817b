#include "engine/cmd_params.h"

#include <array>
#include <utility>

#include "engine/cmd_table.h"
#include "platform/text_encoding.h"

std::vector<std::vector<cCmdParamDesc>> CmdParamTable;

void BuildCmdParamTable() {
    CmdParamTable.assign(kCharaCmdKindCount, {});
    for (const CharaCmdRow& row : kCharaCmds) {
        std::vector<cCmdParamDesc>& entries = CmdParamTable[static_cast<size_t>(row.kind)];
        for (const ParamField& field : row.arrange)
            entries.push_back({platform::Utf8ToCp932(field.label), field.min, field.max});
    }
}

namespace {

constexpr ParamRangeRow kEmpty{"", 0, 0, 0};

}  // namespace

extern constexpr ParamRangeRow kFormationParams[kFormationCount * kSpecificValues] = {
    // 0 直進A
    {"間隔(hbl)", 0, 40, 0},
    kEmpty,
    kEmpty,
    // 1 直進B
    {"間隔(hbl)", 0, 40, 0},
    kEmpty,
    kEmpty,
    // 2 拡散
    {"角度", 0, 180, 30},
    kEmpty,
    kEmpty,
    // 3 落雷
    {"間隔(hbl)", 0, 40, 0},
    {"列の数", 1, 50, 1},
    {"列の間隔(hbl)", 0, 40, 0},
    // 4 爆発
    kEmpty,
    kEmpty,
    kEmpty,
    // 5 包囲
    {"距離(hbl)", 0, 40, 6},
    kEmpty,
    kEmpty,
};

extern constexpr ParamRangeRow kTrajectoryParams[kTrajectoryCount * kSpecificValues] = {
    // 0 直進
    kEmpty,
    kEmpty,
    kEmpty,
    // 1 主人公を狙う
    {"軌道変更(hbl)", 0, 40, 0},
    kEmpty,
    kEmpty,
    // 2 近いキャラを狙う
    {"軌道変更(hbl)", 0, 40, 0},
    {"対象勢力", 0, 7, 0},
    kEmpty,
    // 3 ターゲットを狙う
    {"軌道変更(hbl)", 0, 40, 0},
    kEmpty,
    kEmpty,
    // 4 主人公へ誘導
    {"誘導開始(hbl)", 0, 40, 0},
    {"誘導終了(hbl)", 0, 999, 999},
    kEmpty,
    // 5 近いキャラへ誘導（対象死亡時、誘導を無効化）
    {"誘導開始(hbl)", 0, 40, 0},
    {"誘導終了(hbl)", 0, 999, 999},
    {"対象勢力", 0, 7, 0},
    // 6 ターゲットへ誘導
    {"誘導開始(hbl)", 0, 40, 0},
    {"誘導終了(hbl)", 0, 999, 999},
    kEmpty,
    // 7 近いキャラへ誘導（対象死亡時、対象を変更）
    {"誘導開始(hbl)", 0, 40, 0},
    {"誘導終了(hbl)", 0, 999, 999},
    {"対象勢力", 0, 7, 0},
    // 8 ウェーブ
    {"波の最大(hbl)", 0, 100, 4},
    {"波の速度", 0, 100, 4},
    {"開始角度", 0, 359, 0},
    // 9 落下
    {"軌道変更(hbl)", 0, 40, 0},
    kEmpty,
    kEmpty,
};

namespace {

std::vector<cParamRange> RangeView(std::span<const ParamRangeRow> rows) {
    std::vector<cParamRange> view;
    for (const ParamRangeRow& row : rows)
        view.push_back({platform::Utf8ToCp932(row.label), row.min, row.max, row.def});
    return view;
}

ParamRangeRow RangeAt(std::span<const ParamRangeRow> rows, int count, int number, int j) {
    // The numbers come from stage data: one outside the table has no specific values.
    if (number < 0 || number >= count || j < 0 || j >= kSpecificValues) return kEmpty;
    return rows[static_cast<size_t>(number * kSpecificValues + j)];
}

}  // namespace

const std::vector<cParamRange>& FormationParams() {
    static const std::vector<cParamRange> view = RangeView(kFormationParams);
    return view;
}

const std::vector<cParamRange>& TrajectoryParams() {
    static const std::vector<cParamRange> view = RangeView(kTrajectoryParams);
    return view;
}

ParamRangeRow FormationRange(int formation, int j) {
    return RangeAt(kFormationParams, kFormationCount, formation, j);
}

ParamRangeRow TrajectoryRange(int trajectory, int j) {
    return RangeAt(kTrajectoryParams, kTrajectoryCount, trajectory, j);
}

namespace {

template <int K>
int32_t GetParamOf(int n, const cEdCommand& cmd) {
    const std::span<const ParamField> row = kCharaCmds[K].arrange;
    if (n < 0 || static_cast<size_t>(n) >= row.size()) return 0;
    return row[static_cast<size_t>(n)].get(cmd);
}

template <int K>
void SetParamOf(int32_t value, int n, cEdCommand& cmd) {
    const std::span<const ParamField> row = kCharaCmds[K].arrange;
    if (n < 0 || static_cast<size_t>(n) >= row.size()) return;
    row[static_cast<size_t>(n)].set(cmd, value);
}

int32_t GetNamedOnly(int, const cEdCommand&) {
    return 0;
}
void SetNamedOnly(int32_t, int, cEdCommand&) {}

// The command table lives in another file: these are filled when the program starts, after
// the table's constant initialisation.
template <int K>
CmdParamGetFn GetterOf() {
    if (kCharaCmds[K].arrangeNamedOnly) return GetNamedOnly;
    return kCharaCmds[K].arrange.empty() ? nullptr : GetParamOf<K>;
}
template <int K>
CmdParamSetFn SetterOf() {
    if (kCharaCmds[K].arrangeNamedOnly) return SetNamedOnly;
    return kCharaCmds[K].arrange.empty() ? nullptr : SetParamOf<K>;
}

template <size_t... K>
std::array<CmdParamGetFn, sizeof...(K)> Getters(std::index_sequence<K...>) {
    return {GetterOf<static_cast<int>(K)>()...};
}
template <size_t... K>
std::array<CmdParamSetFn, sizeof...(K)> Setters(std::index_sequence<K...>) {
    return {SetterOf<static_cast<int>(K)>()...};
}

}  // namespace

const std::array<CmdParamGetFn, kCharaCmdKindCount> CmdParamGetTable =
    Getters(std::make_index_sequence<kCharaCmdKindCount>{});
const std::array<CmdParamSetFn, kCharaCmdKindCount> CmdParamSetTable =
    Setters(std::make_index_sequence<kCharaCmdKindCount>{});
