#pragma once
// The base of every scene. A scene is a state machine: its first Tick runs Init once, state 0
// fades in, its last state fades out and makes the requested kind current.

#include <tuple>

#include "base/state_fields.h"

class cScene {
public:
    cScene() = default;
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;
    virtual ~cScene() = default;

    // One step of the scene; the frame ignores the result.
    virtual int Tick() { return 0; }
    // Loads what the scene needs; may throw a text (const char*).
    virtual void Init() {}
    virtual int FadeIn() { return 0; }
    virtual int FadeOut() { return 0; }

    int m_nState = -1;  // index into the scene's state table; -1 until Init has run
    int m_nStep = 0;    // sub-steps of the state handlers

    // The state machine's place is state of the game; whether Init failed only steers the
    // close that follows it.
    static constexpr auto Fields() {
        return std::tuple{state::Field("state", &cScene::m_nState),
                          state::Field("step", &cScene::m_nStep),
                          state::Skip("initFailed", &cScene::m_bInitFailed)};
    }

protected:
    // The common start of every Tick: the first call runs Init (a thrown text or a failed
    // allocation closes the program without a message) and moves to state 0. False when the
    // scene must not run its state handlers: its Init failed and the close is on its way.
    bool BeginTick();

private:
    bool m_bInitFailed = false;
};

// Runs `body` (a scene constructor or Init); a thrown text goes to the game log and closes the
// program, a failed allocation shows the out-of-memory box and closes it. False when it threw.
template <class Body>
bool RunSceneGuarded(Body&& body);

void ReportSceneThrow(const char* text);
void ReportSceneOutOfMemory();

#include <exception>
#include <new>

template <class Body>
bool RunSceneGuarded(Body&& body) {
    try {
        body();
        return true;
    } catch (const char* text) {
        ReportSceneThrow(text ? text : "");
    } catch (const std::bad_alloc&) {
        ReportSceneOutOfMemory();
    } catch (const std::exception& error) {
        ReportSceneThrow(error.what());
    }
    return false;
}
