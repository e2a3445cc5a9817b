#pragma once
// Entering a stage's result into its rankings: the name by the registration mode, one insert
// per table the result reached, one save of the file.
#include <cstdint>
#include <optional>
#include <string>

struct cRankingSet;
struct PlayRanking;

// The name a mode enters with: the option's fixed name for the fixed modes, else the name
// `askName` returns (the name dialog); the last entered name is kept for the next dialog.
// Nothing when the dialog gave no name (cancelled, unanswered): nothing is entered then.
std::optional<std::string> RankingEntryName(int32_t mode, const std::string& fixedName,
                                            std::optional<std::string> (*askName)());
// The name the dialog left last time.
std::string& LastRankingName();

// Inserts the values into every table whose position is not -1, then saves the set once.
// 1 when the file was written.
int EnterRankings(cRankingSet& set, const PlayRanking& ranking, const std::string& name,
                  int32_t gameType, const std::string& rankName);
