#pragma once
// The game's one random generator: the same sequence as the Windows C library's rand() for the
// same seed (linear congruential, multiplier 214013, increment 2531011, bits 16..30), so a
// stage seeded from a replay plays out exactly as it did there. Everything random in the game
// draws from it.
#include <cstdint>

constexpr int GAME_RAND_MAX = 32767;

// srand(): the next GameRand starts the sequence of `seed`. Before any call the seed is 1.
void GameSrand(uint32_t seed);
// The generator's state (what the next GameRand starts from), for traces and digests.
uint32_t GameRandState();
// rand(): 0..32767.
int GameRand();
// A random integer between two bounds inclusive, the bounds in either order: the smaller bound
// plus GameRand() modulo the span. The span is worked out in 64 bits, so bounds that far apart
// neither overflow nor divide by zero.
int GetRand(int a, int b);
