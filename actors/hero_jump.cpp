// The hero's jump: it rises while the jump key is held, up to the command's time, and keeps
// 0.3 of its upward speed when the key is let go early; the key is the last key step of the
// flow that runs the jump command.
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/hero.h"
#include "app/input.h"
#include "data/stage/stage.h"

namespace {

enum : int32_t { JUMP_FIXED = 0, JUMP_BY_KEY = 1, JUMP_BY_SPEED = 2 };

// A take-off from a riding start gets this extra (a single-precision constant).
constexpr double kRidingBoost = static_cast<double>(1.02f);

}  // namespace

bool MatchKeyStep(const cEdKeyStep& step, const cInput& input) {
    int matched = 0;
    bool failed = false;
    for (int c = 0; c < kKeyStateCount; ++c) {
        const uint8_t want = step.KeyState(c);
        if (want == 0) continue;
        const cKeyEventRun& run =
            c < cInput::kDirLists ? input.m_aDirEvents[c][0] : input.m_aButtonEvents[c - 10][0];
        const bool match = (want == 1 && run.bPressed) || (want == 2 && !run.bPressed);
        if (!match) {
            failed = true;
            continue;
        }
        ++matched;
        if (step.nKeyMode == 1) break;
    }
    switch (step.nKeyMode) {
        case 0:
            return !failed;
        case 1:
            return matched >= 1;
        case 2:
            return matched == 1;
        default:
            return true;
    }
}

const cFlowInst* cHero::FlowOf(const cCmdInst& cmd) const {
    for (const cFlowInst& f : flow.vFlowInsts) {
        if (!f.vLive.empty() && &cmd >= f.vLive.data() && &cmd < f.vLive.data() + f.vLive.size())
            return &f;
    }
    return nullptr;
}

bool cHero::FlowHasKeySteps(const cCmdInst& cmd) const {
    const cFlowInst* f = FlowOf(cmd);
    return f && f->pFlow && !f->pFlow->keySteps.empty();
}

bool cHero::IsJumpKeyHeld(const cCmdInst& cmd) const {
    const cFlowInst* f = FlowOf(cmd);
    if (!f || !f->pFlow || f->pFlow->keySteps.empty()) return false;
    return MatchKeyStep(f->pFlow->keySteps.back(), Input());
}

void cHero::JumpControl(cCmdInst* cmd) {
    if (!cmd || !cmd->pCmd || mv.bNoGravity || hs.bJumpRan) return;
    const cEdCommand& c = *cmd->pCmd;
    const cStageData& stage = World().Stage();
    const int32_t mode = c.Param(0);
    const bool hasKeys = FlowHasKeySteps(*cmd);
    const bool keyDown = hasKeys && IsJumpKeyHeld(*cmd);
    const bool held = mode == JUMP_FIXED ? true : keyDown;

    if (mode == JUMP_BY_SPEED) {
        const double ix = std::fabs(mv.dImpulseX);
        const double smax = c.Param(1) / (10 * stage.StepsPerFrameReal);
        const double smin = c.Param(3) / (10 * stage.StepsPerFrameReal);
        int32_t height;
        if (ix >= smax)
            height = c.Param(2);
        else if (ix <= smin)
            height = c.Param(4);
        else
            height =
                TruncToInt((static_cast<double>(c.Param(2)) - c.Param(4)) * ix / smax + c.Param(4));
        cmd->dSpeed = JumpSpeed(height * 16.0);
    }

    const auto playSound = [&] {
        if (c.nSound != 0 && (!c.bSoundRestricted || IsOnScreen())) World().PlayUserSound(c.nSound);
    };
    const bool canRise = ch.bRiseDone == 0 || ch.bRiding != 0;
    if (held && !hs.bSpringJump) {
        ++hs.nHoldCount;
        if (hs.nHoldCount >= cmd->nTime && canRise && hs.bJumpReady && !ch.bHeadHit &&
            (mv.dVy < 0 || ch.bRiding)) {
            // The hold time is used up: the rise ends here.
            ch.bRiseDone = 1;
            hs.bJumpReady = 0;
        } else if (!ch.bFalling && hs.nHoldCount <= stage.StepsPerFrame && canRise &&
                   hs.bJumpReady && !ch.bHeadHit && !ch.bKnocked && !cmd->bJumped && !hs.bNoJump) {
            ch.bJumping = 1;
            if (!ch.bRiding) {
                mv.dVy = cmd->dSpeed;
                cmd->bJumped = 1;
                playSound();
            } else if (World().SubStepIndex() == stage.StepsPerFrame) {
                // From a carrier only on the frame's last logic step, a little stronger.
                mv.dVy = cmd->dSpeed * kRidingBoost;
                ch.bRiding = 0;
                cmd->bJumped = 1;
                playSound();
            }
        }
    } else {
        if (hs.nHoldCount > 0 && hs.nHoldCount < cmd->nTime && !ch.bRiseDone && !ch.bHeadHit &&
            !hs.bSpringJump && !ch.bKnocked) {
            // Let go early: the jump is cut short.
            ch.bRiding = 0;
            if (mv.dVy < 0) mv.dVy = mv.dVy * 0.3;
            ch.bRiseDone = 1;
        }
        hs.nHoldCount = 0;
        hs.bJumpReady = 1;
        ch.bHeadHit = 0;
    }

    if (IsStanding() && mv.dVy >= 0) {
        if (!hasKeys) {
            hs.nHoldCount = 0;
            hs.bJumpReady = 1;
            ch.bHeadHit = 0;
            ch.bKnocked = 0;
            cmd->bJumped = 0;  // a jump without a key may go again
        } else if (!keyDown) {
            hs.nHoldCount = 0;
            hs.bJumpReady = 1;
            ch.bHeadHit = 0;
            ch.bKnocked = 0;
            cmd->nRest = 0;
        }
    }
    hs.bJumpRan = 1;
}
