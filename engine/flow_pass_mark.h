#pragma once
// Which characters have their flow pass on the call stack. Commands that change a character's
// flow list (deleting flows, an item's flow change on the hero) must not do it under a pass
// that is walking that list: they defer the change to the end of the pass instead. The pass
// marks its character for its whole length; nested passes of other characters (a trigger, an
// item taken inside a command) keep the outer marks.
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
