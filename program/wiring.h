#pragma once
// The one place that joins the floors at start-up: the scene class behind each scene kind and
// the hooks through which lower floors reach upper ones (the engine's flow runner for the
// actors; later the play scene's PlaySceneHooks and the block condition and icon hooks).

// Everything below, once, before the player starts.
void InstallWiring();
// The program's scene classes as the scene manager's kinds (also for test fixtures that run
// the real scenes).
void InstallSceneClasses();
