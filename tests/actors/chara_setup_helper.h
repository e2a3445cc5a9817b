#pragma once
// A character of the actors' tests set up on a FakeWorld. Stepping through logic steps is the
// real play frame's (tests/play), not the actors'.
#include "actor_fakes.h"

// A character of a w x h hit box (cell 32 x 32, bottom-aligned insets) at map dots (x, y).
void SetUpChara(TestChara& c, int op, int moveType, int w, int h, double x, double y);
