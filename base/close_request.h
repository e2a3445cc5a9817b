#pragma once
// Stands in for posting WM_CLOSE to the main window: any thread may ask the program to end;
// the window thread runs the close path when it sees the request.
#include <string>

enum class CloseReason {
    User,           // the window's close button or the quit command: asks for confirmation
    InternalError,  // a failure the program cannot go on from: no confirmation
};

void RequestAppClose(CloseReason reason = CloseReason::InternalError);
// Whose words a close's line is: the game's own keep the game's box (caption "エラー"); a line
// this player adds is boxed in the game's language, caption included.
enum class CloseErrorVoice { Game, Player };
// An internal-error close with the line that says why (CP932): the first such line of the run
// is kept for the close path to show the player, and the program ends with a failure status.
void RequestAppCloseForError(const std::string& why, CloseErrorVoice voice = CloseErrorVoice::Game);
// An internal-error close for a failure already told (its box shown, its line logged): the
// program ends with a failure status all the same, unless a close signal came first.
void RequestAppCloseForFailure();
// The kept line, once (empty when there is none or it was taken), and whose it is.
std::string TakeCloseErrorText(CloseErrorVoice* voice = nullptr);
// Whether a close for an error or a failure was asked for in this run.
bool AppClosedForError();
bool IsAppCloseRequested();
CloseReason AppCloseReason();
// The window thread takes the pending request (the strongest reason asked for since the last
// take); false when none is pending.
bool TakeAppCloseRequest(CloseReason* reason);
// For tests and a new start: forget an earlier request.
void ResetAppCloseRequest();  // also forgets the error line
