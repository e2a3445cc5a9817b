#pragma once
// Loading the stage a front-end scene is about to hand to the play scene.
#include <string>

// Loads the newest numbered file of stage `name` into the stage as loaded and its play copy.
// A failure plays `refuseSound` (when not -1), shows the box naming the file (unless the
// program is closing) and returns false. `loadedPath` receives the file as loaded.
bool LoadStageForPlay(const std::string& name, std::string* loadedPath, int refuseSound = -1);
