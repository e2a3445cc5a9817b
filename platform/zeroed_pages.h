#pragma once
// Large zero-filled memory straight from the system: its pages are shared zero pages until
// first written, so a big buffer nothing draws into costs nothing, and a new one never needs
// clearing. The C allocator cannot promise that: once large blocks have been freed it serves
// the next ones from its heap and has to clear them there, page by page.
#include <cstddef>

namespace platform {

// `bytes` of zeroed memory, or null when the system has none. Smaller requests than
// kZeroedPagesFrom are the C allocator's (calloc), as are all under the address sanitizer,
// which watches the bounds of what it hands out.
void* AllocateZeroed(size_t bytes);
// Frees what AllocateZeroed gave for the same `bytes`.
void FreeZeroed(void* memory, size_t bytes);

inline constexpr size_t kZeroedPagesFrom = size_t{64} * 1024;

}  // namespace platform
