#pragma once
// The ranking file of a stage: "user_data\story\", "user_data\challenge\" or "user_data\free\"
// by game type, then the file-name part of the stage's ranking name and "rkg". Replays have no
// ranking file.
#include <cstdint>
#include <string>

#include "data/user/ranking_set.h"

// The file's path, or empty for a game type without rankings files (replay).
std::string MakeRankingFileName(int32_t gameType, const std::string& rankName);
// Reads the set of a stage; a missing or unusable file (or a replay) resets it. 1 when read. An
// unusable file is noted (unusable_files.h): told to the player and kept aside at the next save.
int LoadRanking(cRankingSet& set, int32_t gameType, const std::string& rankName);
// Writes the set; 1 when written, else 0 (old file kept, the player told).
int SaveRanking(cRankingSet& set, int32_t gameType, const std::string& rankName);
