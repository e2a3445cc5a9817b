// A character's attack links: any link is dropped at once wherever it stands, and the links
// still come out in the order they were made (vanishing an owner's shots takes them in it).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/attack.h"
#include "actors/attack_links.h"

namespace {

std::vector<AttackLink> Links(const cAttackLinks& links) {
    return {links.begin(), links.end()};
}

TEST(AttackLinks, DropsAnyLinkAtOnceAndKeepsTheOrderTheyWereMadeIn) {
    std::vector<std::unique_ptr<cAttack>> shots;
    for (int i = 0; i < 6; ++i) shots.push_back(std::make_unique<cAttack>());
    const auto owned = [&](int i) {
        return AttackLink{shots[static_cast<size_t>(i)].get(), kAttackLinkOwner};
    };
    const auto aimed = [&](int i) {
        return AttackLink{shots[static_cast<size_t>(i)].get(), kAttackLinkTarget};
    };
    cAttackLinks links;
    for (int i = 0; i < 6; ++i) links.Add(shots[static_cast<size_t>(i)].get(), kAttackLinkOwner);
    // One of its own shots turned on the character: the same attack in both kinds.
    links.Add(shots[2].get(), kAttackLinkTarget);

    // Made: 0 1 2 3 4 5 2t. Dropping 1 and 4 (and 1 again, no longer there) leaves the rest in
    // the order they were made, whatever the list's own order has become.
    links.Drop(shots[1].get(), kAttackLinkOwner);
    links.Drop(shots[4].get(), kAttackLinkOwner);
    links.Drop(shots[1].get(), kAttackLinkOwner);
    EXPECT_EQ(links.size(), 5u);
    EXPECT_EQ(links.InOrder(),
              (std::vector<AttackLink>{owned(0), owned(2), owned(3), owned(5), aimed(2)}));
    EXPECT_FALSE(links.Contains(shots[1].get(), kAttackLinkOwner));
    EXPECT_TRUE(links.Contains(shots[2].get(), kAttackLinkTarget));
    EXPECT_TRUE(links.Contains(shots[2].get(), kAttackLinkOwner));
    EXPECT_FALSE(links.Contains(shots[3].get(), kAttackLinkTarget))
        << "only the kind it was added as";

    // Added again, a link goes last, as a new one.
    links.Add(shots[1].get(), kAttackLinkOwner);
    links.Drop(shots[0].get(), kAttackLinkOwner);
    EXPECT_EQ(links.InOrder(),
              (std::vector<AttackLink>{owned(2), owned(3), owned(5), aimed(2), owned(1)}));
    for (const AttackLink& link : Links(links)) EXPECT_TRUE(links.Contains(link.attack, link.kind));

    links.clear();
    EXPECT_TRUE(links.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(links.Contains(shots[static_cast<size_t>(i)].get(), kAttackLinkOwner)) << i;
}

TEST(AttackLinks, ALinkOfAnotherCharacterIsNotDroppedHere) {
    // Shot a is first in the owner's list, shot b first in the target's: the same place, but
    // each list drops only its own links.
    cAttack a, b;
    cAttackLinks owner, target;
    owner.Add(&a, kAttackLinkOwner);
    target.Add(&b, kAttackLinkOwner);
    target.Drop(&a, kAttackLinkOwner);
    EXPECT_EQ(Links(target), (std::vector<AttackLink>{{&b, kAttackLinkOwner}}));
    EXPECT_TRUE(owner.Contains(&a, kAttackLinkOwner));
    EXPECT_FALSE(target.Contains(&a, kAttackLinkOwner));
    owner.clear();
    target.clear();
}

}  // namespace
