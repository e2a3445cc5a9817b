// Rankings at the end of a stage: the insert rule, the file's bytes, old and damaged files,
// the name by registration mode, the entry into every table reached, and the pictures of
// the table and of the result panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/ranking_draw.h"
#include "app/scene_manager.h"
#include "base/number_text.h"
#include "base/path_table.h"
#include "data/stage/stage.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/ranking_file.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "gfx/dd.h"
#include "platform/png_file.h"
#include "platform/video/video.h"
#include "play/message_list.h"
#include "play/play_scene.h"
#include "play/ranking_entry.h"
#include "play/ranking_panel.h"
#include "play_flow_fixture.h"
#include "support/app_folder.h"

namespace {

class Bytes {
public:
    Bytes& I(int32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
        return *this;
    }
    Bytes& S(const std::string& s) {
        I(static_cast<int32_t>(s.size() + 1));
        if (!s.empty()) {
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
        return *this;
    }
    std::string Text() const { return std::string(out.begin(), out.end()); }
    std::vector<uint8_t> out;
};

// A ranking file of `version` with the given flags, every entry {used, name, score} from
// `fill`.
Bytes RankingFile(int32_t version, const std::vector<int32_t>& flags, int32_t entries,
                  const std::string& name, int32_t score) {
    Bytes b;
    b.I(version).I(0).I(0).I(static_cast<int32_t>(flags.size()));
    for (int32_t flag : flags) {
        b.I(1).I(flag).I(0).I(entries);
        for (int32_t e = 0; e < entries; ++e) b.I(2).I(1).I(score - e).I(1).S(name);
    }
    return b;
}

TEST(PlayRankingTable, InsertOrder) {
    cRankTable high;
    high.Reset();
    high.bHigherBetter = 1;
    EXPECT_EQ(high.FindInsertPos(7), 0);  // an empty table takes anything at the top
    for (int32_t s : {100, 300, 500, 300}) high.Insert("n", s);
    EXPECT_EQ(high.FindInsertPos(300), 3);  // after every equal score
    high.Insert("new", 300);
    EXPECT_EQ(high.Entries[3].strName, "new");
    EXPECT_EQ(high.Entries[4].nScore, 100);
    for (int i = 0; i < 20; ++i) high.Insert("f", 1000 + i);
    const std::vector<cRankEntry> full = high.Entries;
    EXPECT_EQ(high.FindInsertPos(50), -1);
    high.Insert("low", 50);
    ASSERT_EQ(high.Entries.size(), 20u);
    for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(high.Entries[i].nScore, full[i].nScore);

    cRankTable time;  // clear time: the smaller the better
    time.Reset();
    time.Insert("a", 6000);
    time.Insert("b", 6001);
    time.Insert("c", 6000);
    EXPECT_EQ(time.Entries[0].strName, "a");
    EXPECT_EQ(time.Entries[1].strName, "c");
    EXPECT_EQ(time.Entries[2].strName, "b");
}

TEST(PlayRankingFile, BytesAsWritten) {
    quorvex::test::AppFolder folder;
    CreateStartFolders();
    cRankingSet set;
    set.Tables[0].Insert("ab", 500);
    ASSERT_EQ(SaveRanking(set, GAMETYPE_FREE, "data\\stg4\\s1.stg4"), 1);
    Bytes want;
    want.I(842).I(0).I(0).I(5);
    const int32_t flags[5] = {1, 1, 0, 1, 1};
    for (int t = 0; t < 5; ++t) {
        want.I(1).I(flags[t]).I(0).I(20);
        for (int e = 0; e < 20; ++e) {
            if (t == 0 && e == 0)
                want.I(2).I(1).I(500).I(1).S("ab");
            else
                want.I(2).I(0).I(0).I(1).S("");
        }
    }
    EXPECT_EQ(folder.ReadFile("user_data/free/s1.stg4rkg"), want.Text());
}

TEST(PlayRankingFile, AVersion150FileIsFilledToFiveTables) {
    quorvex::test::AppFolder folder;
    CreateStartFolders();
    folder.WriteFile("user_data/free/old.rkg", RankingFile(150, {1, 0, 0}, 20, "abc", 90).Text());
    cRankingSet set;
    ASSERT_EQ(LoadRanking(set, GAMETYPE_FREE, "old."), 1);
    ASSERT_EQ(set.Tables.size(), 5u);
    EXPECT_EQ(set.Tables[0].bHigherBetter, 1);
    EXPECT_EQ(set.Tables[2].bHigherBetter, 0);
    EXPECT_EQ(set.Tables[3].bHigherBetter, 1);
    EXPECT_EQ(set.Tables[4].bHigherBetter, 1);
    EXPECT_EQ(set.Tables[1].Entries[19].nScore, 71);
    EXPECT_EQ(set.Tables[4].Entries.size(), 20u);
    EXPECT_EQ(set.Tables[4].Entries[0].bUsed, 0);
}

TEST(PlayRankingFile, DamagedCountsAreRefusedAndTheSetReset) {
    quorvex::test::AppFolder folder;
    CreateStartFolders();
    const std::vector<std::string> damaged = {
        RankingFile(842, {1, 1, 0, 1, 1}, -1, "x", 1).Text(),  // a negative entry count
        RankingFile(842, {1, 1, 0, 1, 1}, 20, "x", 1).Text().substr(0, 300),  // cut short
        Bytes().I(842).I(0).I(0).I(0x7fffffff).Text(),                        // absurd table count
        Bytes().I(842).I(0).I(0).I(-5).Text(),
        RankingFile(900, {1, 1, 0, 1, 1}, 20, "x", 1).Text(),  // from a newer program
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        folder.WriteFile("user_data/free/bad.rkg", damaged[i]);
        cRankingSet set;
        set.Tables[0].Insert("kept", 5);
        EXPECT_EQ(LoadRanking(set, GAMETYPE_FREE, "bad."), 0) << i;
        ASSERT_EQ(set.Tables.size(), 5u);
        EXPECT_EQ(set.Tables[0].Entries[0].bUsed, 0) << i;
    }
}

TEST(PlayRankingText, Times) {
    EXPECT_EQ(FormatTime(745), "00:07.45");
    EXPECT_EQ(FormatTime(-745), "-00:07.45");
}

TEST(PlayRankingEntry, TheNameByRegistrationMode) {
    static int asked = 0;
    asked = 0;
    auto ask = []() -> std::optional<std::string> {
        ++asked;
        return "typed";
    };
    EXPECT_EQ(RankingEntryName(RANKREG_MANUAL_FIXED, "opt", ask), "opt");
    EXPECT_EQ(RankingEntryName(RANKREG_AUTO_FIXED, "opt", ask), "opt");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(RankingEntryName(RANKREG_MANUAL_INPUT, "opt", ask), "typed");
    EXPECT_EQ(RankingEntryName(RANKREG_AUTO_INPUT, "opt", ask), "typed");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(LastRankingName(), "typed");
    // A dialog that gave no name (cancelled, nobody answered) enters nothing and leaves the
    // last name as it was; an empty name is a name.
    auto none = []() -> std::optional<std::string> { return std::nullopt; };
    auto empty = []() -> std::optional<std::string> { return std::string(); };
    EXPECT_EQ(RankingEntryName(RANKREG_MANUAL_INPUT, "opt", none), std::nullopt);
    EXPECT_EQ(RankingEntryName(RANKREG_AUTO_INPUT, "opt", none), std::nullopt);
    EXPECT_EQ(LastRankingName(), "typed");
    EXPECT_EQ(RankingEntryName(RANKREG_MANUAL_INPUT, "opt", empty), "");
    EXPECT_EQ(LastRankingName(), "");
}

using PlayRankingScene = PlayFlowTest;

TEST_F(PlayRankingScene, ARecordEntersEveryTableItReachedOnceAndShowsTheTables) {
    cPlayScene& s = Scene();
    UserData.strRankName = "data\\stg4\\flow.";
    OptionData.nRankMode = RANKREG_AUTO_FIXED;
    OptionData.strFixedName = "fix";
    SystemData.RankRules.resize(4);
    SystemData.RankRules[GAMETYPE_FREE].Genres = {1, 0, 1, 0, 0};
    ::PlayRanking& r = s.Ranking();
    for (int i = 0; i < 5; ++i) r.values[i] = 100 + i;
    r.positions[0] = 0;
    r.positions[2] = 0;
    r.bNewRecord = 1;
    StartScript("3 -\nshot ranking\n2 V\n1 -\n1 Z\n");
    s.RegisterRanking();
    StopScript();
    EXPECT_EQ(nameRequests_, 0);
    EXPECT_EQ(RankingSet.Tables[0].Entries[0].strName, "fix");
    EXPECT_EQ(RankingSet.Tables[2].Entries[0].nScore, 102);
    EXPECT_EQ(RankingSet.Tables[1].Entries[0].bUsed, 0);
    EXPECT_TRUE(folder_.Exists("user_data/free/flow.rkg"));
    // Entry sound, the genre switch, the closing decide.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{16, 6, 1}));
    EXPECT_EQ(UserData.nGenre, 2);
    EXPECT_TRUE(folder_.Exists("shots/ranking.png"));
    // Once only.
    s.RegisterRanking();
    EXPECT_EQ(RankingSet.Tables[0].Entries[1].bUsed, 0);
    EXPECT_TRUE(TakeSounds().empty());
}

// The name dialog gave no name (the window thread answers the request without one, as for a
// dialog closed or nobody answered): no table changes, no file is written, no entry sound, and
// the result can still be entered.
TEST_F(PlayRankingScene, ANameDialogWithNoNameEntersNothing) {
    cPlayScene& s = Scene();
    UserData.strRankName = "data\\stg4\\flow.";
    OptionData.nRankMode = RANKREG_MANUAL_INPUT;
    SystemData.RankRules.resize(4);
    ::PlayRanking& r = s.Ranking();
    r.values[0] = 100;
    r.positions[0] = 0;
    r.bNewRecord = 1;
    TakeSounds();
    s.RegisterRanking();
    EXPECT_EQ(nameRequests_, 1);
    EXPECT_EQ(RankingSet.Tables[0].Entries[0].bUsed, 0);
    EXPECT_FALSE(folder_.Exists("user_data/free/flow.rkg"));
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(r.bRegistered, 0);
    // Asked again, the name given is entered.
    nameAnswers_.push_back("QVP");
    StartScript("3 -\n1 Z\n");
    s.RegisterRanking();
    StopScript();
    EXPECT_EQ(RankingSet.Tables[0].Entries[0].strName, "QVP");
    EXPECT_TRUE(folder_.Exists("user_data/free/flow.rkg"));
    EXPECT_EQ(r.bRegistered, 1);
}

TEST_F(PlayRankingScene, RankingsOffAskNothing) {
    cPlayScene& s = Scene();
    SceneManager.m_bRanking = 0;
    s.Ranking().bNewRecord = 1;
    s.Ranking().positions[0] = 0;
    s.RegisterRanking();
    EXPECT_EQ(nameRequests_, 0);
    EXPECT_EQ(RankingSet.Tables[0].Entries[0].bUsed, 0);
    EXPECT_EQ(s.Ranking().bRegistered, 0);
}

TEST_F(PlayRankingScene, TheResultPanelPicture) {
    Scene();
    cStageData stage;
    stage.genres = {1, 1, 1, 0, 1};
    SystemData.RankRules.resize(4);
    SystemData.RankRules[GAMETYPE_FREE].Genres = {1, 1, 1, 1, 0};
    ResultPanel panel;
    panel.shown = ShownRankingGenres(stage, 2, false);
    EXPECT_EQ(panel.shown, (RankGenreMask{true, true, true, false, false}));
    EXPECT_EQ(ShownRankingGenres(stage, 2, true), (RankGenreMask{true, true, true, false, true}));
    panel.values = {123450, 87, 745, 0, 0};
    panel.positions = {0, -1, 3, -1, -1};
    DDClear(&BackBuffer, 0);
    DrawResultPanel(&BackBuffer, 336, 224, panel);
    RankingSet.Reset();
    RankingSet.Tables[2].Insert("abc", 745);
    RankingSet.Tables[2].Insert("de", 1200);
    DrawRankingTable(RankingSet, 2, &BackBuffer, 16, 64, 0);
    SceneManager.PresentFrame();
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = platform::video::LastFrame(&w, &h);
    ASSERT_EQ(w, 640);
    std::string error;
    const char* dir = std::getenv("QUORVEX_TEST_SHOTS");
    const std::string path = dir ? std::string(dir) + "/panel.png" : folder_ / "panel.png";
    EXPECT_TRUE(platform::WritePngFile(path, pixels, w, h, &error)) << error;
}

}  // namespace
