#pragma once
// The one way a system error number is put in words, for every line, box and report that names
// why a file could not be read or written ("Too many levels of symbolic links", never "error
// 40"). Safe on any thread, unlike strerror.
#include <string>

namespace platform {

// The system's words for `code` (an errno value); "an unknown error" for 0.
std::string ErrorText(int code);

}  // namespace platform
