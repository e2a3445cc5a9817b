#pragma once
// Real time since the program was loaded, for the start-up times in the report log.
#include <cstdint>

namespace platform {

// Milliseconds since the program was loaded (the system's steady clock, whatever clock source
// a test installed).
uint32_t ProcessMs();

}  // namespace platform
