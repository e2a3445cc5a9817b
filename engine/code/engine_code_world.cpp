#include "engine/code/engine_code_world.h"

#include <span>

#include "actors/chara_base.h"
#include "base/guarded_access.h"
#include "data/system/behaviour_switches.h"
#include "data/user/user_data.h"
#include "engine/code/code_tables.h"
#include "engine/command_error.h"
#include "engine/engine_host.h"

namespace {

// The variable lists of the host through the program's guarded access: a number outside
// the list is logged, the close requested, and element 0 used (a fresh value when empty).
int32_t& GuardedVar(std::span<int32_t> vars, int number) {
    if (number >= 0 && static_cast<size_t>(number) < vars.size())
        return vars[static_cast<size_t>(number)];
    ReportGuardedAccessError('V', number, vars.size(), sizeof(int32_t));
    if (!vars.empty()) return vars[0];
    return guarded_detail::FreshFallback<int32_t>();
}

}  // namespace

CodeStorage EngineCodeChara::Prop(int prop) {
    cCharaBase& c = *pChara;
    if (prop >= CODE_PROP_V1 && prop <= CODE_PROP_V8)
        return {&cVector::At(c.vars, CodeCharaVarOfProp(prop)), CODE_WIDTH_INT};
    switch (prop) {
        case CODE_PROP_HP:
            return {&c.ch.nHp, CODE_WIDTH_INT};
        case CODE_PROP_SP:
            return {&c.ch.nSp, CODE_WIDTH_INT};
        case CODE_PROP_MHP:
            return {&c.ch.nMaxHp, CODE_WIDTH_INT};
        case CODE_PROP_MSP:
            return {&c.ch.nMaxSp, CODE_WIDTH_INT};
        case CODE_PROP_CID:
            return {&c.def.nCharaId, CODE_WIDTH_BYTE};
        case CODE_PROP_Z:
            return {&c.def.nZ, CODE_WIDTH_BYTE};
        case CODE_PROP_MARK:
            return {&c.def.nEmblem, CODE_WIDTH_SHORT};
        case CODE_PROP_SIGHT:
            return {&c.def.nSightRange, CODE_WIDTH_BYTE};
        case CODE_PROP_POWER:
            return {&c.def.nBodyPower, CODE_WIDTH_INT};
        case CODE_PROP_IMP:
            return {&c.def.nBodyImpact, CODE_WIDTH_BYTE};
        case CODE_PROP_DEF:
            return {&c.def.nDefence, CODE_WIDTH_INT};
        case CODE_PROP_IMPD:
            return {&c.def.nImpactResist, CODE_WIDTH_BYTE};
        case CODE_PROP_STOP:
            return {&c.def.nStopEase, CODE_WIDTH_SHORT};
        default:
            return {&c.def.nScore, CODE_WIDTH_INT};
    }
}

bool EngineCodeChara::IsPlayerOperated() const {
    return pChara->mv.nOperator == 0;
}

void EngineCodeChara::StartHpGauge(int32_t amount) {
    pChara->StartHpGauge(amount);
}

void EngineCodeChara::StartSpGauge(int32_t amount) {
    pChara->StartSpGauge(amount);
}

EngineCodeWorld::EngineCodeWorld(cCharaBase& self, EngineHost& host, const cEdCommand* cmd)
    : m_host(host), m_cmd(cmd) {
    m_charas[0].pChara = &self;
}

CodeChara* EngineCodeWorld::CharaFor(cCharaBase* chara) {
    if (!chara) return nullptr;
    for (int i = 0; i < m_charaCount; ++i) {
        if (m_charas[static_cast<size_t>(i)].pChara == chara)
            return &m_charas[static_cast<size_t>(i)];
    }
    // Self, four targets and the hero at most: the table never fills.
    EngineCodeChara& added = m_charas[static_cast<size_t>(m_charaCount++)];
    added.pChara = chara;
    return &added;
}

CodeChara* EngineCodeWorld::Target(int slot) {
    return CharaFor(m_charas[0].pChara->Target(slot - 1));
}

CodeChara* EngineCodeWorld::Hero() {
    return CharaFor(m_host.Hero());
}

int32_t& EngineCodeWorld::CommonVar(int number) {
    return GuardedVar(m_host.CommonVars(), number);
}

int32_t& EngineCodeWorld::StageVar(int number) {
    return GuardedVar(m_host.StageVars(), number);
}

CodeStorage EngineCodeWorld::SysValue(int sys) {
    int32_t& value = m_sys[static_cast<size_t>(sys)];
    value = m_host.GetSystemValue(static_cast<EngineSystemValue>(sys));
    if (sys == CODE_SYS_LIFE && m_host.LivesUnlimited()) value = UNLIMITED_LIVES;
    return {&value, CODE_WIDTH_INT};
}

void EngineCodeWorld::SysAssigned(int sys, int32_t value) {
    // Unlimited lives stay unlimited: the assignment kept 999999 and there is nothing to set.
    if (sys == CODE_SYS_LIFE && value == UNLIMITED_LIVES) return;
    m_host.SetSystemValue(static_cast<EngineSystemValue>(sys), value);
}

void EngineCodeWorld::SetSightRadius(CodeChara& chara, int32_t dots) {
    static_cast<EngineCodeChara&>(chara).pChara->ch.nViewRange = dots;
    m_host.RequestSightMaskRebuild();
}

void EngineCodeWorld::NoteDefeatByCommand() {
    m_host.NoteDefeatByCommand();
}

bool EngineCodeWorld::CompatCodeLegacy() const {
    return ::CompatCodeLegacy();
}

bool EngineCodeWorld::CompatUnlimitedLives() const {
    return ::CompatUnlimitedLives();
}

void EngineCodeWorld::CodeError(const std::string& text) {
    ReportCommandError(m_host, m_cmd, text);
}
