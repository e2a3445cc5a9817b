#pragma once
// The play scene as scene kind 4: its creator, the scene hooks, the block condition evaluator
// and the front end's door to it.
void InstallPlayScene();
