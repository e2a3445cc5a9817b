#include <gtest/gtest.h>

#include "base/cp932_text.h"
#include "platform/text_encoding.h"

TEST(TextHelpers, DoubleBytePairsCountAsOneCharacter) {
    struct Case {
        std::string text;
        int chars, lineLength;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"ab\nc", 3, 2},
        {SJ("あ") + "a", 2, 3},
        {"\xB1\xB2\xDF", 3, 3},       // half-width katakana are single bytes
        {SJ("表") + "\n", 1, 2},      // 0x95 0x5C: the trail byte is a backslash
        {"\x81", 1, 1},               // a lead byte at the end stands alone
        {"\x81\n" + SJ("ー"), 2, 1},  // a lead byte before "\n" is no pair
        {SJ("　") + " ", 2, 3},       // spaces are characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountChars(c.text), c.chars) << platform::Cp932ToUtf8(c.text);
        EXPECT_EQ(LineLength(c.text), c.lineLength) << platform::Cp932ToUtf8(c.text);
    }
    const std::string text = "a" + SJ("表");
    EXPECT_FALSE(IsDbcsPair(text, 0));
    EXPECT_TRUE(IsDbcsPair(text, 1));
    EXPECT_FALSE(IsDbcsPair(text, 2));  // a trail byte is not a lead byte
}
