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

// ---- The trace line: only the marked fields, nested blocks flattened where marked ----

namespace {

enum : uint32_t { kWalkerRow = 1, kFlyerRow = 2 };

bool g_extraShown = false;
bool ExtraShown() {
    return g_extraShown;
}

struct Motion {
    double dX = 0;
    double dVy = 0;
    int32_t nFriction = 0;  // never traced
    static constexpr auto Fields() {
        return std::tuple{state::Field("x", &Motion::dX).Traced(),
                          state::Field("vy", &Motion::dVy).Traced(nullptr, kFlyerRow),
                          state::Field("friction", &Motion::nFriction)};
    }
};

struct Walker {
    static constexpr uint32_t kTraceRow = kWalkerRow;
    int32_t nObjId = 0;
    Motion mv;
    int32_t nLife = 0;
    std::array<int32_t, 4> anFlags{};
    static constexpr auto Fields() {
        return std::tuple{
            state::Field("objId", &Walker::nObjId).Traced("id"),
            state::Field("mv", &Walker::mv).TracedInline(),
            state::Field("life", &Walker::nLife).Traced("hp"),
            state::TraceView<Walker>("low", [](const Walker& w) { return w.nLife < 2 ? 1 : 0; })
                .Traced(nullptr, kWalkerRow),
            state::Field("flags", &Walker::anFlags).TracedNonZero()};
    }
};

struct Flyer : Walker {
    static constexpr uint32_t kTraceRow = kFlyerRow;
};

struct World {
    int32_t nFrames = 0;
    uint32_t nSeed = 0;
    std::vector<Walker> walkers;
    std::vector<Flyer> flyers;
    const Walker* pLead = nullptr;
    std::array<int32_t, 3> anExtra{};
    static constexpr auto Fields() {
        return std::tuple{state::Field("frames", &World::nFrames).Traced(),
                          state::Hex("seed", &World::nSeed).Traced("rng"),
                          state::Field("walkers", &World::walkers).Traced(),
                          state::Field("flyers", &World::flyers).Traced(),
                          state::Skip("lead", &World::pLead),
                          state::TraceView<World>("lead", [](const World& w) { return w.pLead; }),
                          state::Field("extra", &World::anExtra).Traced().When(&ExtraShown)};
    }
};

World TracedSample() {
    World w;
    w.nFrames = 30;
    w.nSeed = 0x2a;
    Walker walker;
    walker.nObjId = 3;
    walker.mv = {12.5, -1.25, 9};
    walker.nLife = 1;
    walker.anFlags[2] = 5;
    w.walkers = {walker};
    Flyer flyer;
    flyer.nObjId = 4;
    flyer.mv = {-3, 0.5, 7};
    flyer.nLife = 6;
    w.flyers = {flyer};
    w.anExtra = {1, 0, 2};
    return w;
}

std::string TraceLine(const World& w) {
    state::JsonWriter json;
    json.BeginObject({});
    state::WalkTraced(json, w);
    json.EndObject();
    return json.Take();
}

}  // namespace

TEST(StateTrace, ShowsTheMarkedFieldsWithTheBlocksValuesInListOrder) {
    // Keys are the trace keys ("id", "hp", "rng"), not the list names; the motion block is
    // flattened into each object; "friction" is unmarked and stays out; "vy" is the flyers'
    // and "low" the walkers' only; the NonZero flags show their set entries; the seed shows in
    // hexadecimal as its list shows it; no lead object reads null.
    World w = TracedSample();
    EXPECT_EQ(TraceLine(w),
              "{\"frames\":30,\"rng\":\"0x0000002a\","
              "\"walkers\":[{\"id\":3,\"x\":12.5,\"hp\":1,\"low\":1,\"flags\":{\"2\":5}}],"
              "\"flyers\":[{\"id\":4,\"x\":-3,\"vy\":0.5,\"hp\":6,\"flags\":{}}],"
              "\"lead\":null}");

    // The values are read from the blocks at each walk.
    w.walkers[0].mv.dX = 0.1;
    w.walkers[0].nLife = 7;
    w.pLead = &w.flyers[0];
    EXPECT_EQ(TraceLine(w),
              "{\"frames\":30,\"rng\":\"0x0000002a\","
              "\"walkers\":[{\"id\":3,\"x\":0.10000000000000001,\"hp\":7,\"low\":0,"
              "\"flags\":{\"2\":5}}],"
              "\"flyers\":[{\"id\":4,\"x\":-3,\"vy\":0.5,\"hp\":6,\"flags\":{}}],"
              "\"lead\":{\"id\":4,\"x\":-3,\"hp\":6,\"low\":0,\"flags\":{}}}");
}

TEST(StateTrace, AFieldShownOnRequestAppearsOnlyWhileAsked) {
    const World w = TracedSample();
    g_extraShown = true;
    const std::string shown = TraceLine(w);
    g_extraShown = false;
    EXPECT_NE(shown.find(",\"extra\":[1,0,2]}"), std::string::npos) << shown;
    EXPECT_EQ(TraceLine(w).find("extra"), std::string::npos);
}

TEST(StateTrace, TraceViewsStayOutOfTheDigestTheDumpAndTheMemberWalks) {
    // The marks change nothing else: "low" and "lead" are read by the trace line only.
    World w = TracedSample();
    const uint64_t digest = state::DigestOf(w);
    const std::string json = state::ToJson(w);
    EXPECT_EQ(json.find("low"), std::string::npos);
    EXPECT_EQ(json.find("lead"), std::string::npos);
    std::vector<std::string> names;
    state::ForEachValue(w.walkers[0],
                        [&](const char* name, const auto&) { names.push_back(name); });
    EXPECT_EQ(names, (std::vector<std::string>{"objId", "mv", "life", "flags"}));
    w.pLead = &w.walkers[0];
    EXPECT_EQ(state::DigestOf(w), digest);
}
