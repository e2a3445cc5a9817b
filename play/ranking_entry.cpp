#include "play/ranking_entry.h"

#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/system/system_sounds.h"
#include "data/system/system_tables.h"
#include "data/user/option_data.h"
#include "data/user/ranking_file.h"
#include "data/user/ranking_set.h"
#include "data/user/user_data.h"
#include "play/message_list.h"
#include "play/play_scene.h"

namespace {}  // namespace

std::string& LastRankingName() {
    static std::string name;
    return name;
}

std::optional<std::string> RankingEntryName(int32_t mode, const std::string& fixedName,
                                            std::optional<std::string> (*askName)()) {
    // Both fixed-name modes, automatic or not, enter the option's name without asking.
    if (mode == RANKREG_MANUAL_FIXED || mode == RANKREG_AUTO_FIXED) return fixedName;
    const std::optional<std::string> name = askName ? askName() : std::nullopt;
    if (name) LastRankingName() = *name;
    return name;
}

int EnterRankings(cRankingSet& set, const PlayRanking& ranking, const std::string& name,
                  int32_t gameType, const std::string& rankName) {
    for (size_t i = 0; i < set.Tables.size() && i < 5; ++i)
        if (ranking.positions[i] != -1) set.Tables[i].Insert(name, ranking.values[i]);
    return SaveRanking(set, gameType, rankName);
}

void cPlayScene::RegisterRanking() {
    PlayRanking& r = Ranking();
    if (SceneManager.m_bRanking == 0 || r.bNewRecord == 0 || r.bRegistered != 0) return;
    const std::optional<std::string> name =
        RankingEntryName(OptionData.nRankMode, OptionData.strFixedName, RequestRankingName);
    // A name dialog closed or left unanswered (a close, a script at its end) enters nothing:
    // no table changes and no file is written; the result may still be entered later.
    if (!name) return;
    PlaySystemSound(SE_RANKING_ENTRY);
    EnterRankings(RankingSet, r, *name, SceneManager.m_nGameType, UserData.strRankName);
    r.bRegistered = 1;
    RankingLoop();
}
