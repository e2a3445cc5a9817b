#pragma once
// The shared lists of flows and commands (cFlowList, cCommandList) are declared with the
// records they hold (data/behaviour/flow.h); this header names them for their users.
#include "data/behaviour/flow.h"
#include "data/behaviour/shared_list.h"
