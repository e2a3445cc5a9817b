#pragma once
// The stage's bound on the flow state its live characters hold (data/behaviour/flow_bounds.h),
// met by summons: past it a summon makes nothing, and the report log says so once a stage.
#include "data/stage/chara.h"

// Whether a character of `def` would pass the bound; says so in the report log, once a stage.
bool SummonPastCommandBound(const cEdChara& def);
// A new stage: the report log may say it again, for summons and for every other way a
// character gains flows (and the last weighed list is let go).
void ResetCommandBoundNote();
