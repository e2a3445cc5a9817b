#pragma once
// The scene classes behind each kind, and what the frame and the window thread touch of the
// play scene. Scene kinds register here as their subsystems exist; tests put their own in.
#include <cstdint>

class cScene;
class cPlayScene;

// The play scene while it exists, else null.
extern cPlayScene* pPlayScene;

using SceneCreator = cScene* (*)();
// The creator of a kind (null: that kind has no scene yet and is never created).
SceneCreator GetSceneCreator(int kind);
// Replaces the creator of a kind; returns the previous one.
SceneCreator SetSceneCreator(int kind, SceneCreator creator);

// What the frame asks of the play scene. The play scene sits floors above the frame, so it
// answers through hooks that program/ installs; until then the default answers as if no play
// scene existed.
class PlaySceneHooks {
public:
    virtual ~PlaySceneHooks() = default;
    // The manager's play slot changed (a new play scene, or null when it was deleted). The
    // default keeps pPlayScene null: only the play scene's own class may stand behind it.
    virtual void OnPlaySceneChanged(cScene* scene);
    // The running stage's frame rate; the default is 60.
    virtual int PlaySceneStageFps();
};
// Installs the play scene's hooks (null: the default); returns the previous ones (null for the
// default).
PlaySceneHooks* SetPlaySceneHooks(PlaySceneHooks* hooks);

// The manager's play slot changed: a new play scene starts with no close pending, and the
// installed hooks hear of it.
void OnPlaySceneChanged(cScene* scene);
// The frame hands the measured frames per second to the play scene.
void SetPlaySceneFps(int fps);
// The running stage's frame rate, from the installed hooks.
int PlaySceneStageFps();
// The close path while a modal loop of the play scene runs: the play scene closes afterwards.
void SetPlaySceneQuit();

// The play scene's modal frame loops (its waits and the ranking viewer) hold the game thread
// while they run; they mark themselves so that a close first ends the loop. `decideKeyFor`
// names what waits for the decide key ("a message"); null for a loop that ends by itself
// when its frames run out.
void EnterModalLoop(const char* decideKeyFor = nullptr);
void LeaveModalLoop();
bool ModalLoopRunning();
// What the innermost running loop waits for the decide key on; null when it ends by itself (or
// no loop runs). Game thread.
const char* ModalLoopDecideKeyFor();
// How many modal loops are running, one inside the other.
int ModalLoopDepth();
// The close path asks the running loop to end; the loop checks this on every pass.
void RequestModalLoopQuit();
bool ModalLoopQuitRequested();
bool PlaySceneQuitRequested();
