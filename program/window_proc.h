#pragma once
// The main window's reactions on the window thread: activation, keys, the close path and the
// requests of the game thread.
#include "app/requests.h"
#include "base/close_request.h"

void MainWindowOnActivate(bool active);
void MainWindowOnKeyDown(int virtualKey);

// The close path. True when the window was destroyed and the window thread's pump must end;
// false when the close was declined or only ends a modal loop of the play scene first.
bool MainWindowClose(CloseReason reason);
// Whether the main window still exists (cleared when the close path destroys it).
bool MainWindowAlive();
void SetMainWindowAlive(bool alive);

AppAnswer MainWindowOnRequest(const AppRequest& request);

// "終了しますか？" (or its English text) with Yes and No; true for Yes.
bool ConfirmQuit(bool english);
