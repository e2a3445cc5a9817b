#include "engine/arrange.h"

#include <algorithm>
#include <cmath>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "data/database/database.h"
#include "engine/cmd_params.h"
#include "engine/cmd_table.h"
#include "engine/engine_host.h"

namespace {

// The element size the guarded access reports for the parameter rows.
constexpr size_t kParamDescReportSize = 24;
// "グラフィックの変更" with this object kind shows a dedicated character bitmap.
constexpr int32_t kGraphicDedicatedBitmap = 4;

bool FetchOperand(const cParamChange& change, std::span<const int32_t> charaVars,
                  int32_t& operand) {
    const int32_t m = change[CHG_VAR_NUMBER];
    std::span<const int32_t> vars;
    int32_t first = 1;  // common and stage variable 0 is never an operand
    switch (change[CHG_VAR_KIND]) {
        case ARRVAR_COMMON:
            vars = GetEngineHost().CommonVars();
            break;
        case ARRVAR_STAGE:
            vars = GetEngineHost().StageVars();
            break;
        case ARRVAR_CHARA:
            vars = charaVars;
            first = 0;
            break;
        default:
            return false;
    }
    if (m < first || static_cast<size_t>(m) >= vars.size()) return false;
    operand = vars[static_cast<size_t>(m)];
    return true;
}

}  // namespace

int64_t ApplyCalcOp(int32_t op, int64_t value, int64_t operand) {
    switch (op) {
        case CALC_SET:
            return operand;
        case CALC_ADD:
            return value + operand;
        case CALC_SUB:
            return value - operand;
        case CALC_MUL:
            return value * operand;
        case CALC_DIV:
            return operand == 0 ? value : value / operand;
        case CALC_MOD:
            return operand == 0 ? value : value % operand;
        case CALC_PERCENT:
            return static_cast<int64_t>(std::round(static_cast<double>(operand * value) * 0.01));
        default:
            return value;
    }
}

void ApplyParamChange(cEdCommand& cmd, const cParamChange& change,
                      std::span<const int32_t> charaVars) {
    const int kind = ArrangeKindOf(cmd);
    if (kind < 0 || kind != change[CHG_TARGET_KIND]) return;
    const CharaCmdRow& row = kCharaCmds[kind];
    // Kinds that are named but have no parameters (their row is empty) change nothing.
    if (!CmdParamSetTable[kind] || row.arrangeNamedOnly) return;
    const int n = change[CHG_PARAM];
    const int32_t value = CmdParamGetTable[kind](n, cmd);

    int32_t operand = 0;
    if (!FetchOperand(change, charaVars, operand)) return;

    if (n < 0 || static_cast<size_t>(n) >= row.arrange.size()) {
        ReportGuardedAccessError('V', n, row.arrange.size(), kParamDescReportSize);
        return;
    }
    const ParamField& field = row.arrange[static_cast<size_t>(n)];
    if ((field.source == ParamField::kMove && !cmd.move) ||
        (field.source == ParamField::kShot && !cmd.shot))
        return;
    int64_t lo = field.min;
    int64_t hi = field.max;
    if (field.formValue >= 0) {
        const ParamRangeRow range =
            FormationRange(static_cast<int8_t>(cmd.shot->nFormation), field.formValue);
        lo = range.min;
        hi = range.max;
    } else if (field.trajValue >= 0) {
        const ParamRangeRow range =
            TrajectoryRange(static_cast<int8_t>(cmd.shot->nTrajectory), field.trajValue);
        lo = range.min;
        hi = range.max;
    }

    int64_t result = ApplyCalcOp(change[CHG_OPERATOR], value, operand);
    if (result < lo)
        result = lo;
    else if (result > hi)
        result = hi;

    if (kind == CCMD_CHANGE_GRAPHIC && cmd.Param(0) == kGraphicDedicatedBitmap && n == 0) {
        const size_t bitmaps = Database.Bmp_CharaExc.size();
        if (bitmaps == 0 || result >= static_cast<int64_t>(bitmaps)) result = 1;
    }
    CmdParamSetTable[kind](static_cast<int32_t>(result), n, cmd);
}

bool ChangesReach(const std::vector<cParamChange>& changes, const cEdCommand& cmd) {
    if (changes.empty()) return false;
    const int kind = ArrangeKindOf(cmd);
    return kind >= 0 && std::any_of(changes.begin(), changes.end(), [kind](const cParamChange& c) {
               return c[CHG_TARGET_KIND] == kind;
           });
}

void ApplyParamChanges(const cFlowInst& flow, cEdCommand& cmd, cCharaBase& chara) {
    for (const cParamChange& change : flow.lstChanges) ApplyParamChange(cmd, change, chara.vars);
}

void ApplyItemParamChanges(cEdCommand& cmd, cCharaBase& hero) {
    for (const cParamChange& change : hero.flow.lstItemChanges)
        ApplyParamChange(cmd, change, hero.vars);
}
