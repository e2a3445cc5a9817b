#include "engine/exec_effect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "base/saturate.h"
#include "data/database/database.h"
#include "data/stage/stage.h"
#include "engine/engine_host.h"
#include "engine/exec_sound_wait.h"

namespace {

constexpr int32_t kBlockDots = 32;
constexpr int32_t kStageMarginBlocks = 10;  // the map's margin around the stage
constexpr int32_t kScreenCentreX = 320;
constexpr int32_t kScreenCentreY = 240;

int32_t ScrollPos(int axis) {
    return static_cast<int32_t>(GetEngineHost().GetScrollAxis(axis).dPos);
}

// The total time of an effect's animation in frames.
int32_t EffectFrames(const cDbEffect& effect) {
    int64_t tenths = 0;
    for (const cDbEffectFrame& frame : effect.Frames) tenths += frame.nDuration;
    return WaitFramesOfTenths(tenths);
}

}  // namespace

int32_t ScaleDots(int32_t dots, int32_t percent) {
    const int64_t twice = 2 * static_cast<int64_t>(dots) * percent;  // 200 x the exact size
    const int64_t rounded = (std::llabs(twice) + 100) / 200;
    return SaturateInt32(twice < 0 ? -rounded : rounded);
}

EffectPlace EffectPosition(cCharaBase& chara, int mode, int32_t blockX, int32_t blockY,
                           int32_t offsetX, int32_t offsetY, int32_t width, int32_t height) {
    const int64_t halfW = width >> 1;
    const int64_t halfH = height >> 1;
    int64_t x = 0;
    int64_t y = 0;
    switch (mode) {
        case SHOWPOS_SCREEN_CENTRE:
            x = ScrollPos(0) + kScreenCentreX - halfW;
            y = ScrollPos(1) + kScreenCentreY - halfH;
            break;
        case SHOWPOS_CHARA:
        case SHOWPOS_HERO: {
            cCharaBase* hero = GetEngineHost().Hero();
            const cCharaBase& who = mode == SHOWPOS_HERO && hero ? *hero : chara;
            x = int64_t{who.CentreScreenX()} + ScrollPos(0) - halfW;
            y = int64_t{who.CentreScreenY()} + ScrollPos(1) - halfH;
            break;
        }
        case SHOWPOS_SCREEN:
            x = ScrollPos(0) + int64_t{blockX} * kBlockDots;
            y = ScrollPos(1) + int64_t{blockY} * kBlockDots;
            break;
        case SHOWPOS_STAGE:
            x = (int64_t{blockX} + kStageMarginBlocks) * kBlockDots;
            y = (int64_t{blockY} + kStageMarginBlocks) * kBlockDots;
            break;
        default:
            break;
    }
    return {SaturateInt32(x + offsetX), SaturateInt32(y + offsetY)};
}

int ExecEffect(cCharaBase& chara, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    if (host.QuitRequested()) return 0;
    const int16_t number = static_cast<int16_t>(cmd.Param(EFF_NUMBER));
    if (number == 0) {
        host.ClearEffects();
        return 0;
    }
    const cDbEffect& effect = cVector::At(Database.Effect, number);
    const int32_t scale = cmd.Param(EFF_SCALE);
    // The scene sizes the effect by the same rounding; the position needs the size first.
    const int32_t width = ScaleDots(effect.nCellWidth, scale);
    const int32_t height = ScaleDots(effect.nCellHeight, scale);
    const EffectPlace at = EffectPosition(chara, cmd.Param(EFF_POSITION), cmd.Param(EFF_BLOCK_X),
                                          cmd.Param(EFF_BLOCK_Y), cmd.Param(EFF_OFFSET_X),
                                          cmd.Param(EFF_OFFSET_Y), width, height);
    EngineEffectSpawn spawn;
    spawn.nEffect = number;
    spawn.nScalePercent = scale;
    spawn.bWait = cmd.Param(EFF_WAIT) != 0;
    spawn.dX = at.x;
    spawn.dY = at.y;
    host.SpawnEffect(spawn);
    if (!spawn.bWait) return 0;
    EngineWaitRequest wait;
    wait.nEndMode = 1;
    wait.nFrames = EffectFrames(effect);
    host.RunWaitLoop(wait);
    return 0;
}

int ExecScreenEffect(cCharaBase&, const cEdCommand& cmd) {
    GetEngineHost().StartScreenEffect(cmd.Param(0), cmd.Param(1), cmd.Param(2));
    return 0;
}

int ExecScreenColor(cCharaBase&, const cEdCommand& cmd) {
    EngineTintRequest tint;
    tint.nRed = cmd.Param(0);
    tint.nGreen = cmd.Param(1);
    tint.nBlue = cmd.Param(2);
    tint.nPercent = cmd.Param(3);
    tint.bReturn = cmd.Param(4);
    tint.nTenths = cmd.Param(5);
    tint.bBlink = cmd.Param(6);
    tint.nRepeat = cmd.Param(7);
    GetEngineHost().SetScreenTint(tint);
    return 0;
}

int ExecBackground(cCharaBase&, const cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    const cStageData* stage = host.Stage();
    const int32_t index = cmd.Param(0);
    const int32_t op = cmd.Param(1);
    if (!stage || index < 1 || index > static_cast<int32_t>(stage->backgrounds.size())) return 0;
    if (op != BGOP_SHOW && op != BGOP_HIDE && op != BGOP_TOGGLE) return 0;
    host.SetBackgroundShown(index, op);
    return 0;
}
