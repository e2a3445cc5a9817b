// A palette or stage read from its file only counts the loops of its definitions: as many
// looping definitions as a game holds read with nothing cut and nothing expanded, each expanded
// whole when its first character is made; only a definition past the bound of one is told of
// (the box and the repair note follow from TakeLoopsCut) and cut when made.
#include <gtest/gtest.h>

#include <vector>

#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"
#include "data/stage/definition_loops.h"
#include "stage_test_util.h"

using namespace stagetest;

namespace {

cEdCommand Command(int kind, std::vector<int32_t> params = {}) {
    cEdCommand c;
    c.nCmdSet = CMDSET_CHARA;
    c.nKind = static_cast<uint8_t>(kind);
    c.params.assign(static_cast<size_t>(CmdParamCount(CMDSET_CHARA, kind)), 0);
    for (size_t i = 0; i < params.size(); ++i) c.params[i] = params[i];
    return c;
}

// A definition of one flow: "ループ 9999 × `covered`" over that many waits, and one wait after:
// 9999 x covered + 1 commands run.
cEdChara IdiomDefinition(int covered) {
    cEdChara def = Chara(5, 1, "enemy");
    cEdFlow flow = Flow(1, 1);
    flow.commands.push_back(Command(CCMD_LOOP, {9999, covered}));
    for (int n = 0; n <= covered; ++n) flow.commands.push_back(Command(CCMD_WAIT));
    def.flows = {flow};
    return def;
}

// Six nested loops of 65,535 over a wait: 2^96 commands, past the bound of one definition.
cEdChara BombDefinition() {
    cEdChara def = Chara(5, 1, "bomb");
    cEdFlow flow = Flow(1, 1);
    for (int depth = 6; depth >= 1; --depth)
        flow.commands.push_back(Command(CCMD_LOOP, {65535, depth}));
    flow.commands.push_back(Command(CCMD_WAIT));
    def.flows = {flow};
    return def;
}

TEST(DefinitionLoops, SixtyIdiomDefinitionsOfACommonPaletteReadWholeAndExpandWhenMade) {
    // 60 x 299,971 = 17,998,260 commands: once past a bound of 16,777,216 for the file, which
    // cut the last five definitions.
    cEdPalette palette;
    palette.charas = {cEdChara()};
    for (int n = 0; n < 60; ++n) palette.charas.push_back(IdiomDefinition(30));
    TakeLoopsCut();
    const cEdPalette loaded = MustRead<cEdPalette>(palette.ToFileBytes(), DataRefs());
    EXPECT_EQ(TakeLoopsCut().count, 0) << "no box, no repair note";
    ASSERT_EQ(loaded.charas.size(), 61u);
    for (size_t n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        const cFlowList& flows = loaded.charas[n].flows;
        EXPECT_FALSE(flows.Expansion()) << "nothing expanded at read";
        const auto expansion = ExpansionOf(flows);
        EXPECT_FALSE(expansion->bCut);
        EXPECT_EQ(expansion->nCommands, 9999 * 30 + 1);
    }
}

TEST(DefinitionLoops, SeventeenIdiomDefinitionsOfAStagePaletteReadWholeAndABombIsCut) {
    // 17 x 999,901 = 16,998,317 commands in the stage's palette, placed characters inheriting
    // their flows; and one definition past the bound of one.
    Refs refs(CommonFixture());
    cStageData stage = SmallStage();
    stage.paletteCharas = {cEdChara()};
    for (int n = 0; n < 17; ++n) stage.paletteCharas.push_back(IdiomDefinition(100));
    stage.paletteCharas.push_back(BombDefinition());
    for (int n = 1; n <= 18; ++n) {
        cEdChara placed = Chara(0, 1);
        placed.nCellX = static_cast<int16_t>(n);
        placed.nCellY = 10;
        placed.nInheritSource = INHERIT_STAGE;
        placed.nInheritIndex = static_cast<int16_t>(n);
        placed.inheritFlags[36] = 1;  // flows
        stage.charas.push_back(placed);
    }
    TakeLoopsCut();
    const cStageData loaded = MustRead<cStageData>(stage.ToFileBytes(), refs.refs);
    const LoopsCut cut = TakeLoopsCut();
    EXPECT_EQ(cut.count, 1) << "the bomb alone: one note, one box";
    EXPECT_EQ(cut.bound, kMaxDefinitionCommands);

    ASSERT_EQ(loaded.paletteCharas.size(), 19u);
    for (size_t n = 1; n <= 17; ++n) {
        SCOPED_TRACE(n);
        const cFlowList& flows = loaded.paletteCharas[n].flows;
        EXPECT_FALSE(flows.Expansion());
        const auto expansion = ExpansionOf(flows);
        EXPECT_FALSE(expansion->bCut);
        EXPECT_EQ(expansion->nCommands, 9999 * 100 + 1);
    }
    // The placed characters share their definitions' lists, and so the expansion.
    const cEdChara& lastPlaced = loaded.charas[loaded.charas.size() - 2];
    EXPECT_EQ(ExpansionOf(lastPlaced.flows), ExpansionOf(loaded.paletteCharas[17].flows));
    // The bomb keeps its loops and is cut when made, at the bound the box names.
    const cFlowList& bomb = loaded.paletteCharas[18].flows;
    EXPECT_EQ(bomb[0].commands.size(), 7u);
    EXPECT_FALSE(bomb.Expansion());
    EXPECT_TRUE(ExpansionOf(bomb)->bCut);
    EXPECT_EQ(ExpansionOf(bomb)->nCommands, kMaxDefinitionCommands);
}

TEST(DefinitionLoops, AFilesCountStopsAtItsStepsAndLeavesTheRestToTheirMaking) {
    // Five definitions whose loops copy loops forever, each taking all the steps a list may:
    // the file's steps count four of them past the bound; the fifth is left to its making,
    // which cuts it, with a report line, as it would the others.
    cEdPalette palette;
    palette.charas = {cEdChara()};
    for (int n = 0; n < 5; ++n) {
        cEdChara def = Chara(5, 1, "forever");
        cEdFlow flow = Flow(1, 1);
        flow.commands = {Command(CCMD_LOOP, {2, 1}), Command(CCMD_LOOP, {2, 1}),
                         Command(CCMD_WAIT)};
        def.flows = {flow};
        palette.charas.push_back(def);
    }
    static_assert(kMaxFileLoopSteps == 4 * kMaxLoopSteps);
    TakeLoopsCut();
    const cEdPalette loaded = MustRead<cEdPalette>(palette.ToFileBytes(), DataRefs());
    EXPECT_EQ(TakeLoopsCut().count, 4);
    EXPECT_TRUE(ExpansionOf(loaded.charas[5].flows)->bCut);
}

}  // namespace
