#include "play/tally.h"

#include <algorithm>

#include "base/saturate.h"
#include "data/user/user_data.h"

int32_t SaturatingAdd(int32_t a, int32_t b) {
    return SaturateInt32(int64_t{a} + b);
}

void AddStageTally(cUserData& data, const StageTally& stage) {
    data.nTotalScore = std::clamp(SaturatingAdd(data.nTotalScore, stage.nScore), 0, kMaxScoreTotal);
    if (stage.timeLeft) data.nTotalTimeLeft = SaturatingAdd(data.nTotalTimeLeft, *stage.timeLeft);
    data.nTotalClearTime = SaturatingAdd(data.nTotalClearTime, stage.nPlayTime);
    data.nTotalHPLeft = SaturatingAdd(data.nTotalHPLeft, stage.nHeroHp);
    data.nTotalSPLeft = SaturatingAdd(data.nTotalSPLeft, stage.nHeroSp);
}

int32_t ExtraLivesEarned(int32_t before, int32_t after, int32_t step) {
    if (step <= 0) return 0;
    return std::max(0, after / step - before / step);
}

int32_t LivesAfterExtraLife(int32_t lives) {
    return lives < kMaxLivesByExtra ? lives + 1 : lives;
}
