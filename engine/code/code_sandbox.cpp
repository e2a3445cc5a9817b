#include "engine/code/code_sandbox.h"

#include "base/guarded_access.h"
#include "engine/code/code_tables.h"

CodeStorage CodeSandboxChara::Prop(int prop) {
    if (prop >= CODE_PROP_V1 && prop <= CODE_PROP_V8) {
        return {&vars[static_cast<size_t>(CodeCharaVarOfProp(prop))], CODE_WIDTH_INT};
    }
    switch (prop) {
        case CODE_PROP_HP:
            return {&nHp, CODE_WIDTH_INT};
        case CODE_PROP_SP:
            return {&nSp, CODE_WIDTH_INT};
        case CODE_PROP_MHP:
            return {&nMaxHp, CODE_WIDTH_INT};
        case CODE_PROP_MSP:
            return {&nMaxSp, CODE_WIDTH_INT};
        case CODE_PROP_CID:
            return {&nCharaId, CODE_WIDTH_BYTE};
        case CODE_PROP_Z:
            return {&nZ, CODE_WIDTH_BYTE};
        case CODE_PROP_MARK:
            return {&nMark, CODE_WIDTH_SHORT};
        case CODE_PROP_SIGHT:
            return {&nSightRange, CODE_WIDTH_BYTE};
        case CODE_PROP_POWER:
            return {&nBodyPower, CODE_WIDTH_INT};
        case CODE_PROP_IMP:
            return {&nBodyImpact, CODE_WIDTH_BYTE};
        case CODE_PROP_DEF:
            return {&nDefence, CODE_WIDTH_INT};
        case CODE_PROP_IMPD:
            return {&nImpactResist, CODE_WIDTH_BYTE};
        case CODE_PROP_STOP:
            return {&nStopEase, CODE_WIDTH_SHORT};
        default:
            return {&nScore, CODE_WIDTH_INT};
    }
}

CodeSandbox::CodeSandbox() : commonVars(kVarCount, 0), stageVars(kVarCount, 0) {
    hero.emplace();
    hero->nOperator = 0;
}

CodeChara* CodeSandbox::Target(int slot) {
    if (slot < 1 || slot > 4) return nullptr;
    std::optional<CodeSandboxChara>& target = targets[static_cast<size_t>(slot - 1)];
    return target ? &*target : nullptr;
}

CodeChara* CodeSandbox::Hero() {
    if (bSelfIsHero) return &self;
    return hero ? &*hero : nullptr;
}

int32_t& CodeSandbox::CommonVar(int number) {
    return cVector::At(commonVars, number);
}

int32_t& CodeSandbox::StageVar(int number) {
    return cVector::At(stageVars, number);
}

CodeStorage CodeSandbox::SysValue(int sys) {
    switch (sys) {
        case CODE_SYS_TIME:
            return {&nTime, CODE_WIDTH_INT};
        case CODE_SYS_SCRLX:
            return {&nScrollX, CODE_WIDTH_INT};
        case CODE_SYS_SCRLY:
            return {&nScrollY, CODE_WIDTH_INT};
        case CODE_SYS_SCORE:
            return {&nScore, CODE_WIDTH_INT};
        default:
            return {&nLives, CODE_WIDTH_INT};
    }
}

void CodeSandbox::SysAssigned(int sys, int32_t value) {
    if (sys == CODE_SYS_SCRLX) autoScrollX = value;
    if (sys == CODE_SYS_SCRLY) autoScrollY = value;
}

void CodeSandbox::SetSightRadius(CodeChara& chara, int32_t dots) {
    static_cast<CodeSandboxChara&>(chara).nSightRadius = dots;
}

int32_t CodeSandbox::Rand(int32_t a, int32_t b) {
    ++nRandCalls;
    return CodeWorld::Rand(a, b);
}
