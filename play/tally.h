#pragma once
// The arithmetic of the end-of-stage tally: a stage's results added to the run's totals and
// the extra lives the total score earns. Totals saturate: a long run never wraps a total
// round to a negative number, and the score total stays a score (0..999999).
#include <cstdint>
#include <optional>

class cUserData;

inline constexpr int32_t kMaxScoreTotal = 999999;
inline constexpr int32_t kMaxLivesByExtra = 99;
inline constexpr int32_t kUnlimitedLivesValue = 999999;

// What one cleared stage adds to the totals.
struct StageTally {
    int32_t nScore = 0;
    std::optional<int32_t> timeLeft;  // none when the stage has no time limit
    int32_t nPlayTime = 0;            // hundredths of a second
    int32_t nHeroHp = 0;
    int32_t nHeroSp = 0;
};

// a + b, kept within the int32 range.
int32_t SaturatingAdd(int32_t a, int32_t b);

// Adds the stage's results to the totals of the progress record.
void AddStageTally(cUserData& data, const StageTally& stage);

// The extra lives a score total passing from `before` to `after` earns: one for every multiple
// of `step` it reaches; none for a step of 0 or below.
int32_t ExtraLivesEarned(int32_t before, int32_t after, int32_t step);

// Lives after one extra life: one more, up to 99; a count already above 99 (a project's own
// start lives) is not cut down to 99.
int32_t LivesAfterExtraLife(int32_t lives);
