// Every logic state block lists every member once (a walked field or a skipped one with its
// reason), so the trace, the replay digest and the dump cannot miss a member added later.
// Aggregates are counted at compile time; classes, which cannot be counted, are checked byte by
// byte: every byte of a live object is a listed member's, padding or the vtable pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "base/state_fields.h"
#include "play/message_list.h"
#include "play/play_frame_fixture.h"
#include "play/play_scene.h"

namespace {

// A member added without a field stops the build here: list it in the block's Fields().
static_assert(state::kListsEveryMember<cDRect>);
static_assert(state::kListsEveryMember<MoverState>);
static_assert(state::kListsEveryMember<CharaState>);
static_assert(state::kListsEveryMember<HpGauge>);
static_assert(state::kListsEveryMember<CharaBox>);
static_assert(state::kListsEveryMember<ImmunityEntry>);
static_assert(state::kListsEveryMember<HeroState>);
static_assert(state::kListsEveryMember<CharaPlacedState>);
static_assert(state::kListsEveryMember<CarriedItem>);
static_assert(state::kListsEveryMember<ItemState>);
static_assert(state::kListsEveryMember<AttackState>);
static_assert(state::kListsEveryMember<cHomingPoint>);
static_assert(state::kListsEveryMember<cCmdInst>);
static_assert(state::kListsEveryMember<cCmdAnimeCue>);
static_assert(state::kListsEveryMember<cSetupFacts>);
static_assert(state::kListsEveryMember<cCmdEdit>);
static_assert(state::kListsEveryMember<cFlowInst>);
static_assert(state::kListsEveryMember<cAnimeReq>);
static_assert(state::kListsEveryMember<FlowState>);
static_assert(state::kListsEveryMember<cCharaEffectInst>);
static_assert(state::kListsEveryMember<cScrollAxis>);
static_assert(state::kListsEveryMember<PlayControl>);
static_assert(state::kListsEveryMember<PlayTimers>);
static_assert(state::kListsEveryMember<PlayBanners>);
static_assert(state::kListsEveryMember<PlayStageVars>);
static_assert(state::kListsEveryMember<PlayIds>);
static_assert(state::kListsEveryMember<PlayCulling>);
static_assert(state::kListsEveryMember<PlayMap>);
static_assert(state::kListsEveryMember<PlayHeroBlocks>);
static_assert(state::kListsEveryMember<PlayMessages>);
static_assert(state::kListsEveryMember<MessageSpec>);
static_assert(state::kListsEveryMember<TakenItemEdits>);
static_assert(state::kListsEveryMember<TakenItems>);

// The byte ranges of `object` that no listed member (walked or skipped) covers and that the
// alignment of the next member (or of the whole object) does not explain as padding, nor the
// vtable pointer of a polymorphic class (and of its further polymorphic bases, at `baseVtables`):
// members missing from the list. (A member small enough to hide in padding the alignment explains
// anyway goes unseen; the trace and dump show it.)
template <class S>
std::vector<std::pair<size_t, size_t>> UnlistedBytes(const S& object,
                                                     std::vector<size_t> baseVtables) {
    struct Span {
        size_t at, size, align;
    };
    std::vector<Span> spans;
    const auto* base = reinterpret_cast<const unsigned char*>(&object);
    const auto note = [&](const auto& field) {
        if constexpr (requires { field.member; }) {
            const auto& member = object.*field.member;
            const auto* at = reinterpret_cast<const unsigned char*>(&member);
            spans.push_back(
                {static_cast<size_t>(at - base), sizeof member, alignof(decltype(member))});
        }
    };
    std::apply([&](const auto&... field) { (note(field), ...); }, S::Fields());
    for (size_t at : baseVtables) spans.push_back({at, sizeof(void*), alignof(void*)});
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    const auto roundUp = [](size_t n, size_t align) { return (n + align - 1) / align * align; };
    std::vector<std::pair<size_t, size_t>> unlisted;
    size_t next = std::is_polymorphic_v<S> ? sizeof(void*) : 0;
    for (const Span& s : spans) {
        if (s.at > next && roundUp(next, s.align) != s.at) unlisted.push_back({next, s.at});
        next = std::max(next, s.at + s.size);
    }
    if (roundUp(next, alignof(S)) != sizeof(S)) unlisted.push_back({next, sizeof(S)});
    return unlisted;
}

template <class S>
void ExpectEveryByteListed(const S& object, const char* name,
                           std::vector<size_t> baseVtables = {}) {
    std::string where;
    for (const auto& [from, to] : UnlistedBytes(object, std::move(baseVtables)))
        where += " " + std::to_string(from) + ".." + std::to_string(to);
    EXPECT_TRUE(where.empty()) << name << " has members in no field, at bytes" << where;
}

class StateLists : public PlayFrameTest {};

TEST_F(StateLists, EveryMemberOfEveryClassIsInItsList) {
    LoadedStage().charas.push_back(Placement(6, 5, 1));
    AddItem(8, 5);
    cPlayScene scene;
    Start(scene);
    Play(scene, 2);
    cAttack& attack = scene.Attacks().Emplace<cAttack>(scene.TakeAttackId(), 1);

    auto* hero = static_cast<cHero*>(scene.Heroes().At(0));
    auto* chara = static_cast<cChara*>(scene.Charas().At(0));
    cItemObj* placed = scene.Items().At(0);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(chara, nullptr);
    ASSERT_NE(placed, nullptr);
    ExpectEveryByteListed(static_cast<const cMover&>(*hero), "cMover");
    ExpectEveryByteListed(static_cast<const cCharaBase&>(*hero), "cCharaBase");
    ExpectEveryByteListed(*hero, "cHero");
    ExpectEveryByteListed(*chara, "cChara");
    ExpectEveryByteListed(*placed, "cItemObj");
    ExpectEveryByteListed(attack, "cAttack");
    ExpectEveryByteListed(hero->anime, "cAnimePlayer");
    // The scene is an actor world too: that base's vtable pointer follows the scene's members.
    const auto* world =
        reinterpret_cast<const unsigned char*>(static_cast<const ActorWorld*>(&scene));
    ExpectEveryByteListed(
        scene, "cPlayScene",
        {static_cast<size_t>(world - reinterpret_cast<const unsigned char*>(&scene))});
    const cMessage message;
    ExpectEveryByteListed(message, "cMessage");
}

}  // namespace
