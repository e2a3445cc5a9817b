#pragma once
// Errors found while a command runs (a failing code text, flows that start each other without
// end). A flow may run the same command every step, on every character placed from one
// definition (they share its commands), so only the first error of a kind shows a box in a
// stage: later ones go to the report log only, which writes a repeated line a few times and
// then counts it.
#include <string>

class EngineHost;

// The host shows the error (box and report log) the first time for `what` in the stage, the
// report log takes it afterwards. `what` is the failing command record, or an object standing
// for a kind of failure of the stage as a whole; null is always shown.
void ReportCommandError(EngineHost& host, const void* what, const std::string& text);

// Forgets which commands have shown their box: a new stage boxes each failing command once
// again. The stage set-up calls it.
void ResetCommandErrorBoxes();
