#pragma once
// The start looks for a close asked for meanwhile (a signal, a failed step's guard) between its
// stages: before the window, before the data, the drawing layer and the sound, and before the
// title. A start cut short then ends as a quit ends.
//
// Test hook QUORVEX_START_HOLD=STEP: the start stops before that stage with the report line
// "Start : held before STEP" until a close is asked for (at most 60 s), so a test knows the
// moment its signal meets. The stages: window, data, graphics, sound, title.

// True when the start must end before `stage`.
bool StartCutBefore(const char* stage);
