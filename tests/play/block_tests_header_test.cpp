// The hero's block state compiles on its own: its header is the first and only product header
// of this file, so a field list that leans on a header included elsewhere fails to build here.
#include "play/block_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PlayBlockTestsHeader, StandsAloneAndListsEveryFieldOfTheHeroBlocks) {
    PlayHeroBlocks blocks;
    blocks.nEffectSteps = 1;
    blocks.nEffectKind = 2;
    blocks.nEffectValue = 3;
    blocks.nItemCoolDown = 4;
    std::vector<std::string> names;
    std::vector<int32_t> values;
    std::apply(
        [&](const auto&... field) {
            ((names.push_back(field.name), values.push_back(blocks.*(field.member))), ...);
        },
        PlayHeroBlocks::Fields());
    EXPECT_EQ(names, (std::vector<std::string>{"effectSteps", "effectKind", "effectValue",
                                               "itemCoolDown"}));
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3, 4}));
}

}  // namespace
