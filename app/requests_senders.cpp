#include "app/app_links.h"
#include "app/close_request.h"
#include "app/requests.h"

// The window thread only asks; the chosen file is loaded or written here, on the game thread,
// which owns the stage and progress records.

int RequestOpenStageFile() {
    const AppAnswer answer = SendAppRequest(WM_APP_OPEN_STAGE);
    if (!answer.bServed || answer.nResult == 0) return 0;
    if (!GetAppLinks().StartStageFile(answer.strText, false)) RequestAppClose(CloseReason::InternalError);
    return 1;
}

int RequestOpenReplayFile() {
    const AppAnswer answer = SendAppRequest(WM_APP_OPEN_REPLAY);
    if (!answer.bServed || answer.nResult == 0) return 0;
    if (!GetAppLinks().LoadReplay(answer.strText)) RequestAppClose(CloseReason::InternalError);
    return 1;
}

int RequestSaveReplayFile(int buffer) {
    const AppAnswer answer = SendAppRequest(WM_APP_SAVE_REPLAY, buffer);
    if (!answer.bServed || answer.nResult == 0) return 0;
    if (!GetAppLinks().SaveReplay(buffer, answer.strText)) RequestAppClose(CloseReason::InternalError);
    return 1;
}

std::string RequestRankingName() {
    const AppAnswer answer = SendAppRequest(WM_APP_RANKING_NAME);
    if (!answer.bServed || answer.nResult == 0) return std::string();
    return answer.strText;
}
