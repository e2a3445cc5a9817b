// A character from any definition bytes, at any speed level and gravity, put through random
// operations of its physics and combat: nothing may crash, overflow or leave a dangling link,
// and HP and SP stay within their ranges. Layout: level byte, gravity (8 bytes), operation
// count byte, 6 bytes per operation, then a character definition as the record reader reads it.
// The same definition also builds a placed character and a hero over a stage header whose box
// sizes come from the input bytes; they take their own steps, jumps, camera, movement-type
// changes and condition tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/chara_base.h"
#include "actors/chara_search.h"
#include "actors/conditions.h"
#include "actors/empty_world.h"
#include "actors/flow_runner.h"
#include "actors/hero.h"
#include "actors/scroll_axis.h"
#include "data/record/data_file.h"
#include "data/record/record_walk.h"
#include "data/stage/stage.h"

namespace {

#define QV_CHECK(cond)             \
    do {                           \
        if (!(cond)) std::abort(); \
    } while (0)

class Chara final : public cCharaBase {
public:
    int BoundX() override { return ClampX(CLAMP_MAP); }
    int BoundY() override { return ClampY(CLAMP_MAP); }
};

// The empty world with a map of 12 x 8 blocks whose row 15 is solid, the input's speed level
// and gravity, and a stage score that keeps what is set.
class FuzzWorld final : public EmptyWorld {
public:
    FuzzWorld(int level, double gravity) {
        m_stage.nWidth = 12;
        m_stage.nHeight = 8;
        m_stage.StageGravity = gravity;
        SetSpeedLevel(m_stage, level);
        m_axisX.SetExtent(0, m_stage.nWidth);
        m_axisY.SetExtent(1, m_stage.nHeight);
        m_axisX.SetRange(0, 0, 0, 0);
        m_axisY.SetRange(0, 0, 0, 0);
        hits.assign(static_cast<size_t>(m_axisX.nStride) * m_axisY.nStride, 0);
        for (int c = 0; c < m_axisX.nMapBlocks; ++c) hits[c + (15 << m_axisX.nShift)] = 1;
        previous = SetActorWorld(this);
    }
    ~FuzzWorld() override {
        m_attacks.Clear();
        m_charas.Clear();
        m_heroes.Clear();
        SetActorWorld(previous);
    }
    int CellIndex(int c, int r) override {
        QV_CHECK(c >= 0 && c < m_axisX.nMapBlocks && r >= 0 && r < m_axisY.nMapBlocks);
        return c + (r << m_axisX.nShift);
    }
    int CellHit(int i, int) override {
        QV_CHECK(i >= 0 && static_cast<size_t>(i) < hits.size());
        return hits[static_cast<size_t>(i)];
    }
    int32_t StageScore() override { return score; }
    void SetStageScore(int32_t s) override { score = s; }

    cStageData& StageToChange() { return m_stage; }

private:
    std::vector<int8_t> hits;
    int32_t score = 0;
    ActorWorld* previous;
};

void CheckState(const cCharaBase& c) {
    if (c.ch.nMaxHp >= 0) QV_CHECK(c.ch.nHp >= 0 && c.ch.nHp <= c.ch.nMaxHp);
    if (c.ch.nMaxSp >= 0) QV_CHECK(c.ch.nSp >= 0 && c.ch.nSp <= c.ch.nMaxSp);
    QV_CHECK(c.ch.nInvincible >= 0);
    for (int s = 0; s < kTargetSlots; ++s) {
        if (cCharaBase* t = c.Target(s)) {
            bool back = false;
            for (const CharaLink& l : t->links.backRefs) back |= l.chara == &c && l.slot == s;
            QV_CHECK(back);
        }
    }
    for (const CharaLink& l : c.links.backRefs) {
        QV_CHECK(l.slot == kLinkParent ? l.chara->links.pParent == &c
                                       : l.chara->Target(l.slot) == &c);
    }
    for (const AttackLink& l : c.links.attackLinks) {
        QV_CHECK((l.kind == kAttackLinkTarget ? l.attack->Target() : l.attack->Owner()) == &c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    const int level = 1 + data[0] % 100;
    double gravity;
    std::memcpy(&gravity, data + 1, sizeof gravity);
    size_t ops = data[9];
    size_t pos = 10;
    if (pos + ops * 6 > size) ops = (size - pos) / 6;
    const uint8_t* op = data + pos;
    pos += ops * 6;

    cEdChara def;
    ReadContext options;
    const LoadStatus st = ReadDataBytes(data + pos, size - pos, "fuzz.chr", options,
                                        [&](DataReader& in) { rec::ReadRecord(in, def); });
    if (!st.Ok()) def = cEdChara();

    FuzzWorld world(level, gravity);
    Chara* cs[3];
    for (int i = 0; i < 3; ++i) {
        Chara& c = world.Charas().Emplace<Chara>(i + 1, i % 2);
        MoverInit in;
        in.id = i + 1;
        in.op = i == 0 ? 0 : 1;
        in.side = i % 2;
        in.insetX = 8;
        in.insetY = 8;
        in.hitW = 16;
        in.hitH = 24;
        in.cellW = in.cellH = 32;
        in.moveType = def.nFlight;
        c.Init(in);
        c.ResetForStage(&def, 0, 0, 0);
        c.PlaceAtCell(2 + i, 3, 1);
        cs[i] = &c;
    }
    cAttack& shot = world.Attacks().Emplace(10, 1);
    shot.SetOwner(cs[1]);
    shot.SetTarget(cs[0]);

    // The header's box sizes, display modes and colours from the input: any value at all.
    for (size_t i = 0; i < world.StageToChange().geometry.size(); ++i) {
        const uint8_t b = data[(i * 7 + 3) % size];
        world.StageToChange().geometry[i] = (b & 0x80) ? static_cast<int8_t>(b) * 1000003 : b % 48;
    }
    cHero& hero = world.Heroes().Emplace<cHero>(50, 0);
    hero.Init(50, def, 0, 0, 0);
    hero.MoveTo(400, 300);
    cChara placed;
    placed.Init(60, def, nullptr, 0, 0, 0);
    placed.PlaceAtTile(4, 2);
    placed.SetTarget(0, cs[0]);
    cEdCommand jumpCmd;
    jumpCmd.nKind = CCMD_JUMP;
    jumpCmd.params = {data[1] % 3, static_cast<int8_t>(data[2]), static_cast<int8_t>(data[3]),
                      static_cast<int8_t>(data[4]), static_cast<int8_t>(data[5])};
    cCmdInst jump;
    jump.pCmd = &jumpCmd;
    jump.dSpeed = hero.JumpSpeedForHeight(static_cast<int8_t>(data[3]));
    // The command's time in steps, saturated as the engine's start handler does.
    jump.nTime = static_cast<int32_t>(std::min<int64_t>(
        int64_t{hero.JumpDuration(static_cast<int8_t>(data[3]))} * world.Stage().StepsPerFrame * 6,
        INT32_MAX));
    jump.nRest = jump.nTime;
    std::vector<uint8_t> groups(kFlowGroupCount, 0);

    for (size_t k = 0; k < ops; ++k, op += 6) {
        Chara* live[3];
        int n = 0;
        for (size_t i = 0; i < world.Charas().Size(); ++i) {
            if (cCharaBase* c = world.Charas().At(i)) live[n++] = static_cast<Chara*>(c);
        }
        if (n == 0) break;
        Chara& c = *live[op[1] % n];
        Chara& other = *live[op[2] % n];
        const int8_t a = static_cast<int8_t>(op[3]);
        const int32_t big = static_cast<int32_t>(uint32_t{op[3]} << 24 | uint32_t{op[4]} << 16 |
                                                 uint32_t{op[5]} << 8 | op[2]);
        switch (op[0] % 20) {
            case 0: {  // one logic step
                c.TickInvincible();
                c.ClearHitFlags();
                c.SavePosition();
                c.mv.dVx = c.ch.dKnockX != 0 ? c.ch.dKnockX : c.mv.dImpulseX;
                c.MoveX(CLAMP_MAP);
                c.BoundX();
                c.ApplyGravityStep();
                c.ApplyVerticalSpeed();
                c.MoveY(CLAMP_MAP);
                c.BoundY();
                if (c.HitsBlock()) {
                    if (c.mv.dVy >= 0)
                        c.LandOnGround();
                    else
                        c.HitCeiling();
                }
                c.DecayKnockX();
                c.DecayKnockY();
                break;
            }
            case 1: {
                const double s0 = c.JumpSpeedForHeight(a);
                QV_CHECK(!std::isnan(s0));
                c.mv.dVy = s0;
                (void)c.StepsToApex(s0);
                (void)c.JumpDuration(a);
                break;
            }
            case 2:
                c.ApplyKnockBack(a, static_cast<int8_t>(op[4]), static_cast<int8_t>(op[5]));
                break;
            case 3:
                c.AddHp(big, op[4] & 1, 1);
                break;
            case 4:
                c.AddSp(big, 1);
                break;
            case 5:
                other.def.nBodyPower = big;
                other.def.nBodyImpact = a;
                if (c.TakeHit(other) && !c.ch.bDying) c.Defeat();
                c.NotifyHitBy(other);
                break;
            case 6:
                c.PlaceAtCell(a, static_cast<int8_t>(op[4]), op[5] & 1);
                break;
            case 7:
                c.SetScale(1 + op[3] % 127, 1 + op[4] % 127, op[5] & 1);
                break;
            case 8:
                c.SetTarget(op[3] % 4, op[4] & 1 ? &other : nullptr);
                break;
            case 9:
                c.SetParent(op[3] & 1 ? &other : nullptr);
                break;
            case 10:
                world.Charas().Remove(c.mv.nObjId);
                break;
            case 11: {
                double vx, vy;
                int32_t dir;
                world.AxisX().dAutoSpeed = a * 0.25;
                world.AxisX().bHeld = 0;
                c.CalcAimVelocity(vx, vy, dir, &other, op[2], op[3], op[4], op[5], a * 0.1,
                                  op[1] & 1, op[1] & 2, 1);
                world.AxisX().dAutoSpeed = 0;
                break;
            }
            case 12:
                c.StartInvincible(other.mv.nObjId);
                break;
            case 13:
                c.MoveTo(big % 2000, a * 13.0);
                break;
            case 14: {
                Chara scratch;
                scratch.CopyFrom(c);
                QV_CHECK(!scratch.HasLinks());
                break;
            }
            case 15: {
                shot.shotRec.nPower = big;
                shot.shotRec.nImpact = a;
                c.TakeAttackHit(shot);
                c.NotifyAttackHit(shot);
                shot.SetTarget(&c);
                break;
            }
            case 16: {  // the placed character's step
                placed.PreUpdate(op[1] & 1);
                if (op[3] & 1) placed.JumpStep(&jump);
                placed.ch.dKnockX = (op[3] & 2) ? a * 0.5 : 0.0;
                placed.mv.dImpulseX = static_cast<int8_t>(op[4]) * 0.25;
                (void)placed.StepX();
                placed.ApplyGravityStep();
                (void)placed.StepY();
                placed.TestActivationRange(groups);
                (void)placed.TestAppearance(groups);
                (void)placed.ItemIcon();
                break;
            }
            case 17: {  // the hero's step with its jump and camera
                world.AxisX().dAutoSpeed = (op[3] & 1) ? a * 0.1 : 0.0;
                hero.PreUpdate(0);
                hero.JumpStep(&jump);
                ++jump.nCount;
                hero.mv.dImpulseX = static_cast<int8_t>(op[4]) * 0.25;
                (void)hero.StepX();
                hero.ApplyGravityStep();
                (void)hero.StepY();
                hero.LatchState();
                hero.CalcScreenRect();
                world.AxisX().dAutoSpeed = 0;
                break;
            }
            case 18:
                hero.SetMoveType(a, op[4] & 1, op[5] & 1, op[2] & 1);
                (void)hero.RestoreMovePos();
                hero.DrawBoxes(nullptr);
                hero.ResetHitBoxes(1 + op[4] % 10);
                QV_CHECK(hero.boxes.size() == 4);
                break;
            case 19: {  // a condition of any bytes
                cEdCond cond;
                cond.nKind = static_cast<uint8_t>(5 + op[1] % 3);
                cond.nLeftOwner = op[2];
                cond.nLeftStatus = op[3];
                cond.nLeftSource = op[4] % 3;
                cond.nMeasure = op[4] >> 4;
                cond.nCompare = op[5] % 9;
                cond.nValue = big;
                cond.nRightIndex = a;
                cond.nLeftIndex = static_cast<int16_t>(big);
                (void)placed.TestStateCond(cond);
                (void)placed.TestTargetCond(cond);
                (void)placed.TestAreaCond(cond);
                (void)hero.TestAreaCond(cond);
                placed.mv.bActive = op[5] & 1;
                placed.DrawCondArea(nullptr, cond, op[1] % 32);
                break;
            }
        }
        for (int i = 0; i < n; ++i) CheckState(*live[i]);
        CheckState(placed);
        CheckState(hero);
        world.Charas().Compact();
    }
    return 0;
}
