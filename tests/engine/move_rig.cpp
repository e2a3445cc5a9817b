#include "move_rig.h"

#include "engine/flow_cmds.h"

#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"
#include "engine/flow_cmds.h"
#include "engine/flow_setup.h"
#include "engine/flow_step.h"

MoveRig::MoveRig(int width, int height, int stepsPerFrame) : stage(LoadedStage()) {
    ResetAppCloseRequest();
    ServeAppRequestsOnThisThread([this](const AppRequest& r) {
        requests.push_back(
            {static_cast<int>(r.nMessage), static_cast<int>(r.wParam), static_cast<int>(r.lParam)});
        return AppAnswer{};
    });
    UserData.Reset();
    SystemData = cSystemData();
    SceneManager.m_nTitleChoice = TITLE_FREE;
    SceneManager.m_nPrevKind = SCENE_TITLE;
    stage = cStageData();
    stage.nWidth = width;
    stage.nHeight = height;
    stage.nStartBanner1 = 0;
    stage.nStartBanner2 = 0;
    SetSpeedLevel(stage, stepsPerFrame);
    // The hero stands far off, out of every test's way.
    cEdChara hero;
    hero.nCellX = 0;
    hero.nCellY = 0;
    hero.nOperator = 0;
    hero.nGraphic = 1;
    stage.charas.push_back(hero);
}

MoveRig::~MoveRig() {
    m_scene.reset();
    SetAppRequestHandler(nullptr);
    SystemData = cSystemData();
    ResetAppCloseRequest();
}

void MoveRig::Block(int column, int row, uint8_t hit) {
    cEdBlock b;
    b.nCellX = static_cast<int16_t>(column);
    b.nCellY = static_cast<int16_t>(row);
    b.nHit = hit;
    b.nGraphic = 1;
    stage.blocks.push_back(b);
}

void MoveRig::FloorRow(int row, int fromColumn, int toColumn) {
    for (int c = fromColumn; c <= toColumn; ++c) Block(c, row);
}

int MoveRig::Place(int column, int row, int flight, int facing, int side, bool fixedFacing) {
    cEdChara c;
    c.nCellX = static_cast<int16_t>(column);
    c.nCellY = static_cast<int16_t>(row);
    c.nOperator = 1;
    c.nGraphic = 1;
    c.nFlight = static_cast<uint8_t>(flight);
    c.nFacing = static_cast<int8_t>(facing);
    c.nSide = static_cast<uint8_t>(side);
    c.bFacingLock = fixedFacing ? 1 : 0;
    stage.charas.push_back(c);
    return static_cast<int>(stage.charas.size()) - 2;
}

void MoveRig::Start() {
    stage.FillPlayCopy(StagePlayCopy());
    m_scene = std::make_unique<cPlayScene>();
    ASSERT_TRUE(m_scene->SetStage(0, 1));
}

cChara& MoveRig::Chara(int index) {
    return *static_cast<cChara*>(m_scene->Charas().At(static_cast<size_t>(index)));
}

cCmdInst& MoveRig::Give(cChara& c, const cEdCommand& cmd) {
    cEdFlow flow;
    flow.commands = {cmd};
    std::vector<cEdFlow> defs{flow};
    SetupFlows(c, defs, 0, 0);
    cFlowInst& inst = c.flow.vFlowInsts[0];
    inst.bRunning = 1;
    cCmdInst& live = *LiveCmd(inst, 0);
    RestartCmd(c, inst, live);
    return live;
}

bool MoveRig::Step(cChara& c) {
    cFlowInst& flow = c.flow.vFlowInsts[0];
    cCmdInst& cmd = *LiveCmd(flow, 0);
    c.mv.dVx = 0;
    if (c.mv.bNoGravity) c.mv.dVy = 0;
    c.ch.nAnimeIndex = -1;
    if (cmd.nRest == 0) RestartCmd(c, flow, cmd);
    const bool done = TickCmd(c, flow, cmd) != 0;
    c.StepX();
    if (c.mv.bNoGravity) c.StepY();
    c.CalcScreenRect();
    return done;
}

int MoveRig::RunToEnd(cChara& c, int limit) {
    for (int i = 1; i <= limit; ++i)
        if (Step(c)) return i;
    return -1;
}

std::vector<int> MoveRig::Sounds() const {
    std::vector<int> out;
    for (const auto& r : requests)
        if (r[0] == WM_APP_PLAY_SOUND) out.push_back(r[1]);
    return out;
}

cEdCommand MoveCmd(int kind, int tenths, int speedTenths) {
    cEdCommand c;
    c.nKind = static_cast<uint8_t>(kind);
    c.nTime = static_cast<int16_t>(tenths);
    c.move = cEdMove{};
    c.move->nSpeed = static_cast<int16_t>(speedTenths);
    c.move->bMirrorAngle = 0;
    c.move->bMirrorTargetX = 0;
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, kind))), 0);
    return c;
}

cEdCommand ShotCmd(int kind, int tenths) {
    cEdCommand c;
    c.nKind = static_cast<uint8_t>(kind);
    c.nTime = static_cast<int16_t>(tenths);
    c.shot = cEdShot{};
    c.shot->nCount = 1;
    c.params.assign(static_cast<size_t>(std::max(0, CmdParamCount(CMDSET_CHARA, kind))), 0);
    return c;
}
