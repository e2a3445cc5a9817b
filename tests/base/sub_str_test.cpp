#include <gtest/gtest.h>

#include "base/sub_str.h"

TEST(SubStr, CutsLikeTheStoredTexts) {
    struct Case {
        int start;
        int length;
        const char* expected;
    };
    const Case cases[] = {
        {0, 3, "abc"}, {2, 2, "cd"},       {-2, 4, "ab"},     {-4, 4, ""},
        {6, 1, ""},    {9, 1, ""},         {1, 0, ""},        {4, 99, "ef"},
        {4, -1, "ef"}, {-3, -1, "abcdef"}, {0, -1, "abcdef"}, {5, 1, "f"},
    };
    const std::string text = "abcdef";
    for (const Case& c : cases) {
        EXPECT_EQ(SubStr(text, c.start, c.length), c.expected)
            << "start " << c.start << " length " << c.length;
    }
}

TEST(StrLenSafe, EndsTheTextAtItsFirstNul) {
    std::string text("C1 = 5\0C2 = 6", 13);
    EXPECT_EQ(StrLenSafe(text), 6);
    EXPECT_EQ(text, "C1 = 5");
    std::string plain = "abc";
    EXPECT_EQ(StrLenSafe(plain), 3);
}
