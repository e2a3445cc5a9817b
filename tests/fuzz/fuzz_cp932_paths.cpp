// Paths and texts from game data are arbitrary CP932 bytes: conversion and the path helpers
// must take any of them without a crash, and keep their basic promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/path_helpers.h"
#include "platform/file_path.h"
#include "platform/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = platform::Cp932ToUtf8(text);
    platform::Utf8ToCp932(utf8);
    platform::Utf8ToCp932(text);
    platform::SplitCp932Path(text);

    std::string stripped = text;
    StripDirectory(stripped);
    if (stripped.size() > text.size()) std::abort();

    std::string changed;
    const bool hadExtension = ChangeExtension(changed, text, "stg4");
    if (!hadExtension && changed != text) std::abort();
    if (hadExtension && FindLastSeparator(changed) != FindLastSeparator(text)) std::abort();

    std::string removed = text;
    RemoveExtension(removed);
    std::string extension;
    GetExtension(extension, text);
    std::string numbered;
    MakeNumberedName(numbered, text, 999);
    return 0;
}
