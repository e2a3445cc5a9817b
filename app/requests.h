#pragma once
// Requests of the game thread (and its frame loops) to the window thread: the caller blocks
// until the window thread's handler ran and gets its answer. Dialog requests answer with what
// the user chose; the caller acts on it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Custom messages of the main window.
enum AppMessage : int {
    WM_APP_RANKING_NAME = 0x400 + 1,
    WM_APP_OPEN_STAGE = 0x400 + 2,
    WM_APP_OPEN_REPLAY = 0x400 + 3,
    WM_APP_SAVE_REPLAY = 0x400 + 4,
    WM_APP_PLAY_SOUND = 0x400 + 5,
    WM_APP_BGM = 0x400 + 6,
    WM_APP_MESSAGE_BOX = 0x400 + 7,  // wParam: the MessageBoxRequest; answers the button id
    WM_APP_RESTORE = 0x400 + 100,
};

struct AppRequest {
    int nMessage = 0;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// What WM_APP_MESSAGE_BOX shows (CP932 texts, a box type of base/message_box.h).
struct MessageBoxRequest {
    std::string strText;
    std::string strCaption;
    int nType = 0;
};

struct AppAnswer {
    bool bServed = false;  // false: the window thread closed before serving it
    intptr_t nResult = 0;  // the dialog's result: 1 chosen, 0 cancelled
    std::string strText;   // a chosen path or an entered name (CP932)
};

using AppRequestHandler = std::function<AppAnswer(const AppRequest&)>;

// The window thread's handler of every request.
AppRequestHandler SetAppRequestHandler(AppRequestHandler handler);  // returns the previous one

// Sends a request and waits for its answer. On the window thread itself the handler runs at
// once. When requests are closed (the program is ending) or the caller is asked to stop, the
// answer comes back unserved at once.
AppAnswer SendAppRequest(int message, intptr_t wParam = 0, intptr_t lParam = 0);

// Window thread: marks the calling thread as the one that serves requests.
void SetRequestServerThread();
// The calling thread serves requests, with `handler` (none: each is served with an empty answer),
// and requests are open: the window thread at start-up, and a test or benchmark that plays
// without one.
void ServeAppRequestsOnThisThread(AppRequestHandler handler = nullptr);
// Window thread: runs the handler for every queued request, in order. Returns how many.
int ServeAppRequests();
// Close path: queued requests are answered unserved and new ones are refused until reopened.
void CloseAppRequests();
void OpenAppRequests();

// Senders of the game thread for the dialogs. Each returns the chosen path (CP932), or nothing
// when the dialog was cancelled or the program is closing; the caller loads or saves it.
std::optional<std::string> RequestOpenStageFile();
std::optional<std::string> RequestOpenReplayFile();
std::optional<std::string> RequestSaveReplayFile(int buffer);
// The entered name (CP932; an empty name is a name), or nothing when the dialog was cancelled,
// nobody answered it, or the program is closing: then nothing may be entered.
std::optional<std::string> RequestRankingName();
