// The play fields of the frame trace: what a test of a stage compares frame by frame.
#include <fstream>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/frame_trace.h"
#include "base/game_random.h"
#include "base/report_log.h"
#include "data/user/user_data.h"
#include "play/play_frame_trace.h"
#include "play/play_scene.h"
#include "play/replay_digest.h"

namespace {

void NonZeroVars(state::Visitor& v, std::string_view name, std::span<const int32_t> vars) {
    v.BeginObject(name);
    for (size_t i = 0; i < vars.size(); ++i) {
        if (vars[i] != 0) v.Int(std::to_string(i), vars[i]);
    }
    v.EndObject();
}

}  // namespace

void cPlayScene::WalkTrace(state::Visitor& v) {
    v.Int("sub", m_control.nSubStep);
    v.Int("playFrames", m_timers.nPlayFrames);
    v.Int("playTime", m_timers.nPlayTime);
    v.Int("time", m_timers.nTimeLeft);
    v.Int("lives", UserData.nLives);
    v.Int("score", UserData.nStageScore);
    v.Int("total", UserData.nTotalScore);
    v.Int("end", m_control.nEndRequest);
    v.BeginArray("cam");
    v.Real("", m_axisX.dPos);
    v.Real("", m_axisY.dPos);
    v.EndArray();
    cHero* hero = HeroObject();
    if (hero) {
        v.BeginObject("hero");
        v.Int("id", hero->mv.nObjId);
        v.Real("x", hero->mv.dX);
        v.Real("y", hero->mv.dY);
        v.Real("vx", hero->mv.dVx);
        v.Real("vy", hero->mv.dVy);
        v.Int("hp", hero->ch.nHp);
        v.Int("sp", hero->ch.nSp);
        v.Int("face", hero->mv.nFacing);
        v.Int("dying", hero->ch.bDying);
        v.Int("air", hero->ch.bFalling || hero->ch.bJumping);
        v.Int("ride", hero->ch.bRiding);
        v.EndObject();
    } else {
        v.Null("hero");
    }
    v.BeginArray("charas");
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        auto* c = static_cast<cChara*>(m_charas.At(i));
        if (!c) continue;
        v.BeginObject("");
        v.Int("id", c->mv.nObjId);
        v.Int("def", c->mv.nValue1);
        v.Real("x", c->mv.dX);
        v.Real("y", c->mv.dY);
        v.Real("vx", c->mv.dVx);
        v.Real("vy", c->mv.dVy);
        v.Int("hp", c->ch.nHp);
        v.Int("side", c->mv.nSide);
        v.Int("face", c->mv.nFacing);
        v.Int("dying", c->ch.bDying);
        v.Int("act", IsActing(i) ? 1 : 0);
        v.EndObject();
    }
    v.EndArray();
    v.BeginArray("items");
    for (size_t i = 0; i < m_items.Size(); ++i) {
        const cItemObj* item = m_items.At(i);
        if (!item) continue;
        v.BeginObject({});
        v.Int("id", item->mv.nObjId);
        v.Int("graphic", item->def.nGraphic);
        v.Real("x", item->mv.dX);
        v.Real("y", item->mv.dY);
        v.Int("act", item->mv.bActive);
        // An item that stays once taken is the hero's until the hero leaves it.
        v.Int("taken", hero && !hero->IsNewContact(item->mv.nObjId) ? 1 : 0);
        v.EndObject();
    }
    v.EndArray();
    v.Int("shots", static_cast<int64_t>(m_attacks.LiveCount()));
    if (SubStepTraceOn()) {
        v.BeginArray("attacks");
        for (size_t i = 0; i < m_attacks.Size(); ++i) {
            const cAttack* attack = m_attacks.At(i);
            if (!attack) continue;
            v.BeginObject({});
            v.Int("id", attack->mv.nObjId);
            v.Int("owner", attack->Owner() ? attack->Owner()->mv.nObjId : -1);
            v.Real("x", attack->mv.dX);
            v.Real("y", attack->mv.dY);
            v.Real("vx", attack->mv.dVx);
            v.Real("vy", attack->mv.dVy);
            v.EndObject();
        }
        v.EndArray();
    }
    NonZeroVars(v, "stageVars", m_vars.vars);
    NonZeroVars(v, "commonVars", UserData.Variables);
    v.Hex("rng", GameRandState(), 8);
    if (DigestTraceOn()) v.Hex("digest", LogicDigest(), 16);
    if (const std::string* path = LogicDumpPathFor(TraceLineFrame())) {
        std::ofstream out(*path, std::ios::binary | std::ios::trunc);
        out << LogicDump() << "\n";
        if (!out) WriteReport("the state dump could not be written to %s", path->c_str());
    }
}
