#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/cp932_chars.h"
#include "platform/text/font_faces.h"
#include "platform/text/text_face.h"
#include "platform/text_encoding.h"

using platform::Cp932Code;

TEST(FontFaces, TableMapsFacesByPitch) {
    const auto faces = platform::KnownFontFaces();
    ASSERT_EQ(faces.size(), 123u);
    EXPECT_STREQ(faces[60].nameUtf8, "ＭＳ Ｐゴシック");
    EXPECT_STREQ(faces[100].nameUtf8, "メイリオ");
    EXPECT_STREQ(faces[122].nameUtf8, "");
    struct Case {
        std::string face;
        const char* file;
    };
    const Case cases[] = {
        {SJ("ＭＳ Ｐゴシック"), "/ipagp.ttf"},
        {SJ("ＭＳ ゴシック"), "/ipag.ttf"},
        {SJ("HGPｺﾞｼｯｸE"), "/ipagp.ttf"},
        {"Courier New", "/ipag.ttf"},
        {"Arial", "/ipagp.ttf"},
        {"", "/ipag.ttf"},
        {"No Such Face", "/ipag.ttf"},
    };
    for (const Case& c : cases) {
        const std::string file = platform::FontFileForFace(c.face);
        EXPECT_TRUE(file.ends_with(c.file)) << platform::Cp932ToUtf8(c.face) << " -> " << file;
    }
}

TEST(Cp932Chars, DecodesSingleAndDoubleByteCodes) {
    struct Case {
        Cp932Code code;
        char32_t expected;
    };
    const Case cases[] = {
        {'A', U'A'},         {0x5C, U'\u00A5'},    // backslash shows as the yen sign
        {0xB1, U'\uFF71'},   {0xDF, U'\uFF9F'},    // half-width katakana
        {0x82A0, U'あ'},     {0x8140, U'\u3000'},  // full-width space
        {0x8740, U'\u2460'}, {0xFA40, U'\u2170'},  // NEC and IBM extension rows
        {0x81, 0},           {0x0A, 0},            // lone lead byte, control code
        {0x85A0, 0},                               // unassigned double-byte code
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::Cp932ToUnicode(c.code), c.expected) << std::hex << c.code;

    const std::string text = "a" + SJ("あ") + "\x83";
    EXPECT_EQ(platform::Cp932CharLength(text, 0), 1u);
    EXPECT_EQ(platform::Cp932CharLength(text, 1), 2u);
    EXPECT_EQ(platform::Cp932CharAt(text, 1), 0x82A0);
    EXPECT_EQ(platform::Cp932CharLength(text, 3), 1u);  // a lead byte at the end stands alone
    EXPECT_EQ(platform::Cp932CharLength(text, 4), 0u);
    EXPECT_EQ(platform::Cp932CharLength(std::string("\x81\x0A"), 0), 1u);  // bad trail
}

TEST(TextFace, MetricsFollowTheCellHeight) {
    for (const char* face : {"MS Gothic", "Arial"}) {
        for (int height : {9, 16, 30}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
            std::string error;
            auto text = platform::TextFace::Open(face, height, 0, &error);
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(text->Height(), height);
            EXPECT_GT(text->Ascent(), height / 2);
            EXPECT_LE(text->Ascent(), height);
            const int half = text->Advance('A');
            const int full = text->Advance(0x82A0);
            EXPECT_GT(half, 0);
            EXPECT_GE(full, half);
            EXPECT_EQ(text->MeasureWidth("A" + SJ("あ") + "A"), 2 * half + full);
            // A glyph sits inside its cell (give one row for rounding of the outline).
            const auto& g = text->Glyph(0x82A0, platform::GlyphMode::Coverage);
            EXPECT_GE(g.top, -1);
            EXPECT_LE(g.top + g.height, height + 1);
            EXPECT_GT(g.width, 0);
        }
    }
    // The fixed-pitch stand-in draws half-width characters at half the full width.
    auto fixed = platform::TextFace::Open(SJ("ＭＳ ゴシック"), 16, 0, nullptr);
    ASSERT_TRUE(fixed);
    EXPECT_NEAR(fixed->Advance('i') * 2, fixed->Advance(0x82A0), 1);
    EXPECT_EQ(fixed->Advance('W'), fixed->Advance('i'));
    // A GDI width asks for narrower characters.
    auto narrow = platform::TextFace::Open(SJ("ＭＳ ゴシック"), 16, 4, nullptr);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->Advance('A'), 4);
}

TEST(TextFace, MonoGlyphsAreTwoLevelAndCoverageIsNot) {
    auto text = platform::TextFace::Open(SJ("ＭＳ Ｐゴシック"), 30, 0, nullptr);
    ASSERT_TRUE(text);
    const auto& mono = text->Glyph(0x82A0, platform::GlyphMode::Mono);
    const auto& smooth = text->Glyph(0x82A0, platform::GlyphMode::Coverage);
    bool monoOnlyTwoLevels = true, smoothHasGrey = false, monoInked = false;
    for (uint8_t v : mono.coverage) {
        monoOnlyTwoLevels &= (v == 0 || v == 255);
        monoInked |= v == 255;
    }
    for (uint8_t v : smooth.coverage) smoothHasGrey |= (v > 0 && v < 255);
    EXPECT_TRUE(monoOnlyTwoLevels);
    EXPECT_TRUE(monoInked);
    EXPECT_TRUE(smoothHasGrey);
    // Space and the full-width space draw nothing but advance.
    for (Cp932Code blank : {Cp932Code{' '}, Cp932Code{0x8140}})
        for (uint8_t v : text->Glyph(blank, platform::GlyphMode::Mono).coverage) EXPECT_EQ(v, 0);
    EXPECT_GT(text->Advance(0x8140), 0);
}

TEST(TextFace, MissingFontFileIsAClearError) {
    const char* old = std::getenv("QUORVEX_FONT_DIR");
    const std::string saved = old ? old : "";
    setenv("QUORVEX_FONT_DIR", "/nonexistent-font-folder", 1);
    std::string error;
    auto text = platform::TextFace::Open("Arial", 16, 0, &error);
    if (old)
        setenv("QUORVEX_FONT_DIR", saved.c_str(), 1);
    else
        unsetenv("QUORVEX_FONT_DIR");
    EXPECT_FALSE(text);
    EXPECT_NE(error.find("/nonexistent-font-folder/ipagp.ttf"), std::string::npos) << error;
}

// Lists every code page 932 double-byte character the stand-in fonts cannot draw, so the
// gap is known. The user-defined area (0xF040..0xF9FC) has no glyphs in any system font;
// the symbol and kana rows and all of JIS level 1 must be there.
TEST(TextFace, Cp932CoverageReport) {
    const char* const faces[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"};
    for (int f = 0; f < 2; ++f) {
        const char* face = faces[f];
        auto text = platform::TextFace::Open(platform::Utf8ToCp932(face), 16, 0, nullptr);
        ASSERT_TRUE(text);
        int assigned = 0, missing = 0, userDefined = 0;
        std::string list;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!platform::IsCp932Lead(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!platform::IsCp932Trail(static_cast<unsigned char>(trail))) continue;
                const Cp932Code code = static_cast<Cp932Code>(lead << 8 | trail);
                if (platform::Cp932ToUnicode(code) == 0) continue;
                ++assigned;
                if (text->HasGlyph(code)) continue;
                if (code >= 0xF040 && code <= 0xF9FC) {
                    ++userDefined;
                    continue;
                }
                ++missing;
                char buf[64];
                std::snprintf(buf, sizeof buf, " %04X(U+%04X)", code,
                              static_cast<unsigned>(platform::Cp932ToUnicode(code)));
                list += buf;
                // JIS level 1 kanji (0x889F..0x9872) and the kana and symbol rows must draw.
                EXPECT_FALSE((code >= 0x8140 && code <= 0x84BE) ||
                             (code >= 0x889F && code <= 0x9872))
                    << std::hex << code;
            }
        }
        std::printf(
            "%s: %d of %d double-byte characters have no glyph:%s (and the %d of the "
            "user-defined area)\n",
            face, missing, assigned, list.c_str(), userDefined);
        RecordProperty(f == 0 ? "missing_fixed" : "missing_proportional", missing);
        EXPECT_GT(assigned, 7000);
        EXPECT_EQ(userDefined, 1880);
        EXPECT_LT(missing, 20);
    }
}
