#include "platform/error_text.h"

#include <string.h>

namespace platform {
namespace {

// strerror_r comes in two shapes; both end in the words.
[[maybe_unused]] const char* Words(int result, const char* buffer) {
    return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* Words(const char* result, const char*) {
    return result;
}

}  // namespace

std::string ErrorText(int code) {
    if (code == 0) return "an unknown error";
    char buffer[256] = {};
    const char* words = Words(::strerror_r(code, buffer, sizeof buffer), buffer);
    return words && *words ? words : "error " + std::to_string(code);
}

}  // namespace platform
