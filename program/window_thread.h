#pragma once
// The window thread's pump while the game runs: window events, the game thread's requests,
// finished frames to show and the close path, until the close path destroys the window.

// Returns the exit code (0).
int RunWindowThread();
// One pass of the pump (waits up to `timeoutMs` for an event). False once the window is gone.
bool PumpWindowThreadOnce(int timeoutMs);
