#pragma once
// A small stage played by the real play scene for the movement, attack, warp and target
// executors: blocks and characters placed in memory, the scene set up (it is the actors'
// world and the engine's host while it lives), commands given to characters as one-command
// flows built by the engine's own set-up, and a logic step that runs one command the way a
// flow does and then moves the character along each axis.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "actors/chara.h"
#include "data/behaviour/flow.h"
#include "data/stage/stage.h"
#include "play/play_scene.h"

class MoveRig {
public:
    // A stage of `width` x `height` blocks at `stepsPerFrame` logic steps per frame.
    explicit MoveRig(int width = 20, int height = 15, int stepsPerFrame = 1);
    ~MoveRig();
    MoveRig(const MoveRig&) = delete;
    MoveRig& operator=(const MoveRig&) = delete;

    cStageData& stage;
    std::vector<std::array<int, 3>> requests;  // {message, wParam, lParam} sent to the window

    void Block(int column, int row, uint8_t hit = 1);
    void FloorRow(int row, int fromColumn, int toColumn);
    // A computer-operated character at a stage cell; movement type `flight` (1 floats).
    // Returns its index among the placed characters.
    int Place(int column, int row, int flight, int facing, int side = 1, bool fixedFacing = false);
    // Sets the stage up (placed characters are made in placement order).
    void Start();

    cPlayScene& Scene() { return *m_scene; }
    cChara& Chara(int index);

    // Gives `c` one flow with `cmd` and prepares it as the engine does; the instance runs.
    cCmdInst& Give(cChara& c, const cEdCommand& cmd);
    // One logic step of the command given last: the preparation of the speeds, the command
    // through the engine's dispatch, then the horizontal move and, for a floating character,
    // the vertical one. True when its time ran out in this step.
    bool Step(cChara& c);
    // Steps until the command's time runs out (at most `limit`); the steps taken.
    int RunToEnd(cChara& c, int limit);
    std::vector<int> Sounds() const;

private:
    std::unique_ptr<cPlayScene> m_scene;
};

// A command of `kind` lasting `tenths`, with a move record (speed in tenths of a dot per
// frame) or a shot record as the kind needs.
cEdCommand MoveCmd(int kind, int tenths, int speedTenths);
cEdCommand ShotCmd(int kind, int tenths);
