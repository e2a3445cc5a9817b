#pragma once
// The play scene's modal frame loops run on the game thread inside the command or tally step
// that started them: each pass paces, restores surfaces, polls input, draws the scene and
// presents, like the application's frame, but runs no state handler. A window close ends a
// loop at once; its starter then sees the quit request.

// Marks a modal loop for the close path while it lives.
class ModalLoopScope {
public:
    // `decideKeyFor` as for EnterModalLoop: what waits for the decide key, null for a timed wait.
    explicit ModalLoopScope(const char* decideKeyFor);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
    // False once the loop must end: a close asked for it, or the thread is stopping.
    bool KeepGoing() const;
};
