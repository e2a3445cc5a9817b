#pragma once
// Errors found while a command runs (a failing code text, flows that start each other without
// end). A flow may run the same command every step, so only the first error of a kind shows a
// box in a stage: later ones of the same command (or kind) of the same character go to the
// report log only (characters placed from one definition share its commands).
#include <string>

class cCharaBase;
class EngineHost;

// The host shows the error (box and report log) the first time for this character and `what`
// in the stage, the report log takes it afterwards. `what` is the failing command record, or
// an object standing for a kind of failure of the character as a whole; null is always shown.
void ReportCommandError(EngineHost& host, const cCharaBase* chara, const void* what,
                        const std::string& text);

// Forgets which commands have shown their box: a new stage boxes each failing command once
// again. The stage set-up calls it.
void ResetCommandErrorBoxes();
