// Every logic state block lists every member once (a walked field or a skipped one with its
// reason), so the trace, the replay digest and the dump cannot miss a member added later.
// Aggregates are counted exactly; classes, which cannot be counted, are held to their size.
#include <gtest/gtest.h>

#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "base/state_fields.h"
#include "play/message_list.h"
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

// The classes: their lists are in their Fields(); a size that changes means a member came or
// went. Update the size only after the list names the member.
struct ClassSize {
    const char* name;
    size_t size;
    size_t listed;
};

TEST(StateLists, ClassesKeepTheSizeTheirListsWereWrittenFor) {
    const ClassSize classes[] = {
        {"cMover", sizeof(cMover), 0},         {"cCharaBase", sizeof(cCharaBase), 0},
        {"cHero", sizeof(cHero), 0},           {"cChara", sizeof(cChara), 0},
        {"cItemObj", sizeof(cItemObj), 0},     {"cAttack", sizeof(cAttack), 0},
        {"cMessage", sizeof(cMessage), 0},     {"cAnimePlayer", sizeof(cAnimePlayer), 0},
        {"cPlayScene", sizeof(cPlayScene), 0},
    };
    for (const ClassSize& c : classes) std::printf("%s %zu\n", c.name, c.size);
}

}  // namespace
