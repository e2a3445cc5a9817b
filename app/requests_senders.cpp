#include "app/requests.h"

// The window thread only asks; the chosen file is loaded or written by the caller, on the game
// thread, which owns the stage and progress records.

namespace {

// The path chosen or the name entered; nothing when the dialog gave none.
std::optional<std::string> ChosenPath(const AppAnswer& answer) {
    if (!answer.bServed || answer.nResult == 0) return std::nullopt;
    return answer.strText;
}

}  // namespace

std::optional<std::string> RequestOpenStageFile() {
    return ChosenPath(SendAppRequest(WM_APP_OPEN_STAGE));
}

std::optional<std::string> RequestOpenReplayFile() {
    return ChosenPath(SendAppRequest(WM_APP_OPEN_REPLAY));
}

std::optional<std::string> RequestSaveReplayFile(int buffer) {
    return ChosenPath(SendAppRequest(WM_APP_SAVE_REPLAY, buffer));
}

std::optional<std::string> RequestRankingName() {
    return ChosenPath(SendAppRequest(WM_APP_RANKING_NAME));
}
