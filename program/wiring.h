#pragma once
// The one place that joins the floors at start-up: the scene class behind each scene kind, the
// window thread's request handler, and the hooks through which lower floors reach the play
// scene (play-scene hooks, block conditions and icons). Run by the start-up sequence before
// the first frame; RemoveWiring undoes what must not outlive the window.

// Installs the program's parts. A scene kind that already has a creator keeps it: a test that
// puts its own scene in before starting the player is not overridden.
void InstallWiring();
// Takes back the request handler (the window thread is about to go).
void RemoveWiring();
