#pragma once
// The data-format version: it heads every data file written and is the version of new
// records. Files of a higher version are refused; every lower one (0 and below included) is
// read, at the layout of its version (below the first version a member was added at, the
// oldest layout).
#include <cstdint>

inline constexpr int32_t DATA_VERSION = 842;
