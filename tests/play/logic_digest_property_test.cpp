// The replay digest covers every listed logic field: on random stages played for a while,
// changing any byte of any object's state blocks changes the digest, unless the byte is
// padding or belongs to a member its block skips on purpose. The bytes are found from the
// block's memory, not from its list, so a field dropped from a list fails here. And the other
// way round: changing any value a list names, in the scene's blocks and in every object's,
// down to the commands of running flows, changes the digest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/item_obj.h"
#include "base/game_random.h"
#include "base/state_fields.h"
#include "data/behaviour/command_kinds.h"
#include "data/behaviour/trigger_kinds.h"
#include "engine/engine_host.h"
#include "play/message_list.h"
#include "play/play_frame_fixture.h"

namespace {

#if defined(__has_builtin)
#if __has_builtin(__builtin_clear_padding)
#define QV_HAS_CLEAR_PADDING 1
#endif
#endif

// Bytes of a block that hold no member: set every byte, clear the padding, see what cleared.
template <class S>
std::vector<bool> PaddingBytes() {
    std::vector<bool> padding(sizeof(S), false);
#ifdef QV_HAS_CLEAR_PADDING
    alignas(S) unsigned char bytes[sizeof(S)];
    std::memset(bytes, 0xFF, sizeof bytes);
    __builtin_clear_padding(reinterpret_cast<S*>(bytes));
    for (size_t i = 0; i < sizeof(S); ++i) padding[i] = bytes[i] == 0;
#endif
    return padding;
}

// Bytes of the members a block lists as skipped.
template <class S, class B, class M, state::Show kShow, state::Trace kTrace>
void MarkSkipped(const S& block, const state::MemberField<B, M, kShow, kTrace>& field,
                 std::vector<bool>& skipped) {
    if constexpr (state::IsSkip(kShow)) {
        const auto* base = reinterpret_cast<const unsigned char*>(&block);
        const auto* member = reinterpret_cast<const unsigned char*>(&(block.*field.member));
        for (size_t i = 0; i < sizeof(M); ++i)
            skipped[static_cast<size_t>(member - base) + i] = true;
    }
}
template <class S, class B, class G, state::Trace kTrace, bool kTraceOnly>
void MarkSkipped(const S&, const state::ComputedField<B, G, kTrace, kTraceOnly>&,
                 std::vector<bool>&) {}

// Flips each member byte of `block` in turn and expects the scene's digest to change; the
// byte is put back each time. Returns how many bytes were tried.
template <class S>
int ExpectEveryByteCounts(cPlayScene& scene, S& block, const std::string& where) {
    static_assert(std::is_trivially_copyable_v<S>, "bytes are flipped in plain blocks only");
    const std::vector<bool> padding = PaddingBytes<S>();
    std::vector<bool> skipped(sizeof(S), false);
    std::apply([&](const auto&... field) { (MarkSkipped(block, field, skipped), ...); },
               S::Fields());
    const uint64_t before = scene.LogicDigest();
    auto* bytes = reinterpret_cast<unsigned char*>(&block);
    int tried = 0;
    for (size_t i = 0; i < sizeof(S); ++i) {
        if (padding[i] || skipped[i]) continue;
        const unsigned char kept = bytes[i];
        bytes[i] = static_cast<unsigned char>(kept ^ 0x5A);
        EXPECT_NE(scene.LogicDigest(), before) << where << ": byte " << i << " is in no field";
        bytes[i] = kept;
        ++tried;
    }
    EXPECT_EQ(scene.LogicDigest(), before) << where << ": the digest did not come back";
    return tried;
}

// One listed value changed in place: numbers step by one, booleans flip, lists and texts grow by
// one element. False for a value that has no such change.
template <class T>
bool Perturb(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // Through the unsigned type: a value at its maximum wraps instead of overflowing.
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(value) + 1u);
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = static_cast<T>(value + 1);
        return true;
    } else if constexpr (requires { value.push_back({}); }) {
        value.push_back({});
        return true;
    } else if constexpr (requires { requires std::is_lvalue_reference_v<decltype(value[0])>; }) {
        return !value.empty() && Perturb(value[0]);
    } else {
        return false;
    }
}

// Changes each walked member of `block` in turn, nested blocks and the first element of a list
// of blocks member by member, and expects the scene's digest to change; every value is put
// back. Counts the values tried.
template <class Block>
void ExpectEachFieldCounts(cPlayScene& scene, Block& block, const std::string& where, int& tried) {
    state::ForEachMember(block, [&](const char* name, auto& member) {
        using M = std::remove_cvref_t<decltype(member)>;
        const std::string path = where + "." + name;
        if constexpr (state::Described<M>) {
            ExpectEachFieldCounts(scene, member, path, tried);
        } else if constexpr (state::kIsSmartPointer<M>) {
            if (member) ExpectEachFieldCounts(scene, *member, path, tried);
        } else {
            if constexpr (requires {
                              member.front();
                              typename M::value_type;
                          }) {
                if constexpr (state::Described<typename M::value_type>) {
                    if (!member.empty())
                        ExpectEachFieldCounts(scene, member.front(), path + "[0]", tried);
                }
            }
            const uint64_t before = scene.LogicDigest();
            const M kept = member;
            if (!Perturb(member)) return;
            EXPECT_NE(scene.LogicDigest(), before) << path << " is not in the digest";
            member = kept;
            EXPECT_EQ(scene.LogicDigest(), before) << path << " did not come back";
            ++tried;
        }
    });
}

class LogicDigestProperty : public PlayFrameTest {
protected:
    // A random stage: a floor with gaps and ledges, characters of both sides, items.
    void BuildRandomStage(std::mt19937& rng) {
        cStageData& s = LoadedStage();
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int c = 0; c < 20; ++c)
            if (pick(0, 5) != 0) AddBlock(c, 13, 1);
        for (int n = pick(2, 6); n > 0; --n) AddBlock(pick(0, 19), pick(6, 12), pick(1, 2));
        for (int n = pick(2, 5); n > 0; --n) {
            cEdChara c = Placement(pick(3, 18), pick(2, 10), pick(0, 3) == 0 ? 0 : 1);
            c.nMaxHp = pick(1, 50);
            s.charas.push_back(c);
        }
        for (int n = pick(1, 3); n > 0; --n) {
            const int column = pick(1, 18);
            AddItem(column, pick(2, 12));
        }
        s.nHitLevel = pick(1, 3);
    }
};

TEST_F(LogicDigestProperty, EveryByteOfEveryListedBlockChangesTheDigest) {
#ifndef QV_HAS_CLEAR_PADDING
    GTEST_SKIP() << "this compiler cannot tell padding bytes apart";
#endif
    for (uint32_t seed : {11u, 29u, 83u}) {
        SCOPED_TRACE("stage seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        ResetStage();
        BuildRandomStage(rng);
        cPlayScene scene;
        Start(scene);
        GameSrand(seed);
        Play(scene, 40 + static_cast<int>(seed % 50));
        // An attack of its own, so the attack blocks are tried too.
        cAttack& attack = scene.Attacks().Emplace<cAttack>(scene.TakeAttackId(), 1);
        attack.mv.dX = 100;

        int tried = 0;
        for (size_t i = 0; i < scene.Heroes().Size(); ++i) {
            auto* hero = static_cast<cHero*>(scene.Heroes().At(i));
            if (!hero) continue;
            tried += ExpectEveryByteCounts(scene, hero->mv, "hero mv");
            tried += ExpectEveryByteCounts(scene, hero->ch, "hero ch");
            tried += ExpectEveryByteCounts(scene, hero->hs, "hero hs");
            tried += ExpectEveryByteCounts(scene, hero->effect, "hero effect");
            tried += ExpectEveryByteCounts(scene, hero->body, "hero body");
        }
        for (size_t i = 0; i < scene.Charas().Size(); ++i) {
            auto* chara = static_cast<cChara*>(scene.Charas().At(i));
            if (!chara) continue;
            tried += ExpectEveryByteCounts(scene, chara->mv, "chara mv");
            tried += ExpectEveryByteCounts(scene, chara->ch, "chara ch");
            tried += ExpectEveryByteCounts(scene, chara->pc, "chara pc");
            tried += ExpectEveryByteCounts(scene, chara->shot, "chara shot box");
        }
        for (size_t i = 0; i < scene.Items().Size(); ++i) {
            cItemObj* item = scene.Items().At(i);
            if (!item) continue;
            tried += ExpectEveryByteCounts(scene, item->mv, "item mv");
            tried += ExpectEveryByteCounts(scene, item->it, "item it");
        }
        tried += ExpectEveryByteCounts(scene, attack.mv, "attack mv");
        tried += ExpectEveryByteCounts(scene, attack.at, "attack at");
        tried += ExpectEveryByteCounts(scene, attack.box, "attack box");
        // The scene's own blocks, through the accessors the play code reads them by.
        tried += ExpectEveryByteCounts(scene, const_cast<PlayControl&>(scene.Control()), "control");
        tried += ExpectEveryByteCounts(scene, const_cast<PlayTimers&>(scene.Timers()), "timers");
        tried += ExpectEveryByteCounts(scene, const_cast<PlayBanners&>(scene.Banners()), "banners");
        tried += ExpectEveryByteCounts(scene, const_cast<PlayHeroBlocks&>(scene.HeroBlocks()),
                                       "hero blocks");
        tried += ExpectEveryByteCounts(scene, scene.AxisX(), "axis x");
        tried += ExpectEveryByteCounts(scene, scene.AxisY(), "axis y");
        EXPECT_GT(tried, 1000);
    }
}

TEST_F(LogicDigestProperty, ChangingAnyListedFieldOfAnyObjectChangesTheDigest) {
    for (uint32_t seed : {5u, 47u}) {
        SCOPED_TRACE("stage seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        ResetStage();
        BuildRandomStage(rng);
        // Every character jumps all the time, so its flows hold running instances and commands.
        cEdFlow jumping;
        jumping.nTrigger = TRIG_ALWAYS;
        cEdCommand jump;
        jump.nKind = CCMD_JUMP;
        jump.params = {1, 0, 2, 0, 0};
        jumping.commands.push_back(jump);
        for (cEdChara& c : LoadedStage().charas) c.flows = {jumping};
        cPlayScene scene;
        Start(scene);
        GameSrand(seed);
        Play(scene, 30 + static_cast<int>(seed % 20));
        scene.Attacks().Emplace<cAttack>(scene.TakeAttackId(), 1).mv.dX = 100;

        int tried = 0;
        // The scene's own blocks (the objects are computed views of the stores, tried below).
        ExpectEachFieldCounts(scene, scene, "scene", tried);
        for (size_t i = 0; i < scene.Heroes().Size(); ++i)
            if (auto* hero = static_cast<cHero*>(scene.Heroes().At(i)))
                ExpectEachFieldCounts(scene, *hero, "hero", tried);
        for (size_t i = 0; i < scene.Charas().Size(); ++i)
            if (auto* chara = static_cast<cChara*>(scene.Charas().At(i)))
                ExpectEachFieldCounts(scene, *chara, "chara " + std::to_string(i), tried);
        for (size_t i = 0; i < scene.Items().Size(); ++i)
            if (cItemObj* item = scene.Items().At(i))
                ExpectEachFieldCounts(scene, *item, "item", tried);
        for (size_t i = 0; i < scene.Attacks().Size(); ++i)
            if (cAttack* attack = scene.Attacks().At(i))
                ExpectEachFieldCounts(scene, *attack, "attack", tried);
        EXPECT_GT(tried, 500);
    }
}

// Members of a block that play never reads from a map cell: the drawing's, and the set-up's
// (a placed block's name, inheritance and cell are used while the stage is built).
bool OnlyDrawnOrSetUp(std::string_view member) {
    static constexpr std::string_view kNotLogic[] = {
        "graphicKind",   "patternBase",  "layer",        "hidden", "emblemShown", "emblem",
        "inheritSource", "inheritIndex", "inheritFlags", "name",   "cellX",       "cellY"};
    return std::find(std::begin(kNotLogic), std::end(kNotLogic), member) != std::end(kNotLogic);
}

// Changes each stored member of `record` (found from its record layout, not from the digest's
// list) in turn and expects the digest to change unless the member is drawing or set-up only.
template <class R>
int ExpectEachRecordMemberCounts(cPlayScene& scene, R& record, const std::string& where) {
    int tried = 0;
    const auto one = [&](const auto& field) {
        if constexpr (requires { field.member; }) {
            const std::string path = where + "." + field.name;
            if (OnlyDrawnOrSetUp(field.name)) return;
            auto& member = record.*field.member;
            const uint64_t before = scene.LogicDigest();
            const auto kept = member;
            ASSERT_TRUE(Perturb(member)) << path;
            EXPECT_NE(scene.LogicDigest(), before) << path << " is not in the digest";
            member = kept;
            EXPECT_EQ(scene.LogicDigest(), before) << path << " did not come back";
            ++tried;
        }
    };
    std::apply([&](const auto&... field) { (one(field), ...); }, R::Layout());
    return tried;
}

// A block summon replaces a cell's whole block, and play reads far more of it than its hit:
// every member logic reads, of the block, of its conditions and of the cell, is in the digest.
TEST_F(LogicDigestProperty, ChangingAnyMemberOfACellThatPlayReadsChangesTheDigest) {
    AddFloor(13);
    cPlayScene scene;
    Start(scene);
    Play(scene, 5);
    auto& map = const_cast<PlayMap&>(scene.Map());
    const int index = map.IndexOf(15, 23);  // a floor block: map cell of stage cell (5, 13)
    ASSERT_GE(index, 0);
    cMapCell& cell = map.cells[static_cast<size_t>(index)];
    ASSERT_NE(cell.block.nGraphic, 0);
    // One condition, so that its members are tried as well.
    cell.block.conds.emplace_back();

    // cEdBlock lists 14 members of its own and 5 of its header in its layout, the cell and
    // placement fields and the two tail lists beside them: 12 of those are drawing or set-up
    // only, leaving graphic, hit, passSide, effect, effectValue, itemSource, itemIndex,
    // blockFlag, condMode, condLatch and conds.
    EXPECT_EQ(ExpectEachRecordMemberCounts(scene, cell.block, "cell block"), 11);
    // A condition's 17 members are all read when it is judged.
    EXPECT_EQ(ExpectEachRecordMemberCounts(scene, cell.block.conds[0], "cell condition"), 17);
    const uint64_t before = scene.LogicDigest();
    ++cell.nState;
    EXPECT_NE(scene.LogicDigest(), before) << "the cell's state is not in the digest";
}

// Things no block byte shows: the changeable part of the map, list sizes and the links.
TEST_F(LogicDigestProperty, CellsListsAndLinksChangeTheDigest) {
    AddFloor(13);
    LoadedStage().charas.push_back(Placement(8, 5, 1));
    cPlayScene scene;
    Start(scene);
    Play(scene, 5);
    uint64_t before = scene.LogicDigest();

    auto& map = const_cast<PlayMap&>(scene.Map());
    const int cell = map.IndexOf(15, 23);  // a floor block: map cell of stage cell (5, 13)
    ASSERT_GE(cell, 0);
    map.cells[static_cast<size_t>(cell)].block.nGraphic = 0;  // as a toggle would take it away
    EXPECT_NE(scene.LogicDigest(), before);
    before = scene.LogicDigest();

    auto* chara = static_cast<cChara*>(scene.Charas().At(0));
    ASSERT_NE(chara, nullptr);
    chara->vars[3] = 7;  // character variables
    EXPECT_NE(scene.LogicDigest(), before);
    before = scene.LogicDigest();

    chara->def.nGraphic = 5;  // a graphic change command
    EXPECT_NE(scene.LogicDigest(), before);
    before = scene.LogicDigest();

    auto* hero = static_cast<cHero*>(scene.Heroes().At(0));
    ASSERT_NE(hero, nullptr);
    // A target slot set or cleared (the hero is object 0, so "the hero" and "none" differ).
    cCharaBase* const kept = chara->links.targets[3];
    chara->links.targets[3] = kept == hero ? nullptr : hero;
    EXPECT_NE(scene.LogicDigest(), before);
    chara->links.targets[3] = kept;
    before = scene.LogicDigest();

    hero->pendingItemCmds.emplace_back();
    EXPECT_NE(scene.LogicDigest(), before);
}

// What later logic reads that no byte of a plain block holds: the records arrangement changed
// in an item and in the palette items got, the shot record an attack runs by, the records of
// item commands waiting for the hero's next step, what a message was made of, and the item
// lists' message-open value, which the engine writes into the scene.
TEST_F(LogicDigestProperty, RecordsKeptForLaterRunsChangeTheDigest) {
    AddItem(8, 5);
    cPlayScene scene;
    Start(scene);
    Play(scene, 2);
    cEdCommand arranged;
    arranged.nKind = CCMD_WAIT;
    arranged.params = {3, 0, 0};
    uint64_t before = scene.LogicDigest();
    const auto changes = [&](const char* what) {
        const uint64_t now = scene.LogicDigest();
        EXPECT_NE(now, before) << what << " is not in the digest";
        before = now;
    };

    cItemObj* item = scene.Items().At(0);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->cmdEdits.Keep(0, arranged));
    changes("an item's own record");
    arranged.params[0] = 4;
    ASSERT_TRUE(item->cmdEdits.Keep(0, arranged));
    changes("a change of an item's own record");

    const cCommandList list{arranged};
    cItemCmdEdits* taken = GetEngineHost().TakenItemEdits(0, 1, list);
    ASSERT_NE(taken, nullptr);
    changes("a palette item got");
    ASSERT_TRUE(taken->Keep(0, arranged));
    changes("a got item's own record");

    cAttack& attack = scene.Attacks().Emplace<cAttack>(scene.TakeAttackId(), 1);
    before = scene.LogicDigest();
    attack.shotRec.nPower = 7;
    changes("an attack's shot record");

    auto* hero = static_cast<cHero*>(scene.Heroes().At(0));
    ASSERT_NE(hero, nullptr);
    hero->pendingItemCmds.push_back(arranged);
    before = scene.LogicDigest();
    hero->pendingItemCmds.back().params[1] = 2;
    changes("a waiting item command's record");

    GetEngineHost().ItemMessageOpen() = 1;
    changes("the item lists' message-open value");

    scene.Messages().list.emplace_back();
    int tried = 0;
    ExpectEachFieldCounts(scene, scene.Messages().list.back(), "message", tried);
    EXPECT_GT(tried, 20) << "what a message is made of";
}

}  // namespace
