#include "engine/flow_setup.h"

#include <algorithm>

#include "actors/chara_base.h"
#include "base/format_string.h"
#include "base/guarded_access.h"
#include "base/system_ini.h"
#include "data/behaviour/flow_bounds.h"
#include "data/database/database.h"
#include "data/stage/stage.h"
#include "engine/cmd_table.h"
#include "engine/command_error.h"
#include "engine/engine_host.h"
#include "engine/flow_ops.h"
#include "platform/text_encoding.h"

namespace {

// "その他": the command leaves the animation to its cue.
constexpr uint8_t kMoveAnimeOther = 2;

int32_t SaturateInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
int16_t SaturateInt16(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Per-step speed of a speed in tenths of a dot per frame. Without logic steps (speed level 0)
// nothing moves.
double PerStepSpeed(int64_t tenthsPerFrame, int32_t stepsPerFrame) {
    if (stepsPerFrame == 0) return 0.0;
    return static_cast<double>(tenthsPerFrame) * 0.1 / static_cast<double>(stepsPerFrame);
}

// Whether a jump is among the commands of the flows: its start writes its time into its own
// command.
bool HasJump(const std::vector<cEdFlow>& flows) {
    for (const cEdFlow& flow : flows) {
        for (const cEdCommand& cmd : flow.commands)
            if (SignedKind(cmd.nKind) == CCMD_JUMP) return true;
    }
    return false;
}

// What the character's flows may weigh beside the commands the other live characters hold.
int64_t StageRoom(const FlowState& fs) {
    return StageCommandsRoom() + fs.loopsHeld.Held();
}
int64_t CharaLoopBound(int64_t room) {
    return std::clamp<int64_t>(room, 0, kMaxCharaFlowCommands);
}

// The first character of a stage whose loops the stage's bound cut shows the box, in the
// game's language; the report log names the later ones.
void ReportStageLoopsCut(const cCharaBase& chara) {
    static const int kStageLoops = 0;
    EngineHost& host = GetEngineHost();
    const cStageData* stage = host.Stage();
    const char* path = stage ? stage->strPath.c_str() : "";
    const std::string text =
        SystemSettings.nEnglish != 0
            ? StringPrintf(
                  "The loops of the character \"%s\" in %s pass the limit of %d commands "
                  "for the whole stage: they were cut there.",
                  chara.def.strName.c_str(), path, kMaxStageLoopCommands)
            : StringPrintf(SJ("%s のキャラクター「%s」のループは、ステージ全体のコマンド数の上限"
                              "（%d）を超えるため、上限で打ち切りました！")
                               .c_str(),
                           path, chara.def.strName.c_str(), kMaxStageLoopCommands);
    ReportCommandErrorInGameLanguage(host, &kStageLoops, text);
}

// The character's flows from definitions with a loop to expand: the expansion every character
// of the definitions shares, while the stage has room for it beside the other live characters;
// past that the flows without their loops, as few commands as the definition was written with.
void TakeExpandedFlows(cCharaBase& chara, const cFlowList& defs) {
    FlowState& fs = chara.flow;
    cFlowList shared = ExpandedFlows(defs);
    if (FlowsWeight(shared) <= StageRoom(fs)) {
        fs.vFlowDefs = std::move(shared);
    } else {
        fs.vFlowDefs = defs;
        RemoveLoops(fs.EditDefs());
        ReportStageLoopsCut(chara);
    }
}

void BuildInstance(cCharaBase& chara, cFlowInst& inst, const cEdFlow& def, int32_t f) {
    FlowState& fs = chara.flow;
    inst.pFlow = &def;
    inst.nSerial = fs.nFlowSerial++;
    inst.vKeySteps.clear();
    for (const cEdKeyStep& step : def.keySteps) inst.vKeySteps.push_back(&step);
    inst.vCmds.assign(def.commands.size(), cCmdInst{});
    inst.nDoneBelow = 0;
    const int64_t clone = chara.mv.nClone;
    for (size_t k = 0; k < def.commands.size(); ++k) {
        const cEdCommand& cmd = def.commands[k];
        cCmdInst& ci = inst.vCmds[k];
        ci.pCmd = &cmd;
        ci.nTime = TenthsToSteps(cmd.nTime + clone * cmd.nTimeCopy, f);
        if (cmd.move) {
            const cEdMove& m = *cmd.move;
            ci.dSpeed = PerStepSpeed(m.nSpeed + clone * m.nSpeedCopy, f);
            if (m.bAccelOn) ci.dSpeed2 = PerStepSpeed(m.nAccel, f);
            ci.cDir = m.nDirection;
        }
        if (const CmdStartFn start = CharaCmdStartTable[SignedKind(cmd.nKind)]) start(ci, chara);
    }
}

}  // namespace

int32_t TenthsToSteps(int64_t tenths, int32_t stepsPerFrame) {
    return SaturateInt32(tenths * stepsPerFrame * 6);
}

void ScheduleCues(cFlowInst& flow, int32_t f) {
    flow.vCues.clear();
    int64_t t = 0;  // start of the command on the flow's timeline of blocking commands
    for (const cCmdInst& ci : flow.vCmds) {
        const cEdCommand& cmd = *ci.pCmd;
        const bool animated =
            cmd.nAnime != 0 && (!cmd.move || cmd.move->nAnimeMode == kMoveAnimeOther);
        if (animated) {
            const cDbAnime& anime = cVector::At(Database.Anime, cmd.nAnime);
            int64_t windUpTenths = 0;
            for (const cDbAnimeFrame& frame : anime.Frames) {
                if (frame.bAction != 0) break;
                windUpTenths += ClampFrameTenths(frame.nDuration);
            }
            const int64_t windUpFrames = windUpTenths * 6;
            const int64_t lead = windUpFrames * f;
            const int kind = SignedKind(cmd.nKind);
            cCmdAnimeCue cue;
            cue.nAnime = cmd.nAnime;
            cue.nHold = SaturateInt16(int64_t{cmd.nTime} * 6);
            cue.bHoldAction = (kind == CCMD_JUMP || kind == CCMD_SWORD) ? 0 : 1;
            if (t - lead >= 0) {
                cue.nStartStep = SaturateInt32(t - lead);
                cue.nLength = SaturateInt16(windUpFrames);
            } else {
                // Not enough time before the command: the animation starts with the flow and
                // skips what it cannot show.
                const int64_t skip = f > 0 ? std::min((lead - t) / f, windUpFrames) : windUpFrames;
                cue.nStartStep = 0;
                cue.nSkip = SaturateInt16(skip);
                cue.nLength = SaturateInt16(windUpFrames - skip);
            }
            cue.nStartStepCopy = cue.nStartStep;
            flow.vCues.push_back(cue);
        }
        if (cmd.bParallel == 0) t += ci.nTime;
    }
}

int SetupFlows(cCharaBase& chara, const cFlowList& defs, int insert, int index) {
    FlowState& fs = chara.flow;
    const int32_t f = GetEngineHost().StepsPerFrame();
    size_t first = 0;
    size_t count = 0;
    if (insert == 0) {
        const cEdFlow* before = fs.Defs().data();
        // The character shares its definition's flows, and their expansion, until they change.
        // A copy first: `defs` may be the character's own list, which this replaces.
        const cFlowList given = defs;
        if (HasLoopToExpand(given))
            TakeExpandedFlows(chara, given);
        else
            fs.vFlowDefs = given;
        fs.loopsHeld.Hold(FlowsWeight(fs.Defs()));
        // A jump keeps its time in its own command, so it is built on the character's own copy.
        if (HasJump(fs.Defs())) fs.EditDefs();
        if (fs.Defs().data() != before) ++fs.nDefsMoves;
        count = fs.Defs().size();
        fs.vFlowInsts.clear();
        fs.vFlowInsts.resize(count);
    } else {
        // A copy first: `defs` may be a command's nested flows, which live in a definition
        // this insertion moves.
        std::vector<cEdFlow> added = defs;
        const bool loops = HasLoopToExpand(added);
        if (loops) {
            const int64_t bound = CharaLoopBound(StageRoom(fs));
            if (ExpandFlowLoops(added, FlowsWeight(fs.Defs()), bound) &&
                bound < kMaxCharaFlowCommands)
                ReportStageLoopsCut(chara);
        }
        count = added.size();
        std::vector<cEdFlow>& own = fs.EditDefs();
        const cEdFlow* before = own.data();
        first = (index >= 0 && static_cast<size_t>(index) < own.size()) ? static_cast<size_t>(index)
                                                                        : own.size();
        own.insert(own.begin() + static_cast<std::ptrdiff_t>(first), added.begin(), added.end());
        if (own.data() != before) ++fs.nDefsMoves;
        fs.loopsHeld.Hold(FlowsWeight(own));
        fs.vFlowInsts.insert(fs.vFlowInsts.begin() + static_cast<std::ptrdiff_t>(first), count,
                             cFlowInst{});
        RelinkFlows(chara);
    }
    const std::vector<cEdFlow>& all = fs.Defs();
    for (size_t j = 0; j < count; ++j) {
        const size_t p = first + j;
        cFlowInst& inst = fs.vFlowInsts[p];
        inst.nIndex = static_cast<int32_t>(p);
        BuildInstance(chara, inst, all[p], f);
        // A key sequence already held when the flow arrives does not fire it.
        if (insert != 0) inst.bMatchedLast = all[p].bKeyRepeat == 0 ? 1 : 0;
    }
    for (size_t j = 0; j < count; ++j) ScheduleCues(fs.vFlowInsts[first + j], f);
    return static_cast<int>(count);
}
