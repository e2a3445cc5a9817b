#include "actors/compare.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    int32_t a;
    int32_t b;
    int k;
    bool expected;
};

// Each comparison at, below and above its boundary, and the multiple tests on signs and zero.
const Case kCases[] = {
    {5, 5, 0, true},
    {5, 6, 0, false},
    {5, 6, 1, true},
    {5, 5, 1, false},
    {5, 5, 2, true},
    {4, 5, 2, false},
    {5, 5, 3, true},
    {6, 5, 3, false},
    {6, 5, 4, true},
    {5, 5, 4, false},
    {4, 5, 5, true},
    {5, 5, 5, false},
    {7, 0, 6, true},
    {7, 0, 7, false},
    {-8, 4, 6, true},
    {-6, 4, 6, false},
    {-6, 4, 7, true},
    {-8, 4, 7, false},
    {9, -3, 6, true},
    {10, -3, 7, true},
    {5, 5, 8, false},
    {5, 5, -1, false},
    {0, 0, 6, true},
    {0, 3, 6, true},
    // The magnitude of the smallest int32 is a multiple of 2 and of -1, and no trap.
    {INT_MIN, 2, 6, true},
    {INT_MIN, -1, 6, true},
    {INT_MIN, -1, 7, false},
    {INT_MIN, 3, 7, true},
    {INT_MIN, INT_MIN, 6, true},
    {INT_MAX, -1, 6, true},
};

TEST(CompareByKind, TableOfComparisons) {
    for (const Case& c : kCases) {
        EXPECT_EQ(CompareByKind(c.a, c.b, c.k), c.expected) << c.a << " k" << c.k << " " << c.b;
    }
}

TEST(CompareByKind, ByteAndInt16FormsCompareTheLowBitsSigned) {
    // 0x1FF is -1 in a byte and 511 in an int16.
    EXPECT_TRUE(CompareByKind8(0x1FF, -1, 0));
    EXPECT_FALSE(CompareByKind16(0x1FF, -1, 0));
    EXPECT_TRUE(CompareByKind16(0x1FF, 511, 0));
    // 200 is -56 as a signed byte: below 0.
    EXPECT_TRUE(CompareByKind8(200, 0, 5));
    EXPECT_TRUE(CompareByKind16(0x18000, 0, 5));  // -32768
    // The operand is cut too.
    EXPECT_TRUE(CompareByKind8(10, 256 + 10, 0));
    EXPECT_TRUE(CompareByKind16(-128, 4, 6));
    EXPECT_TRUE(CompareByKind8(-128, -1, 6));
}

}  // namespace
