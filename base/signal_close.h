#pragma once
// The close the system asks for with a signal (SIGINT, SIGTERM, SIGHUP): one more way into the
// close request of close_request.h, kept apart because it is the one way taken inside a signal
// handler. The window system taking the program's display away (platform/display_loss.h) is
// the same close.

// A close that asks nothing (as the window system's quit) and is no failure. Safe inside a
// signal handler: lock-free atomics only, and nothing is woken (every wait of the window thread
// and of the start looks again within milliseconds).
void RequestAppCloseOnSignal();
// Whether the system asked the program to end in this run (ResetAppCloseRequest forgets it): a
// start it cuts short is a quit, not a failed start, and no box or dialog waits any more.
bool AppClosedBySignal();
