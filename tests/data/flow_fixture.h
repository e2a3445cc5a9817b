#pragma once
// A set of flows and commands that uses every part of the behaviour records: conditions of each
// kind, key steps, commands of many kinds with movement, shot and condition-list records, nested
// flows and texts. Header-only, so that seed and benchmark generators can use it too.
#include <cstdint>
#include <string>

#include <iterator>

#include "data/behaviour/flow_set.h"
#include "platform/text_encoding.h"

namespace datatest {

inline cEdCond FixtureCond(int kind, int salt) {
    cEdCond c;
    c.nKind = static_cast<uint8_t>(kind);
    c.nLeftSource = kind == COND_STATUS ? salt % 2 : 0;
    c.nLeftOwner = static_cast<uint8_t>(salt % 4);
    c.nLeftStatus = static_cast<uint8_t>(salt % 5);
    c.nLeftIndex = static_cast<int16_t>(salt * 3);
    c.nRightKind = static_cast<uint8_t>(kind == COND_STATUS ? salt % 4 : 0);
    c.nValue = salt * 100 - 7;
    c.nRandMin = -salt;
    c.nRandMax = salt;
    c.nRightOwner = static_cast<uint8_t>(salt % 3);
    c.nRightStatus = static_cast<uint8_t>(salt % 4);
    c.nRightIndex = static_cast<int16_t>(salt);
    c.nCompare =
        static_cast<uint8_t>(kind == COND_DISTANCE || kind == COND_STATUS3 ? salt % 2 : salt % 8);
    c.bPercent = static_cast<uint8_t>(salt % 2);
    c.nMeasure = static_cast<uint8_t>(salt % 7);
    return c;
}

inline cEdCommand FixtureCommand(int kind, int salt) {
    cEdCommand c;
    c.nCmdSet = CMDSET_CHARA;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(CmdParamCount(CMDSET_CHARA, kind)), 0);
    for (size_t i = 0; i < c.params.size(); ++i) c.params[i] = static_cast<int32_t>(i + salt % 3);
    c.nTime = static_cast<int16_t>(10 + salt);
    c.nTimeCopy = static_cast<int16_t>(salt % 4);
    c.bParallel = static_cast<uint8_t>(salt % 2);
    c.nSound = static_cast<int16_t>(salt % 3);
    c.nAnime = static_cast<int16_t>(salt % 2);
    if (kind == CCMD_MESSAGE || kind == CCMD_RUN_CODE) {
        c.strText = SJ("こんにちは\n") + "line " + std::to_string(salt);
    }
    if (kind == CCMD_CHARGE_MOVE || kind == CCMD_WARP) {
        cEdMove& m = c.move.emplace();
        m.nMoveMode = static_cast<uint8_t>(salt % 2);
        m.nDirection = static_cast<uint8_t>(salt % 13);
        m.nAngle = static_cast<int16_t>(salt * 15);
        m.nSpeed = static_cast<int16_t>(20 + salt);
        m.dBraking = 0.5 + salt;
        m.nTargetSlot = static_cast<uint8_t>(salt % 4);
    }
    if (kind >= CCMD_SHOT && kind <= CCMD_SUMMON_ITEM) {
        cEdShot& s = c.shot.emplace();
        s.nCount = static_cast<uint8_t>(1 + salt % 5);
        s.nFormation = static_cast<uint8_t>(salt % 6);
        s.formValues = {static_cast<int16_t>(salt), 2, -3};
        s.trajValues = {4, static_cast<int16_t>(-salt), 6};
        s.nTrajectory = static_cast<uint8_t>(kind == CCMD_SWORD ? 0 : salt % 10);
        s.nSpeed = static_cast<int16_t>(30 + salt);
        s.nPower = 1000 * salt;
        s.nGraphic = static_cast<int16_t>(salt % 120);
        s.nAimSlot = static_cast<uint8_t>(salt % 4);
        s.bHitReport = 1;
    }
    if (salt % 3 == 0) {
        cCondList& list = c.condList.emplace();
        list.nMode = static_cast<uint8_t>(salt % 2);
        list.conds.push_back(FixtureCond(COND_STAGE_VAR, salt));
    }
    return c;
}

inline cEdFlow FixtureFlow(int salt, int nestedLevels) {
    cEdFlow f;
    f.nFlowId = static_cast<uint8_t>(1 + salt % 26);
    f.nGroup = static_cast<uint8_t>(salt % 27);
    f.nCondMode = static_cast<uint8_t>(salt % 2);
    f.nTrigger = static_cast<uint8_t>(salt % 23);
    f.bCauserAsTarget = static_cast<uint8_t>(salt % 2);
    f.nCauserSlot = static_cast<uint8_t>(salt % 4);
    f.nKeyTolerance = static_cast<uint8_t>(3 + salt % 3);
    for (int kind = COND_COMMON_VAR; kind <= COND_DISTANCE; ++kind) {
        f.conds.push_back(FixtureCond(kind, salt + kind));
    }
    for (int k = 0; k < 2; ++k) {
        cEdKeyStep step;
        step.keyStates[static_cast<size_t>((salt + k) % kKeyStateCount)] = 1;
        step.keyStates[static_cast<size_t>((salt + k + 5) % kKeyStateCount)] = 2;
        step.nMinHold = static_cast<int16_t>(k);
        step.nMaxHold = static_cast<int16_t>(10 + k);
        step.nKeyMode = static_cast<uint8_t>(k % 3);
        f.keySteps.push_back(step);
    }
    static constexpr int kKinds[] = {CCMD_WAIT,         CCMD_CHARGE_MOVE, CCMD_SHOT,     CCMD_SWORD,
                                     CCMD_SUMMON_CHARA, CCMD_FLOW_OP,     CCMD_MESSAGE,  CCMD_WARP,
                                     CCMD_STATUS_OP,    CCMD_RUN_EFFECT,  CCMD_RUN_CODE, CCMD_LOOP};
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        f.commands.push_back(FixtureCommand(kKinds[i], salt + static_cast<int>(i)));
    }
    if (nestedLevels > 0) {
        cEdCommand change = FixtureCommand(CCMD_FLOW_OP, salt);
        change.flows.push_back(FixtureFlow(salt + 1, nestedLevels - 1));
        f.commands.push_back(change);
    }
    return f;
}

// `flows` flows (every third one nesting a flow of its own) and a few loose commands.
inline cFlowSet FixtureFlowSet(int flows) {
    cFlowSet set;
    for (int i = 0; i < flows; ++i) set.flows.push_back(FixtureFlow(i, i % 3 == 0 ? 1 : 0));
    for (int i = 0; i < 3; ++i) set.commands.push_back(FixtureCommand(CCMD_SHOT, i));
    cEdCommand itemChange;
    itemChange.nCmdSet = CMDSET_ITEM;
    itemChange.nKind = ICMD_CHANGE_FLOW;
    itemChange.params = {1, 2};
    itemChange.flows.push_back(FixtureFlow(99, 0));
    set.commands.push_back(itemChange);
    return set;
}

}  // namespace datatest
