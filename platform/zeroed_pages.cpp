#include "platform/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdlib>

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool FromPages(size_t bytes) {
    return !kSanitized && bytes >= kZeroedPagesFrom;
}

}  // namespace

void* AllocateZeroed(size_t bytes) {
    if (!FromPages(bytes)) return std::calloc(bytes, 1);
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void FreeZeroed(void* memory, size_t bytes) {
    if (!memory) return;
    if (FromPages(bytes))
        ::munmap(memory, bytes);
    else
        std::free(memory);
}

}  // namespace platform
