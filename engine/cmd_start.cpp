#include "engine/cmd_start.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "actors/chara_base.h"
#include "base/saturate.h"
#include "data/system/behaviour_switches.h"
#include "engine/engine_host.h"
#include "engine/flow_setup.h"
#include "engine/vocabulary.h"

namespace {

constexpr int32_t kMaxCircleRadiusHbl = 20;
constexpr int32_t kDotsPerHbl = 16;
constexpr int kJumpHeightParam = 2;

// A time in steps from a quotient: truncated toward zero, held inside int32; not a number
// gives 0.
int32_t TruncSteps(double steps) {
    if (std::isnan(steps)) return 0;
    if (steps >= 2147483647.0) return INT32_MAX;
    if (steps <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(steps));
}

void SwapTurn(uint8_t& dir) {
    // Clockwise and counter-clockwise trade places; the facing-dependent codes stay.
    if (dir == 0)
        dir = 1;
    else if (dir == 1)
        dir = 0;
}

}  // namespace

void SetSpeedOrTime(cCmdInst& cmd, const cEdCommand& def, int32_t clone, bool keepNegativeTime) {
    if (!def.move) return;
    const cEdMove& m = *def.move;
    int64_t distance = m.nEndAngle + int64_t{clone} * m.nEndAngleCopy;
    if (m.bDistanceDots != UNIT_DOT) distance *= kDotsPerHbl;
    switch (m.nSpeedRule) {
        case MOVEGIVEN_TIME_DIST:
            cmd.dSpeed = static_cast<double>(distance) / (cmd.nTime != 0 ? cmd.nTime : 1);
            break;
        case MOVEGIVEN_SPEED_DIST: {
            const int32_t steps =
                cmd.dSpeed == 0.0 ? 0 : TruncSteps(static_cast<double>(distance) / cmd.dSpeed);
            cmd.nTime = (steps < 0 && !keepNegativeTime) ? SaturateInt32(-int64_t{steps}) : steps;
            break;
        }
        default:
            break;
    }
}

void StartMoveCmd(cCmdInst& cmd, const CmdStartFacts& facts) {
    if (!cmd.pCmd || !cmd.pCmd->move || cmd.pCmd->move->nSpeedRule == MOVEGIVEN_TIME_SPEED) return;
    SetSpeedOrTime(cmd, *cmd.pCmd, facts.setup.nClone, facts.setup.bKeepNegativeTime != 0);
}

void StartCircleCmd(cCmdInst& cmd, const CmdStartFacts& facts) {
    if (!cmd.pCmd || !cmd.pCmd->move) return;
    const cEdMove& m = *cmd.pCmd->move;
    const int64_t n = facts.setup.nClone;
    const int64_t f = facts.setup.nStepsPerFrame;
    int64_t extra = 0;
    if (facts.setup.bFacingRight != 0) {
        if (m.bMirrorTargetX) {
            SwapTurn(cmd.cDir);
            extra = 180;
        }
        if (m.bMirrorTargetY) SwapTurn(cmd.cDir);
    }
    const int64_t radius =
        std::clamp<int64_t>(m.nHoming + n * m.nHomingCopy, 0, kMaxCircleRadiusHbl);
    cmd.nRadius = SaturateInt32(radius * kDotsPerHbl * f);
    cmd.nAngleFrom = SaturateInt32((extra + m.nAngle + n * m.nAngleCopy) * f);
    cmd.nAngleTo = SaturateInt32((extra + m.nEndAngle + n * m.nEndAngleCopy) * f);
    const int64_t span = m.nEndAngle > m.nAngle ? int64_t{cmd.nAngleTo} - cmd.nAngleFrom
                                                : int64_t{cmd.nAngleFrom} - cmd.nAngleTo;
    switch (m.nSpeedRule) {
        case TIMEORSPEED_TIME:
            // No time: the span in the one step the command runs; no steps at all: no turn.
            cmd.dSpeed = f == 0 ? 0.0
                                : static_cast<double>(span) / (cmd.nTime != 0 ? cmd.nTime : 1) /
                                      static_cast<double>(f);
            break;
        case TIMEORSPEED_SPEED: {
            const int32_t steps =
                (cmd.dSpeed == 0.0 || f == 0)
                    ? 0
                    : TruncSteps(static_cast<double>(span) / cmd.dSpeed / static_cast<double>(f));
            cmd.nTime = steps < 0 ? SaturateInt32(-int64_t{steps}) : steps;
            break;
        }
        default:
            break;
    }
}

void StartHomingCmd(cCmdInst& cmd, const CmdStartFacts& facts) {
    if (!cmd.pCmd || !cmd.pCmd->move) return;
    const cEdMove& m = *cmd.pCmd->move;
    cmd.nRadius = SaturateInt32((m.nHoming + int64_t{facts.setup.nClone} * m.nHomingCopy) *
                                facts.setup.nStepsPerFrame);
    StartMoveCmd(cmd, facts);
}

void StartJumpCmd(cCmdInst& cmd, const CmdStartFacts& facts) {
    if (!cmd.pCmd || !facts.jump) return;
    cmd.dSpeed = facts.jump->dSpeed;
    cmd.nTime = facts.jump->nSteps;
}

cJumpStart MakeJumpStart(const cEdCommand& cmd, uint32_t source, const cCharaBase& chara,
                         int32_t stepsPerFrame) {
    cJumpStart start;
    start.nSource = source;
    const int32_t height = cmd.Param(kJumpHeightParam);
    start.dSpeed = chara.JumpSpeedForHeight(height);
    // The jump's time follows from its height; the command's record keeps it.
    const int32_t tenths = std::clamp<int32_t>(chara.JumpDuration(height), INT16_MIN, INT16_MAX);
    start.record = cmd;
    start.record.nTime = static_cast<int16_t>(tenths);
    start.nSteps = TenthsToSteps(tenths, stepsPerFrame);
    return start;
}
