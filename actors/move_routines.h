#pragma once
// Helpers of the move routines that are not character methods: the input direction channel,
// the degree constant of the move arithmetic and the arrival time of a move to a point.
#include <cstdint>

class cInput;

// Degrees to radians as the move commands have always converted them (a few units in the
// last place below pi / 180; the straight, charge and direction moves depend on it).
inline constexpr double kMoveRadPerDegree = 0.017453292519943278;

// The first direction channel 0..9 whose current run is pressed; 0 when none is.
int GetInputDirChannel(const cInput& input);
// The channel of the frame's pad as it is now.
int LiveInputDirChannel();
// Whole steps to cover `distance` at `speed`, truncated; a quotient beyond int32 saturates
// (a tiny speed) and not-a-number gives 0.
int32_t ArrivalSteps(double distance, double speed);
