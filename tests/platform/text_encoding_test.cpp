#include <gtest/gtest.h>

#include "platform/text_encoding.h"

TEST(TextEncoding, RoundTripsJapaneseAndAscii) {
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"エラー abc", "\x83\x47\x83\x89\x81\x5B abc"},
        {"表", "\x95\x5C"},            // second byte is the backslash byte
        {"ソ\\", "\x83\x5C\\"},        // ... and a real backslash after it
        {"ｶﾀｶﾅ", "\xB6\xC0\xB6\xC5"},  // half-width katakana: one byte each
        {"①～", "\x87\x40\x81\x60"},   // characters of the Windows code page
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
        EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    }
    EXPECT_EQ(SJ("エラー"), std::string("\x83\x47\x83\x89\x81\x5B"));
}

TEST(TextEncoding, BadBytesAreReplacedNotFatal) {
    EXPECT_EQ(platform::Cp932ToUtf8(std::string("a\x83")), "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::Cp932ToUtf8(std::string("\xFF"
                                                "b\x83\x47")),
              "\xEF\xBF\xBD"
              "bエ");
    EXPECT_EQ(platform::Utf8ToCp932("a\xF0\x9F\x98\x80"
                                    "b"),
              "a?b");
    EXPECT_EQ(platform::Utf8ToCp932("\xC3"
                                    "x"),
              "?x");  // a cut UTF-8 sequence
    const std::string longText(100000, 'z');
    EXPECT_EQ(platform::Cp932ToUtf8(longText), longText);
}
