#pragma once
// The screen fade of a scene change, shared by every scene: one step per frame at the scene
// manager's fade step, and the hand-over to the next scene when the fade-out is complete.

// One step of the fade that opens a scene; true when the picture is fully shown.
bool SceneFadeInStep();
// One step of the fade that closes a scene; true when the screen is dark.
bool SceneFadeOutStep();
// The hand-over after a complete fade-out: the back buffer cleared with colour 16, the menu
// cursor reset, `ownKind` kept as the previous kind and the requested kind made the one to
// run (the scene manager switches on the next frame).
void FinishSceneFadeOut(int ownKind);
// Asks for scene `kind` to follow the current one's fade-out.
void RequestNextScene(int kind);
