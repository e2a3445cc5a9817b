#pragma once
// The scene classes behind each kind, and what the frame and the window thread touch of the
// play scene. Scene kinds register here as their subsystems exist; tests put their own in.
#include <cstdint>

class cScene;
class cPlayScene;

// The play scene while it exists, else null.
extern cPlayScene* pPlayScene;

// The play scene's answers, installed with it: which object in the play slot is the play
// scene, and the running stage's frame rate. Without them the play slot holds no play scene
// and the rate is 60.
using PlaySceneOf = cPlayScene* (*)(cScene* scene);
using PlaySceneFpsOf = int (*)();
void SetPlaySceneHooks(PlaySceneOf sceneOf, PlaySceneFpsOf fpsOf);

using SceneCreator = cScene* (*)();
// The creator of a kind (null: that kind has no scene yet and is never created).
SceneCreator GetSceneCreator(int kind);
// Replaces the creator of a kind; returns the previous one.
SceneCreator SetSceneCreator(int kind, SceneCreator creator);

// The manager's play slot changed (a new play scene, or null when it was deleted).
void OnPlaySceneChanged(cScene* scene);
// The frame hands the measured frames per second to the play scene.
void SetPlaySceneFps(int fps);
// The running stage's frame rate, 60 without a play scene.
int PlaySceneStageFps();
// The close path while a modal loop of the play scene runs: the play scene closes afterwards.
void SetPlaySceneQuit();

// The play scene's modal frame loops (its waits and the ranking viewer) hold the game thread
// while they run; they mark themselves so that a close first ends the loop.
void EnterModalLoop();
void LeaveModalLoop();
bool ModalLoopRunning();
// How many modal loops are running, one inside the other.
int ModalLoopDepth();
// The close path asks the running loop to end; the loop checks this on every pass.
void RequestModalLoopQuit();
bool ModalLoopQuitRequested();
bool PlaySceneQuitRequested();
