#pragma once
// The stage record's option fields by what they decide.
#include "data/stage/stage.h"

inline bool ShowStageBanner(const cStageData& s) {
    return s.nStartBanner1 != 0;
}
inline bool ShowStartBanner(const cStageData& s) {
    return s.nStartBanner2 != 0;
}
inline bool ShowClearBanner(const cStageData& s) {
    return s.nEndOption != 0;
}
inline bool ShowGameOverBanner(const cStageData& s) {
    return s.nGameOverOption != 0;
}
inline bool CarryHeroStatus(const cStageData& s) {
    return s.nPlayOption1 != 0;
}
inline bool LayeredDrawing(const cStageData& s) {
    return s.nPlayOption2 != 0;
}
inline int AttackTestCount(const cStageData& s) {
    return s.nPlayOption3;
}
inline bool StoreHeroStatus(const cStageData& s) {
    return s.nPlayOption4 != 0;
}
inline bool StatusBarShown(const cStageData& s) {
    return s.nPlayOption5 != 0;
}
inline bool AutoFinish(const cStageData& s) {
    return s.nPlayOption6 != 0;
}
inline bool OnScreenContactsOnly(const cStageData& s) {
    return s.nContactOption != 0;
}
