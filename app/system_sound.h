#pragma once
// The game thread's sound requests: the window thread plays the sound and answers once it
// has started, so a sound requested in a frame is heard with that frame.

// System sound `id` (0..16) or sound-database sound id - 16.
void PlaySystemSound(int id);
// The cursor sound of a menu move: system sound 0 when `dirBits` (1 left, 2 right, 4 up,
// 8 down) holds a direction of the watched axes (`axes` 1 left-right, 2 up-down, 3 both).
void PlayCursorSound(int dirBits, int axes);
