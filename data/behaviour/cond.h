#pragma once
// One condition and the condition list a command holds. Evaluation is the engine's; these are
// the stored records, their layouts by version and their upgrades.
#include <cstdint>
#include <string>
#include <vector>

#include "data/record/save_object.h"

// Condition kinds (0 is the empty entry).
enum CondKind : uint8_t {
    COND_NONE = 0,
    COND_COMMON_VAR = 1,
    COND_STAGE_VAR = 2,
    COND_CHARA_VAR = 3,
    COND_STATUS = 4,
    COND_STATUS2 = 5,
    COND_STATUS3 = 6,
    COND_DISTANCE = 7,
};
// Comparisons of kinds 1 to 4.
enum CompareKind : uint8_t {
    CMP_EQUAL = 0,         // である
    CMP_NOT_EQUAL = 1,     // でない
    CMP_AT_LEAST = 2,      // 以上
    CMP_AT_MOST = 3,       // 以下
    CMP_ABOVE = 4,         // より上
    CMP_BELOW = 5,         // より下
    CMP_MULTIPLE = 6,      // の倍数である
    CMP_NOT_MULTIPLE = 7,  // の倍数でない
};

struct cEdCond : cSaveObject<cEdCond> {
    uint8_t nKind = 0;        // CondKind
    uint8_t nLeftSource = 0;  // kind 4: 0 status, 1 variable; kind 7: area display 0..2
    uint8_t nLeftScope = 0;   // kind 4 variable: 0 common, 1 stage
    uint8_t nLeftOwner = 0;   // kinds 4-6: 0 self, 1..4 targets, 5 system; kind 7: 0 hero, 1..4
    uint8_t nLeftStatus = 0;  // kind 4 status number; kinds 5, 6 state; kind 7 area colour
    int16_t nLeftIndex = 0;   // variable number; kind 5 compared value
    uint8_t nRightKind = 0;   // kind 4: 0 constant, 1 random, 2 status, 3 variable; kind 7 switch
    int32_t nValue = 0;       // constant; kind 7 distance in half blocks
    int32_t nRandMin = 0;
    int32_t nRandMax = 0;
    uint8_t nRightOwner = 0;  // kind 4 right status owner; kind 7 draw while hidden
    uint8_t nRightStatus = 0;
    uint8_t nRightScope = 0;
    int16_t nRightIndex = 0;  // kind 4 variable; kind 7 dots added to the distance
    uint8_t nCompare = 0;     // CompareKind; kind 6: 0 is, 1 is not; kind 7: 0 within, 1 outside
    uint8_t bPercent = 0;     // kind 4: right value is a percentage of the status's maximum
    uint8_t nMeasure = 0;     // kind 7: 0 横, 1 前, 2 後, 3 縦, 4 前Y, 5 後Y, 6 円

    static constexpr auto Layout() {
        using C = cEdCond;
        using rec::Before;
        using rec::Num;
        using rec::Since;
        // Files before 110 stored a shorter body with two int16 values nothing reads.
        return std::tuple{Num("kind", &C::nKind),
                          Num("value", &C::nValue),
                          rec::Skip<int16_t>(Before(110)),
                          rec::Skip<int16_t>(Before(110)),
                          Num("randMin", &C::nRandMin, Since(110)),
                          Num("randMax", &C::nRandMax, Since(110)),
                          Num("leftOwner", &C::nLeftOwner, Since(110)),
                          Num("leftStatus", &C::nLeftStatus, Since(110)),
                          Num("leftSource", &C::nLeftSource, Since(110)),
                          Num("leftScope", &C::nLeftScope, Since(110)),
                          Num("leftIndex", &C::nLeftIndex, Since(110)),
                          Num("rightKind", &C::nRightKind, Since(110)),
                          Num("rightOwner", &C::nRightOwner, Since(110)),
                          Num("rightStatus", &C::nRightStatus, Since(110)),
                          Num("rightScope", &C::nRightScope, Since(110)),
                          Num("rightIndex", &C::nRightIndex, Since(110)),
                          Num("compare", &C::nCompare),
                          Num("percent", &C::bPercent, Since(43)),
                          Num("measure", &C::nMeasure)};
    }
    void AfterRead(const ReadContext& ctx);

    // False for a condition whose kind, comparison, owners or measure are outside the ranges
    // the engine's tables have; the engine counts such a condition as never holding.
    bool IsValid() const;
};

// A command's own conditions: the list mode and latch, and the conditions (stored from 766).
struct cCondList : cSaveObject<cCondList> {
    uint8_t nMode = 0;   // 0 every condition must hold, 1 at least one
    uint8_t bLatch = 0;  // 1: once the list has held it keeps holding
    std::vector<cEdCond> conds;

    static constexpr auto Layout() {
        return std::tuple{rec::Num("mode", &cCondList::nMode),
                          rec::Num("latch", &cCondList::bLatch),
                          rec::List("conds", &cCondList::conds, rec::Since(766))};
    }
};

// Label lists of the condition vocabulary (CP932), each closed by an empty entry.
const std::vector<std::string>& CondKindLabels();
const std::vector<std::string>& CondListModeLabels();
const std::vector<std::string>& CondDistanceOwnerLabels();
const std::vector<std::string>& CondMeasureLabels();
const std::vector<std::string>& CondWithinLabels();
const std::vector<std::string>& CondAreaDisplayLabels();
