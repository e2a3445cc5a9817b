#include "engine/exec_attack.h"

#include <cstdint>

#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/formation.h"
#include "base/guarded_access.h"
#include "data/database/database.h"
#include "engine/engine_host.h"
#include "engine/exec_move.h"

namespace {

using Spawner = void (*)(cCharaBase& owner, const cEdShot& rec, int inputCode);

// The direction code the running flow's input gives a record whose direction is the input.
int InputCode(const cCharaBase& chara) {
    return ToDirCode(StoredInputDir(), 0, chara.mv.nFacing, World().PlayRulesVersion());
}

int RepeatEveryTenth(cCharaBase& chara, cCmdInst& cmd, Spawner spawn) {
    if (!cmd.pCmd) return 0;
    if (cmd.nCount == 0) {
        PlayCmdSound(chara, cmd, true);
        if (cmd.pCmd->shot) spawn(chara, *cmd.pCmd->shot, InputCode(chara));
    }
    ++cmd.nCount;
    if (cmd.nCount >= 6 * GetEngineHost().StepsPerFrame()) cmd.nCount = 0;
    return 0;
}

}  // namespace

int ExecShot(cCharaBase& chara, cCmdInst& cmd) {
    return RepeatEveryTenth(chara, cmd, FireShot);
}

int ExecSummonBlock(cCharaBase& chara, cCmdInst& cmd) {
    return RepeatEveryTenth(chara, cmd, SummonBlock);
}

int ExecSummonChara(cCharaBase& chara, cCmdInst& cmd) {
    return RepeatEveryTenth(chara, cmd, SummonChara);
}

int ExecSummonItem(cCharaBase& chara, cCmdInst& cmd) {
    return RepeatEveryTenth(chara, cmd, SummonItem);
}

int ExecSword(cCharaBase& chara, cCmdInst& cmd) {
    if (!cmd.pCmd) return 0;
    const int32_t count = cmd.nCount;
    if (cmd.nCount < INT32_MAX) ++cmd.nCount;
    if (count != 0) return 0;
    PlayCmdSound(chara, cmd, true);
    // A command without a shot record has no sword to swing.
    if (!cmd.pCmd->shot) return 0;
    cEdShot rec = *cmd.pCmd->shot;
    const int type = static_cast<int8_t>(rec.nTrajectory);
    auto& types = Database.SwordType;
    // A type outside the database is a program error (the close is requested); the slash is
    // of the first type.
    const cDbSwordType& sword = cVector::At(types, type);
    if (types.empty()) return 0;
    if (type < 0 || static_cast<size_t>(type) >= types.size()) rec.nTrajectory = 0;
    // A type without frames has no size to slash with: no slash.
    if (sword.Frames.empty()) {
        ReportGuardedAccessError('V', 0, 0, sizeof(cDbSwordFrame));
        return 0;
    }
    const cDbSwordFrame& frame = sword.Frames.front();
    ShotLaunch launch;
    launch.nW = frame.nWidth;
    launch.nH = frame.nHeight;
    cAttack& slash = AddAttack(&chara, CCMD_SWORD, rec, launch);
    slash.SetTarget(nullptr);
    if (cCharaBase* owner = slash.Owner()) {
        if (!HasAttackLink(*owner, {&slash, kAttackLinkOwner}))
            owner->links.attackLinks.Add(&slash, kAttackLinkOwner);
    }
    return 0;
}
