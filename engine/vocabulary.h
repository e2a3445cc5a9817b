#pragma once
// The numbering of the choices stored in stage data, with their labels (CP932, each list closed
// by an empty entry): a stored value is the position of its label. The player reads numbers
// only; the labels name them (trace, debug output, tools).
#include <cstdint>
#include <string>
#include <vector>

#include "data/behaviour/trigger_kinds.h"
#include "engine/status_op_fields.h"

using LabelList = std::vector<std::string>;

// Flows, triggers and keys.
enum FlowOpKind : int32_t {
    FLOWOP_START = 0,
    FLOWOP_STOP = 1,
    FLOWOP_PAUSE = 2,
    FLOWOP_RESUME = 3,
    FLOWOP_DELETE = 4,
    FLOWOP_STOP_FOREVER = 5,
};
enum FlowChangeMode : int32_t { FLOWCHG_ADD = 0, FLOWCHG_REPLACE = 1, FLOWCHG_DELETE = 2 };

const LabelList& FlowTriggerNames();
const LabelList& FlowIdNames();
const LabelList& FlowIdChoiceNames();
const LabelList& FlowGroupNames();
const LabelList& FlowOpNames();
const LabelList& FlowScopeNames();
const LabelList& FlowOpTargetNames();
const LabelList& KeyModeNames();
const LabelList& KeyStateNames();
const LabelList& FlowChangeModeNames();
const LabelList& FlowChangeIdNames();

// Movement, shots and summons.
enum MoveGiven : int32_t {
    MOVEGIVEN_TIME_SPEED = 0,
    MOVEGIVEN_TIME_DIST = 1,
    MOVEGIVEN_SPEED_DIST = 2
};
enum TimeOrSpeed : int32_t { TIMEORSPEED_TIME = 0, TIMEORSPEED_SPEED = 1 };
enum MoveAnimeMode : int32_t { MOVEANIME_MOVE = 0, MOVEANIME_STAND = 1, MOVEANIME_OTHER = 2 };
enum LengthUnit : int32_t { UNIT_HBL = 0, UNIT_DOT = 1 };

const LabelList& MoveSpecNames();
const LabelList& MoveTargetSpecNames();
const LabelList& MoveDirNames();
const LabelList& CoordBaseNames();
const LabelList& CoordBase3Names();
const LabelList& TargetNumberNames();
const LabelList& TurnDirNames();
const LabelList& MoveAnimeNames();
const LabelList& FacingChoiceNames();
const LabelList& MoveGivenNames();
const LabelList& TimeOrSpeedNames();
const LabelList& JumpHeightModeNames();
const LabelList& UnitNames();
const LabelList& ShotFormationNames();
const LabelList& ShotAimNames();
const LabelList& ShotTrajectoryNames();
const LabelList& BlockSummonModeNames();
const LabelList& PaletteNames();
const LabelList& CommonPaletteNames();
const LabelList& SideChoiceNames();

// Statuses, variables and comparisons.
struct cParamDesc {
    std::string label;  // CP932
    int32_t valueMin = 0;
    int32_t valueMax = 0;
    int32_t operandMin = 0;
    int32_t operandMax = 0;
    int32_t reserved = 0;
    int32_t bPercentOfMax = 0;
    int32_t bSecondFlag = 0;
};
struct cChoiceParam {
    std::string label;  // CP932
    int32_t min = 0;
    int32_t max = 0;
    LabelList choices;  // the label of value v is choice v - min
    int32_t def = 0;
};
inline constexpr int kStatus2Count = 7;

const std::vector<cParamDesc>& CharaStatusDescs();
const std::vector<cParamDesc>& SystemStatusDescs();
const std::vector<cChoiceParam>& Status2Params();
const LabelList& SelfTargetNames();
const LabelList& SelfTargetSystemNames();
const LabelList& HeroTargetNames();
const LabelList& HeroTargetSystemNames();
const LabelList& StatusOrVarNames();
const LabelList& OperandKindNames();
const LabelList& VarScopeNames();
const LabelList& CalcModeNames();
const LabelList& OnOnlyNames();
const LabelList& StateTestNames();
const LabelList& VarKindNames();
const LabelList& CondVarNames();
const LabelList& CalcOpNames();
const LabelList& CompareNames();
const LabelList& IfNames();

// Character and screen effects: parameter j of kind k is row 5 x k + j.
struct cParamRange;
const std::vector<cParamRange>& CharaEffectParams();
const std::vector<cParamRange>& ScrEffectParams();
const LabelList& CharaEffectKindNames();  // entry i names kind i + 1
const LabelList& ScrEffectKindNames();
const LabelList& CharaEffectSpeedNotes();  // entry i for kind i + 1
const LabelList& ScrEffectSpeedNotes();

// Command options.
const LabelList& StageClearModeNames();
const LabelList& ClearFacingNames();
const LabelList& MessagePosNames();
const LabelList& DisplayTimeNames();
const LabelList& DisplayTimeNames2();
const LabelList& TargetPickNames();
const LabelList& SearchRangeNames();
const LabelList& NoTargetNames();
const LabelList& VanishObjectNames();
const LabelList& ScreenRangeNames();
const LabelList& EffectPosNames();
const LabelList& ShowHideNames();
const LabelList& EffectRunModeNames();
const LabelList& ItemTakeModeNames();
