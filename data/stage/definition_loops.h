#pragma once
// The loops of the character and item definitions read from a palette or a stage file are
// expanded when the file is read (data/behaviour/flow_loops.h), once, for every character or
// item made from them to share. Only a file whose loops multiply past the bounds of a definition
// or of the file has its expansion cut there, so a few bytes of file cannot make gigabytes.
#include <cstdint>
#include <string>
#include <vector>

#include "data/behaviour/flow_loops.h"
#include "data/record/data_reader.h"
#include "data/stage/chara.h"
#include "data/stage/item.h"

// Expands every definition's loops, cutting those that pass the bounds, each noted as a repair
// naming it (`what` says which list). `room` is what the file's definitions may still expand
// into (kMaxFileCommands for a whole file): each definition with loops takes its expansion
// from it. Returns how many were cut.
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
