#pragma once
// How the engine tests compare command states: every field of cCmdInst's field list but its
// place and done flag, and what of a finished command a later run reads (the one value its
// kind carries, CharaCmdRow::carried; set-up gives the rest).
#include <string_view>

#include "base/state_compare.h"
#include "engine/cmd_table.h"
#include "engine/flow_cmds.h"

inline bool SameCmdState(const cCmdInst& a, const cCmdInst& b) {
    return state::SameMembers(
        a, b, [](std::string_view name) { return name == "index" || name == "done"; });
}

// What a later step reads of `state`: all of it while it has time left, else what set-up
// gives with the value its kind carries.
inline cCmdInst KeptState(const cFlowInst& flow, const cCmdInst& state) {
    if (state.nRest != 0) return state;
    cCmdInst kept = SetUpCmd(flow, state.nIndex);
    kept.bDone = state.bDone;
    const CharaCmdRow* row = FindCharaCmd(SignedKind(flow.SourceCmd(state.nIndex).nKind));
    if (row && row->carried) kept.*(row->carried) = state.*(row->carried);
    return kept;
}
