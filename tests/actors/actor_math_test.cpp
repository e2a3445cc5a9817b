// The saturating truncation answers as its plain form (NaN, then each end of the range, then
// the cast) for the edges of the range and for doubles of every exponent.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "actors/actor_math.h"

namespace {

int32_t PlainTrunc(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

TEST(TruncToInt, EdgesOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {0.0,
                     -0.0,
                     0.5,
                     -0.5,
                     0.9999999999999999,
                     -0.9999999999999999,
                     1.0,
                     -1.0,
                     2147483646.5,
                     2147483647.0,
                     2147483647.5,
                     2147483647.9999998,
                     2147483648.0,
                     2147483648.5,
                     4294967296.0,
                     1e300,
                     inf,
                     -2147483647.5,
                     -2147483648.0,
                     -2147483648.5,
                     -2147483648.9999998,
                     -2147483649.0,
                     -2147483649.5,
                     -1e300,
                     -inf,
                     nan,
                     -nan,
                     std::numeric_limits<double>::denorm_min(),
                     -std::numeric_limits<double>::denorm_min()}) {
        EXPECT_EQ(TruncToInt(v), PlainTrunc(v)) << v;
    }
    EXPECT_EQ(TruncToInt(2147483647.5), INT32_MAX);
    EXPECT_EQ(TruncToInt(-2147483648.5), INT32_MIN);
    EXPECT_EQ(TruncToInt(-7.9), -7);
    EXPECT_EQ(TruncToInt(nan), 0);
}

TEST(TruncToInt, RandomDoublesOfEveryExponentAndNearTheRange) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> nearRange(-4.3e9, 4.3e9);
    for (int i = 0; i < 200000; ++i) {
        const double bits = std::bit_cast<double>(random());
        ASSERT_EQ(TruncToInt(bits), PlainTrunc(bits)) << bits;
        const double near = nearRange(random);
        ASSERT_EQ(TruncToInt(near), PlainTrunc(near)) << near;
    }
}

}  // namespace
