#pragma once
// The replay-save keys of play: F1 saves replay buffer 0, F2 buffer 1.

// What the replay-save key of play needs from the play scene and the window thread.
struct ReplaySaveKeyPort {
    bool (*playingReplay)() = nullptr;  // the title's replay choice
    bool (*replaysOn)() = nullptr;      // the project records replays
    void (*playSystemSound)(int id) = nullptr;
    int (*requestSave)(int buffer) = nullptr;  // asks for a file and saves the buffer into it
};
// Installs `port` (an empty one: no replay is saved) and returns the previous one.
ReplaySaveKeyPort SetReplaySaveKeyPort(ReplaySaveKeyPort port);
// Once per play frame: F1 saves buffer 0, F2 buffer 1; 1 when a save was requested.
int CheckReplaySaveKey();
