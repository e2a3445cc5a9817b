#include "data/behaviour/command_kinds.h"

// The counts are one constexpr table in the header, which the engine's command table checks
// its parameter indexes against at compile time.
static_assert(CmdParamCount(CMDSET_CHARA, CCMD_MESSAGE) == 18);
static_assert(CmdParamCount(CMDSET_ITEM, 4) == 18);
static_assert(CmdParamCount(CMDSET_CHARA, CCMD_LOOP) == 2);
