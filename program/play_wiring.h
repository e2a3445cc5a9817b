#pragma once
// The play scene's side of the program: the frame's hooks, the block condition evaluator
// and the front end's door to it.
void InstallPlayScene();
