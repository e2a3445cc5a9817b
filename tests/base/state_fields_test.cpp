#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/state_fields.h"
#include "base/state_visitors.h"

namespace {

enum class Facing : int8_t { Left = -1, Right = 1 };

struct Mover {
    int32_t nId = 0;
    double dX = 0;
    Facing facing = Facing::Right;
    static constexpr auto Fields() {
        return std::tuple{state::Field("id", &Mover::nId), state::Field("x", &Mover::dX),
                          state::Field("face", &Mover::facing)};
    }
};

struct Stage {
    int32_t nFrames = 0;
    bool bEnd = false;
    uint32_t nSeed = 0;
    std::string strTitle;
    std::array<double, 2> adCam{};
    std::array<int32_t, 6> anVars{};
    Mover hero;
    std::vector<Mover> charas;
    std::optional<int32_t> target;
    std::unique_ptr<Mover> pFollow;
    static constexpr auto Fields() {
        return std::tuple{
            state::Field("frames", &Stage::nFrames),
            state::Field("end", &Stage::bEnd),
            state::Hex("rng", &Stage::nSeed),
            state::Field("title", &Stage::strTitle),
            state::Field("cam", &Stage::adCam),
            state::NonZero("vars", &Stage::anVars),
            state::Field("hero", &Stage::hero),
            state::Field("charas", &Stage::charas),
            state::Field("target", &Stage::target),
            state::Field("follow", &Stage::pFollow),
            state::Computed<Stage>("count", [](const Stage& s) { return s.charas.size(); }),
        };
    }
};

Stage Sample() {
    Stage s;
    s.nFrames = 12;
    s.bEnd = true;
    s.nSeed = 0xBEEF;
    s.strTitle = "\x83\x5c\"q\"\n";  // CP932 "ソ", a quoted word, a newline
    s.adCam = {0.1, -2.5};
    s.anVars[2] = 7;
    s.anVars[5] = -1;
    s.hero = Mover{1, 1.0 / 3.0, Facing::Left};
    s.charas = {Mover{4, 100.5, Facing::Right}, Mover{9, -0.0, Facing::Left}};
    s.target = 4;
    return s;
}

}  // namespace

TEST(StateFields, JsonLineShowsEveryFieldInListOrder) {
    EXPECT_EQ(state::ToJson(Sample()),
              "{\"frames\":12,\"end\":true,\"rng\":\"0x0000beef\",\"title\":\"ソ\\\"q\\\"\\n\","
              "\"cam\":[0.10000000000000001,-2.5],\"vars\":{\"2\":7,\"5\":-1},"
              "\"hero\":{\"id\":1,\"x\":0.33333333333333331,\"face\":-1},"
              "\"charas\":[{\"id\":4,\"x\":100.5,\"face\":1},{\"id\":9,\"x\":-0,\"face\":-1}],"
              "\"target\":4,\"follow\":null,\"count\":2}");
}

TEST(StateFields, SeventeenDigitsReadBackToTheSameDouble) {
    const double values[] = {0.1, 1.0 / 3.0, 1e-310, 123456789.123456789, -7.0, 2.5e300};
    for (double value : values)
        EXPECT_EQ(std::strtod(state::FormatDouble(value).c_str(), nullptr), value) << value;
}

TEST(StateFields, NonFiniteDoublesStayValidJson) {
    struct Odd {
        std::array<double, 3> ad{};
        static constexpr auto Fields() { return std::tuple{state::Field("v", &Odd::ad)}; }
    };
    Odd odd;
    odd.ad = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()};
    EXPECT_EQ(state::ToJson(odd), "{\"v\":[\"NaN\",\"Infinity\",\"-Infinity\"]}");
}

TEST(StateFields, DigestChangesWithEveryField) {
    const uint64_t base = state::DigestOf(Sample());
    EXPECT_EQ(state::DigestOf(Sample()), base);
    using Change = void (*)(Stage&);
    const std::pair<const char*, Change> changes[] = {
        {"frames", [](Stage& s) { s.nFrames++; }},
        {"end", [](Stage& s) { s.bEnd = false; }},
        {"rng", [](Stage& s) { s.nSeed ^= 1; }},
        {"title", [](Stage& s) { s.strTitle += ' '; }},
        {"cam", [](Stage& s) { s.adCam[1] = 2.5; }},
        {"var value", [](Stage& s) { s.anVars[2] = 8; }},
        {"var index", [](Stage& s) { std::swap(s.anVars[2], s.anVars[3]); }},
        {"hero x", [](Stage& s) { s.hero.dX = std::nextafter(s.hero.dX, 1.0); }},
        {"chara order", [](Stage& s) { std::swap(s.charas[0], s.charas[1]); }},
        {"minus zero", [](Stage& s) { s.charas[1].dX = 0.0; }},
        {"chara gone", [](Stage& s) { s.charas.pop_back(); }},
        {"target", [](Stage& s) { s.target.reset(); }},
        {"follow", [](Stage& s) { s.pFollow = std::make_unique<Mover>(); }},
    };
    for (const auto& [what, change] : changes) {
        Stage changed = Sample();
        change(changed);
        EXPECT_NE(state::DigestOf(changed), base) << what;
    }
}

TEST(StateFields, DigestTellsNamesAndNestingApart) {
    // The same numbers under other names, or in another nesting, are other state.
    struct A {
        int32_t a = 1, b = 2;
        static constexpr auto Fields() {
            return std::tuple{state::Field("a", &A::a), state::Field("b", &A::b)};
        }
    };
    struct B {
        int32_t a = 1, b = 2;
        static constexpr auto Fields() {
            return std::tuple{state::Field("ab", &B::a), state::Field("", &B::b)};
        }
    };
    struct C {
        std::array<int32_t, 2> v{1, 2};
        static constexpr auto Fields() { return std::tuple{state::Field("a", &C::v)}; }
    };
    EXPECT_NE(state::DigestOf(A{}), state::DigestOf(B{}));
    EXPECT_NE(state::DigestOf(A{}), state::DigestOf(C{}));
}

TEST(StateFields, DumpIsIndentedText) {
    Stage s = Sample();
    s.charas.resize(1);
    EXPECT_EQ(state::DumpOf(s),
              "frames: 12\n"
              "end: true\n"
              "rng: 0x0000beef\n"
              "title: \"ソ\\\"q\\\"\\n\"\n"
              "cam:\n"
              "  [0]: 0.10000000000000001\n"
              "  [1]: -2.5\n"
              "vars:\n"
              "  2: 7\n"
              "  5: -1\n"
              "hero:\n"
              "  id: 1\n"
              "  x: 0.33333333333333331\n"
              "  face: -1\n"
              "charas:\n"
              "  [0]:\n"
              "    id: 4\n"
              "    x: 100.5\n"
              "    face: 1\n"
              "target: 4\n"
              "follow: null\n"
              "count: 1\n");
}
