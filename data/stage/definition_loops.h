#pragma once
// Character and item definitions read from a palette or a stage file whose loops would expand
// past their bounds (data/behaviour/flow_loops.h) take the expansion cut there when the file is
// read, so a few bytes of file cannot make every character copy gigabytes of commands; the
// expansion of the others is made there once, for every character or item to share.
#include <cstdint>
#include <string>
#include <vector>

#include "data/behaviour/flow_loops.h"
#include "data/record/data_reader.h"
#include "data/stage/chara.h"
#include "data/stage/item.h"

// Cuts every definition whose loops pass the bounds, each noted as a repair naming it (`what`
// says which list). `room` is what the file's definitions may still expand into
// (kMaxFileLoopCommands for a whole file): each definition with loops takes its expansion from
// it, which it keeps beside its list for every character or item made from it to share.
// Returns how many were cut.
int32_t BoundDefinitionLoops(std::vector<cEdChara>& charas, std::vector<cEdItem>& items,
                             const char* what, const ReadContext& ctx, int64_t& room);

// The definitions cut by reads on this thread since the last call, and the bound the first of
// them met. A file is read on one thread: its loader takes them before and after the read.
struct LoopsCut {
    int32_t count = 0;
    int64_t bound = 0;
};
LoopsCut TakeLoopsCut();

// The box telling that the loops of `file` (a palette or stage) were cut at `bound` commands;
// the game goes on. In the game's language.
void ShowLoopsCutBox(const std::string& file, int64_t bound);
