#pragma once
// Key sequences of flows, matched against the key history of the frame's pad: the steps are taken
// from the most recent back to the first, with one cursor per key channel walking back through the
// runs of that channel's event list. A gap lets a step end some frames before the next began.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "actors/move_routines.h"
#include "app/input.h"
#include "data/behaviour/flow.h"

class cCharaBase;
struct cFlowInst;

// A place in one channel's runs: run x (0 the current one), y frames after that run began.
// y is wide: a run held for ever counts up to INT32_MAX and the cursor moves past it.
struct KeyCursor {
    int32_t x = 0;
    int64_t y = 0;
};
using KeyCursors = std::array<KeyCursor, kKeyStateCount>;

// The runs of channel c: 0..9 the direction channels, 10..18 the buttons.
const cInput::EventList& KeyChannelRuns(const cInput& input, int channel);
// Every cursor at the present: run 0, at its length.
KeyCursors KeyCursorsAtPresent(const cInput& input);

// Matches the flow's steps ending at the present; `gap` is the flow's key gap (negative: only
// the one-frame-later attempt). A repeat flow whose sequence is held stays matched while its
// last step holds.
bool MatchKeySequenceSteps(const cCharaBase& chara, const cFlowInst& flow,
                           std::span<const cEdKeyStep> steps, int gap, const cInput& input);
// Moves every cursor by `frames`: negative back into the past, positive toward the present.
// Past the oldest run a cursor stays in it; toward the present it stops in run 0.
void ShiftKeyCursor(KeyCursors& cursors, int64_t frames, const cInput& input);
// One step at the cursors; `held` gets the hold length of the matched channels (the smallest
// in mode 0, the largest in mode 1, the last one in mode 2). Direction channels of a
// facing-relative step are mirrored left for right while `chara` faces left.
bool MatchKeyStepAt(const cCharaBase& chara, const cEdKeyStep& step, const KeyCursors& cursors,
                    const cInput& input, int64_t& held);
// One channel of a step at `y` frames into run `run`: 1 "押" pressed for a length the step
// allows, 2 "離" released; other states never match.
bool MatchKeyChannel(uint8_t want, const cKeyEventRun& run, int64_t y, const cEdKeyStep& step);
