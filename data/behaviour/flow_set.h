#pragma once
// Flows and commands on their own, outside any character or item: the file form the data tool
// gives behaviour records ("*.flw4"), and what fixtures, fuzzing and benchmarks read. A file
// holds the version, then a counted list of flows and a counted list of commands.
#include <vector>

#include "data/behaviour/flow.h"

struct cFlowSet : cSaveObject<cFlowSet> {
    static constexpr bool kBodyless = true;
    std::vector<cEdFlow> flows;
    std::vector<cEdCommand> commands;

    static constexpr auto Layout() {
        return std::tuple{rec::List("flows", &cFlowSet::flows),
                          rec::List("commands", &cFlowSet::commands)};
    }
};
