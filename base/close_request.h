#pragma once
// Stands in for posting WM_CLOSE to the main window: any thread may ask the program to end;
// the window thread runs the close path when it sees the request.
enum class CloseReason {
    User,           // the window's close button or the quit command: asks for confirmation
    InternalError,  // a failure the program cannot go on from: no confirmation
};

void RequestAppClose(CloseReason reason = CloseReason::InternalError);
bool IsAppCloseRequested();
CloseReason AppCloseReason();
// The window thread takes the pending request (the strongest reason asked for since the last
// take); false when none is pending.
bool TakeAppCloseRequest(CloseReason* reason);
// For tests and a new start: forget an earlier request.
void ResetAppCloseRequest();
