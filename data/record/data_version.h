#pragma once
// The data-format version: it heads every data file written and is the version of new
// records; files of a higher version are refused.
#include <cstdint>

inline constexpr int32_t DATA_VERSION = 842;

// Oldest version a data file can carry; 0 and negative versions only come from damage.
inline constexpr int32_t kOldestDataVersion = 1;
