#pragma once
// Flows, their key steps and their commands. A command may carry flows of its own, so the
// two records are declared together.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/shared_text.h"
#include "data/behaviour/command_kinds.h"
#include "data/behaviour/cond.h"
#include "data/behaviour/move_shot.h"
#include "data/behaviour/shared_list.h"
#include "data/behaviour/trigger_kinds.h"
#include "data/record/save_object.h"

struct cEdCommand;

inline constexpr int kKeyStateCount = 19;  // 10 direction histories, 9 button histories

// One step of a flow's key sequence.
struct cEdKeyStep : cSaveObject<cEdKeyStep> {
    std::vector<uint8_t> keyStates = std::vector<uint8_t>(kKeyStateCount, 0);  // 0 --, 1 押, 2 離
    uint8_t bFacingRelative = 0;
    int16_t nMinHold = 0;
    int16_t nMaxHold = 0;
    uint8_t bAnyHold = 0;
    uint8_t nKeyMode = 0;  // 0 every key, 1 at least one, 2 exactly one

    static constexpr auto Layout() {
        using K = cEdKeyStep;
        return std::tuple{rec::Num("facingRelative", &K::bFacingRelative),
                          rec::Num("minHold", &K::nMinHold),
                          rec::Num("maxHold", &K::nMaxHold),
                          rec::Num("anyHold", &K::bAnyHold),
                          rec::Num("keyMode", &K::nKeyMode),
                          rec::Values("keyStates", &K::keyStates, {}, 256)};
    }
    // The state of key i; keys the file did not store are not tested.
    uint8_t KeyState(int i) const {
        return (i >= 0 && static_cast<size_t>(i) < keyStates.size()) ? keyStates[i] : 0;
    }
};

struct cEdFlow : cSaveObject<cEdFlow> {
    std::string strName;    // emptied after every load (from 676)
    uint8_t nFlowId = 0;    // 0 none, 1..26 A..Z
    uint8_t nGroup = 0;     // 0 none, 1..26 a..z
    uint8_t bTestPlay = 0;  // exists only in test play
    uint8_t nCondMode = 0;  // 0 all, 1 at least one
    uint8_t bCondLatch = 0;
    uint8_t nTrigger = 0;         // FlowTriggerKind 0..22
    uint8_t bCauserAsTarget = 0;  // from 762
    uint8_t nCauserSlot = 0;      // 0..3 (from 767)
    uint8_t nKeyTolerance = 3;
    uint8_t bKeyRepeat = 0;
    std::vector<cEdCond> conds;
    std::vector<cEdKeyStep> keySteps;
    std::vector<cEdCommand> commands;

    static constexpr auto Layout() {
        using F = cEdFlow;
        using rec::Num;
        using rec::Since;
        return std::tuple{rec::Str("name", &F::strName, Since(676)),
                          Num("flowId", &F::nFlowId),
                          Num("group", &F::nGroup),
                          Num("testPlay", &F::bTestPlay),
                          Num("condMode", &F::nCondMode),
                          Num("condLatch", &F::bCondLatch),
                          Num("trigger", &F::nTrigger),
                          Num("causerAsTarget", &F::bCauserAsTarget, Since(762)),
                          Num("causerSlot", &F::nCauserSlot, Since(767)),
                          Num("keyTolerance", &F::nKeyTolerance),
                          Num("keyRepeat", &F::bKeyRepeat),
                          rec::List("conds", &F::conds),
                          rec::List("keySteps", &F::keySteps),
                          rec::List("commands", &F::commands)};
    }
    void AfterRead(const ReadContext& ctx);

    // ClampCmdParams on every command.
    void ClampCmds(const DataRefs& refs);
    // ClampCmdPaletteRefs on every command.
    void ClampCmdRefs(const DataRefs& refs);
};

// A list of flows: a character's, or those nested in a command, shared by every copy until one
// changes it.
class cFlowList : public cSharedList<cEdFlow> {
public:
    using cSharedList::cSharedList;
    cFlowList(cSharedList other) : cSharedList(std::move(other)) {}  // NOLINT: the same list
};

struct cEdCommand : cSaveObject<cEdCommand> {
    uint8_t nCmdSet = 0;  // CmdSet
    uint8_t nKind = 0;    // CharaCmdKind or ItemCmdKind
    std::vector<int32_t> params;
    // Shared by the copies of the record: a copy made to change its numbers keeps the text.
    cSharedText strText;
    std::optional<cEdMove> move;
    std::optional<cEdShot> shot;
    int16_t nTime = 0;  // tenths of a second
    int16_t nTimeCopy = 0;
    uint8_t bParallel = 0;
    int16_t nSound = 0;  // Sound entry, 0 none
    uint8_t bSoundRestricted = 1;
    int16_t nAnime = 0;                 // Anime entry
    std::optional<cCondList> condList;  // stored from 764
    // Nested flows ("フローの変更" of items): copies of the command share them.
    cFlowList flows;

    static constexpr auto Layout() {
        using C = cEdCommand;
        using rec::Num;
        return std::tuple{
            Num("cmdSet", &C::nCmdSet),     Num("kind", &C::nKind),
            rec::Str("text", &C::strText),  Num("time", &C::nTime),
            Num("timeCopy", &C::nTimeCopy), Num("parallel", &C::bParallel),
            Num("sound", &C::nSound),       Num("soundRestricted", &C::bSoundRestricted),
            Num("anime", &C::nAnime),       rec::Opt("move", &C::move),
            rec::Opt("shot", &C::shot),     rec::Opt("condList", &C::condList, rec::Since(764)),
            rec::List("flows", &C::flows),  rec::Values("params", &C::params, {}, 4096)};
    }
    void AfterRead(const ReadContext& ctx);
    void BeforeWrite(const WriteContext& ctx);

    // The parameter i, 0 when the list is shorter.
    int32_t Param(size_t i) const { return i < params.size() ? params[i] : 0; }
};

// An item's commands.
class cCommandList : public cSharedList<cEdCommand> {
public:
    using cSharedList::cSharedList;
    cCommandList(cSharedList other) : cSharedList(std::move(other)) {}  // NOLINT: the same list
};

// The parameter list sized to the kind's count and database references repaired (when the
// database sizes are known); the nested flows are left alone. Every command does this to itself
// as it is read and before it is written.
void ClampOwnParams(cEdCommand& command, const DataRefs& refs);
// ClampOwnParams, and the same for the nested flows.
void ClampCmdParams(cEdCommand& command, const DataRefs& refs);
// Palette references repaired against the palettes (when their sizes are known); the nested
// flows are left alone.
void ClampOwnPaletteRefs(cEdCommand& command, const DataRefs& refs);
// ClampOwnPaletteRefs, and the same for the nested flows.
void ClampCmdPaletteRefs(cEdCommand& command, const DataRefs& refs);
// Whether `repair` (ClampOwnParams or ClampOwnPaletteRefs) would change any command of the
// flows, nested flows included. Nothing changes: flows other definitions share are copied only
// when a repair is due.
using OwnRepair = void (*)(cEdCommand& command, const DataRefs& refs);
bool FlowsNeedRepair(const std::vector<cEdFlow>& flows, OwnRepair repair, const DataRefs& refs);
// The same for a list of commands (an item's), their nested flows included.
bool CommandsNeedRepair(const std::vector<cEdCommand>& commands, OwnRepair repair,
                        const DataRefs& refs);
// Removes the flows marked for test play.
void PurgeFlaggedFlows(std::vector<cEdFlow>& flows);
// The old parameter layouts of a command read from a file of version `version`.
void UpgradeCommand(cEdCommand& command, int32_t version);
