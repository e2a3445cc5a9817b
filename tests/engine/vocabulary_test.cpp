// The vocabulary: a stored choice is the position of its label.
#include <gtest/gtest.h>

#include "data/database/db_records.h"
#include "engine/cmd_params.h"
#include "engine/vocabulary.h"
#include "platform/text_encoding.h"

namespace {

std::string Sj(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

TEST(EngineVocabulary, ListsHaveTheirSizesAndEndWithAnEmptyLabel) {
    const std::pair<const LabelList*, size_t> lists[] = {
        {&FlowTriggerNames(), 23},      {&FlowIdNames(), 27},
        {&FlowGroupNames(), 27},        {&FlowOpNames(), 6},
        {&FlowScopeNames(), 3},         {&FlowOpTargetNames(), 5},
        {&KeyModeNames(), 3},           {&KeyStateNames(), 3},
        {&FlowChangeIdNames(), 27},     {&MoveDirNames(), 13},
        {&FacingChoiceNames(), 12},     {&ShotFormationNames(), 6},
        {&ShotTrajectoryNames(), 10},   {&CalcOpNames(), 7},
        {&CompareNames(), 8},           {&CondVarNames(), 8},
        {&SelfTargetSystemNames(), 6},  {&TargetPickNames(), 11},
        {&MessagePosNames(), 9},        {&VanishObjectNames(), 6},
        {&CharaEffectKindNames(), 16},  {&ScrEffectKindNames(), 13},
        {&CharaEffectSpeedNotes(), 16}, {&ScrEffectSpeedNotes(), 13},
    };
    for (auto [list, size] : lists) {
        ASSERT_EQ(list->size(), size + 1);
        EXPECT_TRUE(list->back().empty());
        EXPECT_FALSE((*list)[size - 1].empty());
    }
}

TEST(EngineVocabulary, PositionsMatchTheStoredNumbers) {
    EXPECT_EQ(FlowTriggerNames()[TRIG_STAGE_START], Sj("ステージ開始前"));
    EXPECT_EQ(FlowTriggerNames()[TRIG_FLOW_OP_ONLY], Sj("なし（フローの操作コマンドで実行）"));
    EXPECT_EQ(FlowOpNames()[FLOWOP_STOP_FOREVER], Sj("永久停止"));
    EXPECT_EQ(FlowIdNames()[0], "-");
    EXPECT_EQ(FlowIdNames()[26], "Z");
    EXPECT_EQ(FlowIdChoiceNames()[0], Sj("全て"));
    EXPECT_EQ(FlowGroupNames()[1], "a");
    EXPECT_EQ(MoveAnimeNames()[MOVEANIME_OTHER], Sj("その他"));
    EXPECT_EQ(UnitNames()[UNIT_DOT], Sj("(dot)で指定"));
    EXPECT_EQ(FacingChoiceNames()[11], Sj("最後にブロックが当たった方の逆を向く"));
    EXPECT_EQ(CondVarNames()[0], Sj("1 キャラ変数-1"));
    EXPECT_EQ(CalcOpNames()[6], Sj("X ％"));
}

TEST(EngineVocabulary, StatusTables) {
    ASSERT_EQ(CharaStatusDescs().size(), 15u);
    EXPECT_EQ(CharaStatusDescs()[1].bPercentOfMax, 1);
    EXPECT_EQ(CharaStatusDescs()[2].bPercentOfMax, 1);
    EXPECT_EQ(CharaStatusDescs()[3].bPercentOfMax, 0);
    EXPECT_EQ(CharaStatusDescs()[7].operandMin, -121);
    EXPECT_EQ(CharaStatusDescs()[5].bSecondFlag, 0);
    ASSERT_EQ(SystemStatusDescs().size(), 5u);
    EXPECT_EQ(SystemStatusDescs()[4].label, Sj("残り人数"));

    const std::vector<cChoiceParam>& s2 = Status2Params();
    ASSERT_EQ(s2.size(), 7u);
    const cChoiceParam& size = s2[5];
    EXPECT_EQ(size.choices[1 - size.min], Sj("しない"));
    EXPECT_EQ(size.choices[10 - size.min], Sj("×100"));
    EXPECT_EQ(s2[0].choices[0], "ON");
    EXPECT_EQ(s2[0].min, 0);
    EXPECT_EQ(s2[0].max, 0);
}

TEST(EngineVocabulary, EffectParametersAndTheUpgradeDefaults) {
    const std::vector<cParamRange>& chara = CharaEffectParams();
    const std::vector<cParamRange>& scr = ScrEffectParams();
    ASSERT_EQ(chara.size(), 17u * 5);
    ASSERT_EQ(scr.size(), 14u * 5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_TRUE(chara[j].label.empty());
        EXPECT_EQ(chara[j].max, 0);
        EXPECT_TRUE(scr[j].label.empty());
    }
    // The defaults the reader of old records fills in are these tables' defaults.
    EXPECT_EQ(chara[5 * CEFF_WAVE_H + 4].def, kCharaWaveRoughnessDefault);
    EXPECT_EQ(chara[5 * CEFF_WAVE_V + 4].def, 2);
    EXPECT_EQ(chara[5 * CEFF_CIRCLE + 3].def, 2);
    EXPECT_EQ(scr[5 * SEFF_WAVE_H + 4].def, 8);
    EXPECT_EQ(scr[5 * SEFF_WAVE_V + 4].def, 10);
    EXPECT_EQ(scr[5 * SEFF_CIRCLE + 3].def, 8);
    EXPECT_EQ(chara[5 * CEFF_BLINK].def, 10);
    EXPECT_EQ(chara[5 * CEFF_BURST].label, Sj("実行時間(1/10s)"));
    EXPECT_EQ(scr[5 * SEFF_LENS + 4].min, -240);
}

}  // namespace
