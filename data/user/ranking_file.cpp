#include "data/user/ranking_file.h"

#include "base/path_helpers.h"
#include "base/path_table.h"
#include "data/record/unusable_files.h"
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
    LoadStatus status;
    if (!path.empty() && set.LoadFromFile(path, &status)) return 1;
    // A damaged or newer file is told and kept aside at the next entry, never overwritten.
    if (!path.empty()) NoteUnusableFile(path, status);
    set.Reset();
    return 0;
}

int SaveRanking(cRankingSet& set, int32_t gameType, const std::string& rankName) {
    const std::string path = MakeRankingFileName(gameType, rankName);
    if (path.empty()) return 0;
    return set.SaveUserFile(path) ? 1 : 0;
}
