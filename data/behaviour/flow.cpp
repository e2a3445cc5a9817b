#include "data/behaviour/flow.h"

#include <algorithm>

namespace {

// The upgrades compare the stored bytes as signed values.
int S8(uint8_t value) {
    return static_cast<int8_t>(value);
}

void ClampTo(uint8_t& value, int max, const char* what, const ReadContext& ctx) {
    if (value > max) {
        ctx.NoteRepair("%s %d above %d", what, value, max);
        value = 0;
    }
}

}  // namespace

// ---- Flows ----

void cEdFlow::AfterRead(const ReadContext& ctx) {
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        if (v <= 131 && S8(nTrigger) >= 11) nTrigger += 1;
        if (v < 163 && nTrigger != 0) nGroup = 0;
        if (v < 164 && S8(nTrigger) >= 5) nTrigger += 2;
        if (v < 762 && S8(nTrigger) >= 18) nTrigger += 3;
    }
    if (!ctx.bKeepFlowNames) strName.clear();
    // A trigger the engine has no table entry for would index past its tables: such a flow
    // fires only through the flow operations, as trigger "なし" does.
    if (nTrigger >= kFlowTriggerKindCount) {
        ctx.NoteRepair("flow trigger %d", nTrigger);
        nTrigger = TRIG_FLOW_OP_ONLY;
    }
    ClampTo(nFlowId, 26, "flow ID", ctx);
    ClampTo(nGroup, 26, "flow group", ctx);
    ClampTo(nCauserSlot, 3, "flow causer slot", ctx);
    // The commands repaired themselves as they were read.
}

void cEdFlow::ClampCmds(const DataRefs& refs) {
    for (cEdCommand& command : commands) ClampCmdParams(command, refs);
}

void cEdFlow::ClampCmdRefs(const DataRefs& refs) {
    for (cEdCommand& command : commands) ClampCmdPaletteRefs(command, refs);
}

void PurgeFlaggedFlows(std::vector<cEdFlow>& flows) {
    flows.erase(std::remove_if(flows.begin(), flows.end(),
                               [](const cEdFlow& flow) { return flow.bTestPlay != 0; }),
                flows.end());
}

// ---- Commands ----

void cEdCommand::AfterRead(const ReadContext& ctx) {
    if (ctx.version < DATA_VERSION) {
        UpgradeCommand(*this, ctx.version);
        // An upgrade moves stored values (a warp's mode by 3): a damaged one may leave its
        // range only now.
        if (move) move->KeepInRange(ctx);
        if (shot) shot->KeepInRange(ctx);
    }
    if (!ctx.bKeepTestFlows && !flows.empty()) PurgeFlaggedFlows(flows.Edit());
    // The reader made the list to fill it: a command without nested flows holds none.
    if (flows.empty()) flows.clear();
    if (CmdParamCount(nCmdSet, nKind) < 0) {
        ctx.NoteRepair("command set %d kind %d has no parameters", nCmdSet, nKind);
    }
    ClampOwnParams(*this, ctx.Refs());
}

void cEdCommand::BeforeWrite(const WriteContext& ctx) {
    ClampOwnParams(*this, ctx.Refs());
}

namespace {

// "Not below the number of entries: 1" — with a table of one entry or none, 1 is out of range
// too, so 0 is the only safe choice there.
int32_t OneOrZero(int32_t count) {
    return count > 1 ? 1 : 0;
}

// Parameter edits of the upgrades. Old rows read parameters without sizing the list first;
// a parameter the list does not hold reads as 0 and a write past the end grows the list.
class Params {
public:
    explicit Params(std::vector<int32_t>& list) : m_list(list) {}
    int32_t operator[](size_t i) const { return i < m_list.size() ? m_list[i] : 0; }
    void Set(size_t i, int32_t value) {
        if (i >= m_list.size()) m_list.resize(i + 1, 0);
        m_list[i] = value;
    }
    void Resize(size_t n) { m_list.resize(n, 0); }
    // Entries i .. n-2 move up one place (the last is lost), entry i becomes the value.
    void Insert(size_t i, int32_t value) {
        ShiftUp(m_list, i);
        Set(i, value);
    }
    void Clear() { m_list.clear(); }

private:
    std::vector<int32_t>& m_list;
};

// The status renumbering of "ステータスの操作" (threshold 10 at 168, 5 at 203).
void RenumberStatusParams(Params& p, int threshold) {
    if (p[0] == 0 && p[3] != 2 && p[4] >= threshold) p.Set(4, p[4] + 1);
    if (p[6] == 2 && p[12] != 2 && p[13] >= threshold) p.Set(13, p[13] + 1);
}

}  // namespace

// Before version 734 the kinds from the vanish command on were one lower (the vanish kind went
// in before them); the rules of older versions name those kinds by their old numbers.
constexpr int OldKind(CharaCmdKind kind) {
    return kind >= CCMD_VANISH ? kind - 1 : kind;
}

int64_t cEdCommand::HeldBytes() const {
    int64_t bytes = sizeof(cEdCommand);
    bytes += static_cast<int64_t>(params.capacity() * sizeof(int32_t));
    bytes += strText.OwnBytes();
    if (condList) bytes += static_cast<int64_t>(condList->conds.capacity() * sizeof(cEdCond));
    return bytes;
}

void UpgradeCommand(cEdCommand& c, int32_t v) {
    const bool item = c.nCmdSet == CMDSET_ITEM;
    if (c.nCmdSet != CMDSET_CHARA && !item) return;
    // Item kind k follows the rows of character kind k + 15; the item table holds exactly the
    // character rows of kinds 17 and above. Kinds are compared as stored at each step.
    int kind = CharaKindOf(c.nCmdSet, c.nKind);
    const auto is = [&](int k) { return kind == k && (!item || k >= CCMD_STAGE_CLEAR); };
    Params p(c.params);

    if (v < 145 && is(CCMD_STAGE_CLEAR)) p.Resize(9);
    if (v < 166 && is(OldKind(CCMD_PLAY_BGM))) {
        p.Resize(2);
        p.Set(1, 1);
    }
    if (v < 168 && is(CCMD_STATUS_OP)) RenumberStatusParams(p, 10);
    if (v < 189 && is(CCMD_SET_TARGET)) {
        p.Resize(16);
        p.Insert(2, 0);
    }
    if (v < 194 && is(OldKind(CCMD_SHOW_PICTURE))) {
        p.Resize(15);
        p.Insert(6, 1);
    }
    if (v < 195 && (is(OldKind(CCMD_RUN_CHARA_EFFECT)) || is(OldKind(CCMD_RUN_SCR_EFFECT)))) {
        p.Resize(3);
        p.Insert(1, 0);
    }
    if (v < 203) {
        if (is(CCMD_SUMMON_CHARA) || is(CCMD_SUMMON_ITEM)) p.Clear();
        if (is(CCMD_FLOW_OP)) p.Resize(4);
        if (is(CCMD_STATUS_OP)) RenumberStatusParams(p, 5);
    }
    if (v < 210 && is(CCMD_STATUS_OP2) && p[0] != 2 && p[1] >= 6) p.Set(1, p[1] + 1);
    if (v < 219 && is(OldKind(CCMD_CHANGE_GRAPHIC)) && p[0] == 3) p.Set(1, std::min(p[1] + 1, 119));
    // The repairs through a sub-record skip a command stored without it.
    if (v < 220 && is(CCMD_SHOT) && c.shot) {
        c.shot->nGraphic = static_cast<int16_t>(std::min(c.shot->nGraphic + 1, 119));
    }
    if (v < 514 && is(CCMD_CHARGE_MOVE) && c.move) {
        c.move->nAngle = 0;
        c.move->nAngleCopy = 0;
        c.move->bMirrorAngle = 1;
    }
    if (v < 545) {
        if (is(CCMD_MESSAGE)) {
            p.Resize(18);
            p.Set(10, 1);
        }
        if (is(OldKind(CCMD_SHOW_PICTURE))) {
            p.Resize(15);
            p.Set(11, 0);
        }
    }
    if (v < 546 && is(CCMD_MESSAGE)) p.Set(10, (p[0] == 0 || p[0] == 7) ? 1 : 0);
    if (v < 547) {
        if (is(CCMD_MESSAGE)) {
            p.Resize(18);
            p.Set(11, 0);
            p.Set(12, 0);
            p.Set(13, 0);
            p.Set(14, 1);
            p.Set(15, 0);
        }
        if (is(OldKind(CCMD_SHOW_PICTURE))) {
            p.Resize(15);
            p.Set(12, 0);
            p.Set(13, 0);
        }
    }
    if (v < 556 && is(CCMD_MESSAGE)) {
        p.Resize(18);
        p.Set(16, 1);
    }
    if (v < 722 && is(CCMD_STAGE_CLEAR) && p[0] > 1) p.Set(0, p[0] + 1);
    if (v < 723) {
        if (is(CCMD_MESSAGE)) {
            p.Resize(18);
            p.Set(17, 0);
        }
        if (is(OldKind(CCMD_SHOW_PICTURE))) {
            p.Resize(15);
            p.Set(14, 0);
        }
    }
    if (v < 726 && is(OldKind(CCMD_ARRANGE))) {
        p.Resize(5);
        p.Set(0, CCMD_SHOT);
    }
    if (v < 727 && is(OldKind(CCMD_ARRANGE)) && p[0] == CCMD_SHOT) {
        for (int a : {1, 2, 3, 13, 14, 15, 16}) {
            if (p[1] > a) p.Set(1, p[1] + 1);
        }
    }
    // Only kinds of the old tables move; a damaged kind past them must not wrap round into
    // a real one.
    if (v < 734 && kind >= CCMD_VANISH && kind <= OldKind(CCMD_LOOP)) {
        kind += 1;
        if (kind == CCMD_ARRANGE && p[0] >= CCMD_VANISH) p.Set(0, p[0] + 1);
    }
    if (v < 747 && is(CCMD_SET_TARGET)) {
        p.Resize(16);
        p.Set(10, 0);
        p.Set(11, 1);
        p.Set(14, 0);
    }
    if (v < 760 && is(CCMD_FLOW_OP)) {
        p.Resize(4);
        p.Set(3, 0);
    }
    if (v < 764 && is(CCMD_FLOW_OP)) c.condList.emplace();
    if (v < 767) {
        if (is(CCMD_TURN) && p[0] > 3) p.Set(0, p[0] + 6);
        if (is(CCMD_WARP) && c.move && c.move->nMoveMode > 1) c.move->nMoveMode += 3;
        if (is(CCMD_SET_TARGET)) {
            p.Resize(16);
            p.Insert(0, 0);
        }
        if (is(CCMD_STATUS_OP)) {
            if (p[0] == 0 && p[3] > 1) p.Set(3, p[3] + 3);
            if (p[6] == 2 && p[12] > 1) p.Set(12, p[12] + 3);
        }
        if (is(CCMD_STATUS_OP2) && p[0] > 1) p.Set(0, p[0] + 3);
    }
    if (v < 820 && is(CCMD_STATUS_OP2)) p.Resize(5);

    c.nKind = static_cast<uint8_t>(item ? kind - kItemToCharaKind : kind);
}

void ClampOwnParams(cEdCommand& c, const DataRefs& refs) {
    const DbCounts& db = refs.db;
    if (db.bKnown) {
        if (!IndexInRange(c.nAnime, db.nAnime)) c.nAnime = 0;
        if (!IndexInRange(c.nSound, db.nSound)) c.nSound = 0;
    }
    const int count = CmdParamCount(c.nCmdSet, c.nKind);
    c.params.resize(count < 0 ? 0 : static_cast<size_t>(count), 0);

    if (db.bKnown && count >= 0) {
        const int kind = CharaKindOf(c.nCmdSet, c.nKind);
        auto refTo = [&](int32_t entries, int32_t fallback) {
            if (!c.params.empty() && !IndexInRange(c.params[0], entries)) c.params[0] = fallback;
        };
        switch (kind) {
            case CCMD_SWORD:
                if (c.shot) {
                    cEdShot& shot = *c.shot;
                    if (!IndexInRange(shot.nTrajectory, db.nSwordType)) shot.nTrajectory = 0;
                    if (IndexInRange(shot.nTrajectory, db.nSwordType) &&
                        shot.nTrajectory < static_cast<int>(db.swordFrameTimes.size())) {
                        int16_t sum = 0;
                        for (int32_t time : db.swordFrameTimes[shot.nTrajectory]) {
                            sum = static_cast<int16_t>(sum + time);
                            if (sum > 9999) sum = 9999;
                        }
                        c.nTime = sum;
                    }
                }
                break;
            case CCMD_CHANGE_GRAPHIC:
                if (c.params[0] == 4 && !IndexInRange(c.params[1], db.nBmpCharaExc)) {
                    c.params[1] = OneOrZero(db.nBmpCharaExc);
                }
                break;
            case CCMD_CHANGE_ANIME_SET:
                refTo(db.nAnimeSet, 0);
                break;
            case CCMD_RUN_ANIME:
                refTo(db.nAnime, OneOrZero(db.nAnime));
                break;
            case CCMD_RUN_EFFECT:
                refTo(db.nEffect, OneOrZero(db.nEffect));
                break;
            case CCMD_RUN_CHARA_EFFECT:
                refTo(db.nCharaEffect, OneOrZero(db.nCharaEffect));
                break;
            case CCMD_RUN_SCR_EFFECT:
                refTo(db.nScrEffect, OneOrZero(db.nScrEffect));
                break;
            case CCMD_SHOW_PICTURE:
                refTo(db.nPicture, OneOrZero(db.nPicture));
                break;
            case CCMD_PLAY_SOUND:
                refTo(db.nSound, OneOrZero(db.nSound));
                break;
            case CCMD_PLAY_BGM:
                refTo(db.nBgm, OneOrZero(db.nBgm));
                break;
            default:
                break;
        }
    }
}

void ClampCmdParams(cEdCommand& c, const DataRefs& refs) {
    ClampOwnParams(c, refs);
    if (c.flows.empty()) return;
    for (cEdFlow& flow : c.flows.Edit()) flow.ClampCmds(refs);
}

void ClampOwnPaletteRefs(cEdCommand& c, const DataRefs& refs) {
    const int kind = CharaKindOf(c.nCmdSet, c.nKind);
    if (c.nCmdSet <= CMDSET_ITEM) {
        // Item sources: 1 common, 2 stage. Summon palettes and "アイテムの取得": 0 common,
        // 1 stage.
        const auto itemsOfSource = [&](int source) {
            return source == 1   ? CountItems(refs.common)
                   : source == 2 ? CountItems(refs.stage)
                                 : -1;
        };
        const auto palette = [&](int which) -> const PaletteView* {
            if (which == 0) return &refs.common;
            if (which == 1) return &refs.stage;
            return nullptr;
        };
        switch (kind) {
            case CCMD_SHOT:
            case CCMD_SWORD:
                if (c.shot &&
                    OutsideKnown(c.shot->nItemIndex, itemsOfSource(c.shot->nItemSource))) {
                    c.shot->nItemSource = 0;
                    c.shot->nItemIndex = 0;
                }
                break;
            case CCMD_SUMMON_BLOCK:
            case CCMD_SUMMON_CHARA:
            case CCMD_SUMMON_ITEM:
                if (c.shot && c.nCmdSet == CMDSET_CHARA) {
                    const PaletteView* pal = palette(c.shot->nSummonPalette);
                    if (pal) {
                        const int32_t n = kind == CCMD_SUMMON_BLOCK   ? CountBlocks(*pal)
                                          : kind == CCMD_SUMMON_CHARA ? CountCharas(*pal)
                                                                      : CountItems(*pal);
                        if (OutsideKnown(c.shot->nSummonIndex, n)) {
                            c.shot->nSummonIndex = static_cast<int16_t>(OneOrZero(n));
                        }
                    }
                }
                break;
            case CCMD_TAKE_ITEM:
                if (c.params.size() >= 2) {
                    const PaletteView* pal = palette(c.params[0]);
                    if (pal && OutsideKnown(c.params[1], CountItems(*pal))) {
                        c.params[1] = OneOrZero(CountItems(*pal));
                    }
                }
                break;
            default:
                break;
        }
    }
}

void ClampCmdPaletteRefs(cEdCommand& c, const DataRefs& refs) {
    ClampOwnPaletteRefs(c, refs);
    if (c.flows.empty()) return;
    for (cEdFlow& flow : c.flows.Edit()) flow.ClampCmdRefs(refs);
}

namespace {

// The fields the repairs of a command's own values read and write: all but its text, its
// condition list and its nested flows.
void CopyRepairedFields(cEdCommand& to, const cEdCommand& from) {
    to.nCmdSet = from.nCmdSet;
    to.nKind = from.nKind;
    to.params = from.params;
    to.move = from.move;
    to.shot = from.shot;
    to.nTime = from.nTime;
    to.nTimeCopy = from.nTimeCopy;
    to.bParallel = from.bParallel;
    to.nSound = from.nSound;
    to.bSoundRestricted = from.bSoundRestricted;
    to.nAnime = from.nAnime;
}

bool SameRepairedFields(const cEdCommand& a, const cEdCommand& b) {
    return a.nCmdSet == b.nCmdSet && a.nKind == b.nKind && a.params == b.params &&
           rec::SameMember(a.move, b.move) && rec::SameMember(a.shot, b.shot) &&
           a.nTime == b.nTime && a.nTimeCopy == b.nTimeCopy && a.bParallel == b.bParallel &&
           a.nSound == b.nSound && a.bSoundRestricted == b.bSoundRestricted && a.nAnime == b.nAnime;
}

bool AnyFlowNeedsRepair(const std::vector<cEdFlow>& flows, OwnRepair repair, const DataRefs& refs,
                        cEdCommand& scratch);

bool AnyCommandNeedsRepair(const std::vector<cEdCommand>& commands, OwnRepair repair,
                           const DataRefs& refs, cEdCommand& scratch) {
    for (const cEdCommand& command : commands) {
        CopyRepairedFields(scratch, command);
        repair(scratch, refs);
        if (!SameRepairedFields(scratch, command)) return true;
        if (AnyFlowNeedsRepair(command.flows, repair, refs, scratch)) return true;
    }
    return false;
}

bool AnyFlowNeedsRepair(const std::vector<cEdFlow>& flows, OwnRepair repair, const DataRefs& refs,
                        cEdCommand& scratch) {
    for (const cEdFlow& flow : flows) {
        if (AnyCommandNeedsRepair(flow.commands, repair, refs, scratch)) return true;
    }
    return false;
}

}  // namespace

bool FlowsNeedRepair(const std::vector<cEdFlow>& flows, OwnRepair repair, const DataRefs& refs) {
    cEdCommand scratch;
    return AnyFlowNeedsRepair(flows, repair, refs, scratch);
}

bool CommandsNeedRepair(const std::vector<cEdCommand>& commands, OwnRepair repair,
                        const DataRefs& refs) {
    cEdCommand scratch;
    return AnyCommandNeedsRepair(commands, repair, refs, scratch);
}
