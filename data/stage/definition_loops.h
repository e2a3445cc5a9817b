#pragma once
// The loops of the character and item definitions read from a palette or a stage file are
// counted when the file is read, and expanded when the first character or item of a definition
// is made (data/behaviour/flow_loops.h), once, for every one made from it to share. Only a
// definition whose loops multiply past the bound of one definition has its expansion cut there,
// so a few bytes of file cannot make gigabytes; the file is told of when it is read.
#include <cstdint>
#include <string>
#include <vector>

#include "data/behaviour/flow_limits.h"
#include "data/behaviour/flow_loops.h"
#include "data/behaviour/loop_count.h"
#include "data/record/data_reader.h"
#include "data/stage/chara.h"
#include "data/stage/item.h"

// Counts every definition's loops, noting each that passes the bound of one definition as a
// repair naming it (`what` says which list): its expansion will be cut. `steps` is what the
// file's count has left (kMaxFileLoopSteps for a whole file). Returns how many pass it.
int32_t BoundDefinitionLoops(std::vector<cEdChara>& charas, std::vector<cEdItem>& items,
                             const char* what, const ReadContext& ctx, int64_t& steps);

// The definitions found past their bound by reads on this thread since the last call, and the
// bound the first of them met. A file is read on one thread: its loader takes them before and
// after the read.
struct LoopsCut {
    int32_t count = 0;
    int64_t bound = 0;
};
LoopsCut TakeLoopsCut();

// The box telling that the loops of `file` (a palette or stage) are cut at `bound` commands;
// the game goes on. In the game's language.
void ShowLoopsCutBox(const std::string& file, int64_t bound);
