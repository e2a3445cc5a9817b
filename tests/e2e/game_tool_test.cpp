// The default game's source formats: text pixel maps, music scores and the sound list are read
// strictly, so a typo in game/ stops the build with the file and line instead of shipping a
// broken asset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/qvgame/palette.h"
#include "tools/qvgame/pixel_map.h"
#include "tools/qvgame/record_source.h"
#include "tools/qvgame/score.h"
#include "tools/qvgame/wav_synth.h"

namespace qvgame {
namespace {

TEST(GamePixelMaps, ParsesSpritesWithTheirColourKey) {
    const std::string text =
        "# two frames\n"
        "size 3 2\n"
        "colour . clear\n"
        "colour K outline\n"
        "colour r red.9\n"
        "sprite a\n"
        "K.r\n"
        ".K.\n"
        "sprite b\n"
        "rrr\n"
        "...\n";
    SpriteSet set;
    std::string error;
    ASSERT_TRUE(ParsePixelMaps(text, "t", "t.txt", set, error)) << error;
    ASSERT_EQ(set.size(), 2u);
    const Image& a = set.at("t.a");
    EXPECT_EQ(a.width, 3);
    EXPECT_EQ(a.At(0, 0), kOutline);
    EXPECT_EQ(a.At(1, 0), kTransparent);
    EXPECT_EQ(a.At(2, 0), Shade(Ramp::Red, 9));
    EXPECT_EQ(set.at("t.b").At(1, 0), Shade(Ramp::Red, 9));
}

TEST(GamePixelMaps, RejectsMalformedMapsNamingTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"size 2 1\ncolour . clear\nsprite a\n.x\n", "t.txt:4: unknown colour character 'x'"},
        {"size 2 1\ncolour . clear\nsprite a\n...\n", "t.txt:4: row of 3 characters"},
        {"size 2 2\ncolour . clear\nsprite a\n..\n", "has 1 rows, expected 2"},
        {"size 2 1\ncolour . mauve.3\n", "t.txt:2: unknown colour name 'mauve.3'"},
        {"colour . clear\nsprite a\n", "t.txt:2: sprite before size"},
        {"size 0 4\n", "t.txt:1: bad size"},
        {"draw 1 2\n", "t.txt:1: unknown line 'draw'"},
    };
    for (const Case& c : cases) {
        SpriteSet set;
        std::string error;
        EXPECT_FALSE(ParsePixelMaps(c.text, "t", "t.txt", set, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(GamePalette, NamesResolveAndColourSetsRotateTheShadeRows) {
    EXPECT_EQ(ColourByName("grey.0"), 16);
    EXPECT_EQ(ColourByName("skin.15"), 207);
    EXPECT_EQ(ColourByName("cycle.31"), 239);
    EXPECT_EQ(ColourByName("text"), kText);
    EXPECT_EQ(ColourByName("200"), 200);
    EXPECT_FALSE(ColourByName("red.16"));
    EXPECT_FALSE(ColourByName("256"));
    EXPECT_FALSE(ColourByName("cycle.32"));
    // Set 3 moves every entry of 16..207 down by 48 places (wrapping); set 12 repeats row 1.
    const Palette& base = GamePalette();
    Palette three = PaletteForColourSet(3);
    EXPECT_EQ(three[16], base[64]);
    EXPECT_EQ(three[207 - 47], base[16]);
    EXPECT_EQ(three[240], base[240]);
    Palette twelve = PaletteForColourSet(12);
    for (int row = 0; row < 12; ++row) EXPECT_EQ(twelve[16 + row * 16 + 5], base[16 + 5]);
}

TEST(GameScores, MusicMacroNotesLengthsAndRepeats) {
    const std::string text =
        "title T\n"
        "tempo 120\n"
        "track Lead\n"
        "channel 3\n"
        "mml o4 l8 c d+ e-4. r16 [> c <]2 n36\n";
    Score score;
    std::string error;
    ASSERT_TRUE(ParseScore(text, "t.score", score, error)) << error;
    ASSERT_EQ(score.tracks.size(), 1u);
    const auto& notes = score.tracks[0].notes;
    struct Expected {
        uint32_t start;
        int key;
    } expected[] = {{0, 60},
                    {240, 63},
                    {480, 63},
                    {480 + 720 + 120, 72},
                    {480 + 720 + 120 + 240, 72},
                    {480 + 720 + 120 + 480, 36}};
    ASSERT_EQ(notes.size(), std::size(expected));
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].start, expected[i].start) << i;
        EXPECT_EQ(notes[i].key, expected[i].key) << i;
    }
    EXPECT_EQ(score.tracks[0].endTick, 480u + 720 + 120 + 480 + 240);

    std::vector<uint8_t> midi = EncodeMidi(score);
    ASSERT_GE(midi.size(), 14u);
    EXPECT_EQ(midi[11], 2) << "conductor track plus one";
}

TEST(GameScores, RejectsBadScores) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"mml c d\n", "before the first track"},
        {"track A\nmml c7\n", "bad note length 7"},
        {"track A\nmml [c d\n", "unclosed ["},
        {"track A\nmml o9 > c\n", "octave above 9"},
        {"track A\nmml q\n", "unknown command 'q'"},
        {"tempo 5\n", "t.score:1: bad tempo"},
        {"track A\nchannel 16\n", "t.score:2: bad channel"},
        {"track A\noutput wav\n", "output must be"},
        {"title X\n", "no tracks"},
    };
    for (const Case& c : cases) {
        Score score;
        std::string error;
        EXPECT_FALSE(ParseScore(c.text, "t.score", score, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(GameSounds, ToneListsSynthesiseAndBadListsAreRefused) {
    std::vector<SoundEffect> sounds;
    std::string error;
    ASSERT_TRUE(ParseSoundList(R"({"sounds": [{"file": "wave/A.wav", "tones": [
        {"wave": "sine", "from": 440, "seconds": 0.1}, {"wave": "noise", "from": 2000, "seconds": 0.05}]}]})",
                               sounds, error))
        << error;
    ASSERT_EQ(sounds.size(), 1u);
    std::vector<int16_t> samples = SynthesizeTones(sounds[0].tones);
    EXPECT_EQ(samples.size(), size_t(0.1 * kWavRate) + size_t(0.05 * kWavRate));
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << "audible";
    EXPECT_EQ(samples.front(), 0) << "attack starts from silence, no click";

    for (const char* bad :
         {R"({"sounds": [{"file": "a.wav", "tones": []}]})",
          R"({"sounds": [{"file": "a.wav", "tones": [{"wave": "organ"}]}]})",
          R"({"sounds": [{"file": "a.wav", "tones": [{"from": "high"}]}]})",
          R"({"sounds": [{"file": "a.wav", "tones": [{"seconds": -1}]}]})", R"([1, 2])", "{"}) {
        EXPECT_FALSE(ParseSoundList(bad, sounds, error)) << bad;
        EXPECT_NE(error.find("sound list"), std::string::npos) << error;
    }
}

TEST(GameRecordSources, MapsBecomePlacedRecordsAndCommentsVanish) {
    auto source = nlohmann::json::parse(R"({
        "#": "a comment",
        "record": {
            "width": 3,
            "blocks": {"$map": {"origin": [10, 0], "rows": ["#.=", " #H"], "ignore": "H",
                                "legend": {"#": {"col": "$col", "row": "$row", "#note": "x"},
                                           "=": [{"col": "$col"}, {"row": "$row", "name": "$col!"}]}}}
        }})");
    std::string error;
    ASSERT_TRUE(ExpandRecordSource(source, error)) << error;
    EXPECT_FALSE(source.contains("#"));
    const auto expected = nlohmann::json::parse(R"([
        {"col": 10, "row": 0}, {"col": 12}, {"row": 0, "name": "$col!"}, {"col": 11, "row": 1}])");
    EXPECT_EQ(source["record"]["blocks"], expected);
    EXPECT_EQ(source["record"]["width"], 3);
}

TEST(GameRecordSources, LayersFillSeveralListsFromOneMap) {
    auto source = nlohmann::json::parse(
        R"({"stage": {"w": 1, "$layers": {"rows": ["#H", "o#"], "origin": [1, 1],
        "lists": {"blocks": {"#": {"x": "$col", "y": "$row"}}, "charas": {"H": {"x": "$col"}},
                  "items": {"o": {"y": "$row"}}}}}})");
    std::string error;
    ASSERT_TRUE(ExpandRecordSource(source, error)) << error;
    EXPECT_EQ(source["stage"], nlohmann::json::parse(R"({"w": 1,
        "blocks": [{"x": 1, "y": 1}, {"x": 2, "y": 2}], "charas": [{"x": 2}], "items": [{"y": 2}]})"));

    auto unknown = nlohmann::json::parse(
        R"({"s": {"$layers": {"rows": ["#?"], "lists": {"blocks": {"#": {}}}}}})");
    EXPECT_FALSE(ExpandRecordSource(unknown, error));
    EXPECT_NE(error.find(".s.blocks: $map row 0 column 1: no legend entry for '?'"),
              std::string::npos)
        << error;
}

TEST(GameRecordSources, MalformedMapsAreRefusedWithTheirPath) {
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"a": {"$map": {"rows": ["#", "##"], "legend": {"#": {}}}}})",
         ".a: $map row 1 has 2 cells"},
        {R"({"a": [{"$map": {"rows": ["x"], "legend": {}}}]})",
         ".a[0]: $map row 0 column 0: no legend entry for 'x'"},
        {R"({"a": {"$map": {"rows": "#", "legend": {}}}})", "needs \"rows\""},
        {R"({"a": {"$map": {"rows": [], "legend": {}, "origin": [1]}}})", "origin must be"},
        {R"({"a": {"$map": {"rows": [7], "legend": {}}}})", "row 0 is not a string"},
        {R"({"a": {"$map": {"rows": [], "legend": {}, "ignore": 3}}})", "ignore must be a string"},
    };
    for (const Case& c : cases) {
        auto source = nlohmann::json::parse(c.json);
        std::string error;
        EXPECT_FALSE(ExpandRecordSource(source, error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace qvgame
