#pragma once
// The play map's empty cells made ahead, on the worker that prepares the chosen stage's pictures
// while the scene before play fades out: a map is thousands of block records, new memory written
// page by page, and the set-up would otherwise fill it in the frame the player waits on.
#include <atomic>
#include <cstddef>
#include <vector>

#include "data/stage/definition.h"

// The number of cells of the play map of a stage `width` x `height` blocks (its margin and row
// stride included).
size_t PlayMapCellCount(int width, int height);
// Makes `count` empty cells and keeps them for the next TakeEmptyMapCells, in place of any kept.
// Once `stop` is set nothing is made, and cells made by then are not kept: the set-up that set
// it makes its own.
void MakeEmptyMapCellsAhead(size_t count, const std::atomic<bool>* stop = nullptr);
// `count` empty cells: those made ahead when they are as many, else made here.
std::vector<cMapCell> TakeEmptyMapCells(size_t count);
// Lets go of cells made ahead (the player chose otherwise or quits).
void DropEmptyMapCells();
