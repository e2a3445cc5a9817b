#include <gtest/gtest.h>

#include "platform/text_encoding.h"

TEST(TextEncoding, RoundTripsJapaneseAndAscii) {
    const std::string utf8 = "エラー abc";
    const std::string cp932 = platform::Utf8ToCp932(utf8);
    EXPECT_EQ(cp932, std::string("\x83\x47\x83\x89\x81\x5B abc"));
    EXPECT_EQ(platform::Cp932ToUtf8(cp932), utf8);
    EXPECT_EQ(SJ("エラー"), std::string("\x83\x47\x83\x89\x81\x5B"));
}

TEST(TextEncoding, BadBytesAreReplacedNotFatal) {
    EXPECT_EQ(platform::Cp932ToUtf8(std::string("a\x83")), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");
}
