#pragma once
// A random integer between two bounds inclusive, the bounds in either order, drawn from the
// game's random generator (app/game_random.h), so replays repeat it.
int GetRand(int a, int b);
