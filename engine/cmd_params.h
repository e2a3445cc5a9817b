#pragma once
// The command parameter table: per character command kind, the parameters an arrange command
// may change with their inclusive ranges; the ranges of the formation- and trajectory-specific
// shot values; and per-kind access to those parameters.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/behaviour/flow.h"
#include "data/shot_kinds.h"

struct cCmdParamDesc {
    std::string label;  // CP932
    int32_t min = 0;
    int32_t max = 0;
};

// 40 rows by character command kind, filled by BuildCmdParamTable at start-up.
extern std::vector<std::vector<cCmdParamDesc>> CmdParamTable;
// Sizes the table to its 40 rows and fills every entry; building again gives the same table.
void BuildCmdParamTable();

// One value's range in the formation and trajectory tables; unused values have an empty label
// and 0, 0, 0.
struct ParamRangeRow {
    const char* label;  // UTF-8
    int16_t min;
    int16_t max;
    int16_t def;
};
struct cParamRange {
    std::string label;  // CP932
    int16_t min = 0;
    int16_t max = 0;
    int16_t def = 0;
};

inline constexpr int kSpecificValues = 3;

// Row 3 x formation + j (formation-specific value j), row 3 x trajectory + j.
extern const ParamRangeRow kFormationParams[kFormationCount * kSpecificValues];
extern const ParamRangeRow kTrajectoryParams[kTrajectoryCount * kSpecificValues];
const std::vector<cParamRange>& FormationParams();
const std::vector<cParamRange>& TrajectoryParams();

// The range of a formation's or trajectory's value j; 0..0 for a number outside its table.
ParamRangeRow FormationRange(int formation, int j);
ParamRangeRow TrajectoryRange(int trajectory, int j);

// Per character kind: the value of parameter n of a command, and storing a value into it
// narrowed to its field. Null for kinds with no changeable parameters; the kinds that the
// arrangement names but cannot change have access that does nothing. A parameter number
// outside the kind's row reads 0 and stores nothing.
using CmdParamGetFn = int32_t (*)(int n, const cEdCommand& cmd);
using CmdParamSetFn = void (*)(int32_t value, int n, cEdCommand& cmd);
extern const std::array<CmdParamGetFn, kCharaCmdKindCount> CmdParamGetTable;
extern const std::array<CmdParamSetFn, kCharaCmdKindCount> CmdParamSetTable;
