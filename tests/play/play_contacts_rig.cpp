#include "play_contacts_rig.h"

#include "app/app_globals.h"
#include "app/requests.h"
#include "app/scene_manager.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/user/user_data.h"

int RecordingFlows::RunFlowPass(cCharaBase& chara, int dying) {
    if (dying && log) log->push_back("P" + std::to_string(chara.mv.nObjId));
    if (dying && onFlowPass) onFlowPass(chara);
    return 0;
}

void RecordingFlows::FireTriggerBy(cCharaBase& chara, int kind, cCharaBase* causer, int flowId) {
    if (!log) return;
    std::string line = "T" + std::to_string(chara.mv.nObjId) + " k" + std::to_string(kind) + " c" +
                       std::to_string(causer ? causer->mv.nObjId : -1);
    if (flowId != 0) line += " f" + std::to_string(flowId);
    log->push_back(line);
}

ContactRig::ContactRig(int stepsPerFrame) {
    ServeAppRequestsOnThisThread([this](const AppRequest& r) {
        if (r.nMessage == WM_APP_PLAY_SOUND) log.push_back("S" + std::to_string(r.wParam));
        return AppAnswer{};
    });
    UserData.Reset();
    SystemData = cSystemData();
    cStageData& s = LoadedStage();
    s = cStageData();
    s.nWidth = 20;
    s.nHeight = 15;
    s.nContactOption = 0;
    SetSpeedLevel(s, s.nHitLevel);
    s.StepsPerFrame = stepsPerFrame;
    s.StepsPerFrameReal = stepsPerFrame;
    flows.log = &log;
    previousFlows = SetFlowRunner(&flows);
    scene = std::make_unique<cPlayScene>();
}

ContactRig::~ContactRig() {
    scene.reset();
    SetFlowRunner(previousFlows);
    SetAppRequestHandler(nullptr);
}

void ContactRig::Place(cCharaBase& c, const cDRect& box) {
    c.mv.dX = box.left;
    c.mv.dY = box.top;
    c.mv.dRight = box.right;
    c.mv.dBottom = box.bottom;
    c.mv.nHitW = static_cast<int32_t>(box.right - box.left + 1);
    c.mv.nHitH = static_cast<int32_t>(box.bottom - box.top + 1);
    // The corner cells the block tests read.
    c.mv.nLeftCol = static_cast<int32_t>(box.left) >> 5;
    c.mv.nRightCol = static_cast<int32_t>(box.right) >> 5;
    c.mv.nTopRow = static_cast<int32_t>(box.top) >> 5;
    c.mv.nBottomRow = static_cast<int32_t>(box.bottom) >> 5;
    c.body.rect = box;
    c.shot.rect = box;
}

namespace {
template <class C>
void SetUp(C& c, int32_t id, int side, const cDRect& box, int32_t hp, int op) {
    c.mv.nObjId = id;
    c.mv.nSide = side;
    c.mv.nOperator = op;
    c.def.nOperator = static_cast<uint8_t>(op);
    c.mv.bActive = 1;
    c.mv.bOnScreen = 1;
    c.ch.nHp = hp;
    c.ch.nMaxHp = hp;
    c.ch.bFalling = 0;
    ContactRig::Place(c, box);
    c.SavePosition();
}
}  // namespace

cChara& ContactRig::AddChara(int32_t id, int side, const cDRect& box, int32_t hp) {
    cChara& c = scene->Charas().Emplace<cChara>(id, side);
    SetUp(c, id, side, box, hp, 1);
    return c;
}

cHero& ContactRig::AddHero(int32_t id, int side, const cDRect& box, int32_t hp) {
    cHero& h = scene->Heroes().Emplace<cHero>(id, side);
    SetUp(h, id, side, box, hp, 0);
    h.extra.rect = box;
    return h;
}

cAttack& ContactRig::AddAttack(int32_t id, int side, const cDRect& box, int32_t power, int shot) {
    cAttack& a = scene->Attacks().Emplace(id, side);
    a.mv.nObjId = id;
    a.mv.nSide = side;
    a.mv.bOnScreen = 1;
    a.mv.dX = box.left;
    a.mv.dY = box.top;
    a.mv.dRight = box.right;
    a.mv.dBottom = box.bottom;
    a.box = box;
    a.at.bShot = shot;
    a.shotRec.nPower = power;
    return a;
}

cItemObj& ContactRig::AddItem(int32_t id, const cDRect& box, uint8_t takeRule) {
    cItemObj& item = scene->Items().Emplace(id, 0);
    item.mv.nObjId = id;
    item.mv.bActive = 1;
    item.mv.dX = box.left;
    item.mv.dY = box.top;
    item.mv.dRight = box.right;
    item.mv.dBottom = box.bottom;
    item.def.nTakeRule = takeRule;
    return item;
}

std::vector<std::string> ContactRig::Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}
