#pragma once
// Which characters have their flow pass on the call stack. Commands that change a character's
// flow list (deleting flows, an item's flow change on the hero) must not do it under a pass
// that is walking that list: they defer the change to the end of the pass instead. The pass
// marks its character for its whole length; nested passes of other characters (a trigger, an
// item taken inside a command) keep the outer marks.
#include <cstddef>
#include <cstdint>

#include "actors/flow_state.h"

class cCharaBase;

class FlowPassMark {
public:
    explicit FlowPassMark(const cCharaBase& chara);
    ~FlowPassMark();
    FlowPassMark(const FlowPassMark&) = delete;
    FlowPassMark& operator=(const FlowPassMark&) = delete;

private:
    const cCharaBase* m_chara;
};

// Whether a flow pass of `chara` is running somewhere up the call stack.
bool IsFlowPassRunning(const cCharaBase& chara);

// Where a character's flow lists lie. Executors that change their own character's flows defer
// it to the end of the pass; should one not, the instance being stepped may have moved, and
// the step must end without touching it.
struct FlowListStamp {
    explicit FlowListStamp(const FlowState& fs)
        : insts(fs.vFlowInsts.data()),
          instCount(fs.vFlowInsts.size()),
          listChanges(fs.nListChanges) {}
    bool operator==(const FlowListStamp&) const = default;

    const cFlowInst* insts;
    size_t instCount;
    uint32_t listChanges;
};

// The flow of `owner` with this serial, wherever the list has put it; null once removed.
cFlowInst* FindFlowBySerial(cCharaBase& owner, int32_t serial);
