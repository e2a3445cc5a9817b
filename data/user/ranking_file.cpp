#include "data/user/ranking_file.h"

#include "base/path_helpers.h"
#include "base/path_table.h"
#include "data/system/system_tables.h"

std::string MakeRankingFileName(int32_t gameType, const std::string& rankName) {
    int folder = 0;
    switch (gameType) {
        case GAMETYPE_STORY:
            folder = PATH_RANKING_STORY;
            break;
        case GAMETYPE_CHALLENGE:
            folder = PATH_RANKING_CHALLENGE;
            break;
        case GAMETYPE_FREE:
            folder = PATH_RANKING_FREE;
            break;
        default:
            return std::string();
    }
    std::string name = rankName;
    StripDirectory(name);
    return PathTable[folder] + name + ExtTable[EXT_RANKING];
}

int LoadRanking(cRankingSet& set, int32_t gameType, const std::string& rankName) {
    const std::string path = MakeRankingFileName(gameType, rankName);
    if (!path.empty() && set.LoadFromFile(path)) return 1;
    set.Reset();
    return 0;
}

int SaveRanking(cRankingSet& set, int32_t gameType, const std::string& rankName) {
    const std::string path = MakeRankingFileName(gameType, rankName);
    if (path.empty()) return 0;
    return set.SaveToFile(path) ? 1 : 0;
}
