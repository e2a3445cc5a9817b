#pragma once
// The one place a command kind is wired: per kind its label, its start handler (run once per
// command instance when flows are set up), its executor (run every logic step while the
// command runs), the parameters an arrange command may change and the state one run of it
// leaves for the next. The start and execute
// tables, the kind lists and the command parameter table are all views of these rows.
#include <cstdint>
#include <span>
#include <string_view>

#include "data/behaviour/command_kinds.h"
#include "engine/param_field.h"

class cCharaBase;
struct cCmdInst;
struct cEdCommand;
struct CmdStartFacts;

using CmdStartFn = void (*)(cCmdInst& cmd, const CmdStartFacts& facts);
// The result of an executor is ignored in flows.
using CmdExecFn = int (*)(cCharaBase& chara, cCmdInst& cmd);
// Item commands run at once on the taker; a non-zero result stops the item's list.
using ItemCmdExecFn = int (*)(cCharaBase& taker, cEdCommand& cmd);

struct CharaCmdRow {
    int kind;
    const char* label;  // UTF-8; kind 0 has none
    CmdStartFn start;   // null: the kind needs no preparation
    CmdExecFn exec;
    std::span<const ParamField> arrange;
    // Arrangement may name the kind but changes nothing of it (its row is empty).
    bool arrangeNamedOnly;
    // The one field of the command's state that a run of the kind may read before it writes
    // it, from an earlier run: all a finished command keeps (null: nothing). Its restart makes
    // its time and per-run counters afresh, set-up made the rest and nothing changes it.
    int32_t cCmdInst::*carried = nullptr;
};

struct ItemCmdRow {
    int kind;
    const char* label;
    ItemCmdExecFn exec;
    int charaKind;  // the character kind of the same command, -1 for the item's own kinds
};

extern const CharaCmdRow kCharaCmds[kCharaCmdKindCount];
extern const ItemCmdRow kItemCmds[kItemCmdKindCount];

// The kind as stored: a signed byte.
inline int SignedKind(uint8_t storedKind) {
    return static_cast<int8_t>(storedKind);
}

// The row of a kind, or null for a kind outside the table: such a command is no command.
const CharaCmdRow* FindCharaCmd(int kind);
const ItemCmdRow* FindItemCmd(int kind);
// The start table, the execute table and the item execute table by kind: views of the rows.
// A kind outside a table has no handler (null).
template <class Row, auto Field, int Count, const Row* (*Find)(int)>
struct CmdTableView {
    auto operator[](int kind) const {
        const Row* row = Find(kind);
        return row ? row->*Field : nullptr;
    }
    static constexpr int size() { return Count; }
};
inline constexpr CmdTableView<CharaCmdRow, &CharaCmdRow::start, kCharaCmdKindCount, FindCharaCmd>
    CharaCmdStartTable{};
inline constexpr CmdTableView<CharaCmdRow, &CharaCmdRow::exec, kCharaCmdKindCount, FindCharaCmd>
    CharaCmdExecTable{};
inline constexpr CmdTableView<ItemCmdRow, &ItemCmdRow::exec, kItemCmdKindCount, FindItemCmd>
    ItemCmdExecTable{};

// The character kind whose arrangement row a command uses: its own kind, or for an item
// command k from 2 to 23 the kind k + 15. -1 when the command has none (item kinds 0, 1 and
// 24 and kinds outside the tables).
int ArrangeKindOf(const cEdCommand& cmd);
