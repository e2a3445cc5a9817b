#pragma once
// The item commands of their own and the character commands that reach items: "フローの変更"
// (adds, replaces or deletes flows of the taker), and "アイテムの取得" (runs an item of a
// palette on the hero).
#include <cstdint>
#include <vector>

class cCharaBase;
struct cEdCommand;

enum FlowChangeParam : int { FCHG_MODE = 0, FCHG_FLOW_ID = 1 };
enum GetItemParam : int { GETITEM_PALETTE = 0, GETITEM_INDEX = 1 };
enum GetItemPalette : int { GETITEM_COMMON = 0, GETITEM_STAGE = 1 };

// Runs the commands of palette item parameter 1 on the hero as the palette has them (a loop
// command does nothing there), with the stage's own records of those arrangement changed; a
// non-zero result of the list (1 stage ends, 2 the hero is out of HP) becomes the play scene's
// end request.
int ExecGetItem(cCharaBase& chara, const cEdCommand& cmd);

// `applyNow` 0: when the taker is the hero and its flow pass is running (an item it took
// inside its own flow step), the change waits in the hero's deferred list for the end of
// that pass; 1: it is applied at once.
int ExecFlowChange(cCharaBase& taker, cEdCommand& cmd, int applyNow);
// The item table's entry: deferral allowed.
int ItemExecFlowChange(cCharaBase& taker, cEdCommand& cmd);
// The hero's deferred flow changes applied at once, in the order they were deferred. Only the
// changes run: arrangement reached them when their items ran, and the hero's queue of item
// changes waits for the next item command.
void ApplyDeferredFlowChanges(cCharaBase& hero, std::vector<cEdCommand>& changes);
