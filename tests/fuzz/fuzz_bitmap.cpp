// The bitmap reader over arbitrary bytes: it must refuse or decode, never crash or overrun.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapImage image;
    std::string error;
    if (ReadBitmap(data, size, &image, &error)) {
        // A decoded picture is whole: every pixel exists.
        volatile uint32_t sum = 0;
        for (uint32_t p : image.pixels) sum = sum + p;
        if (image.pixels.size() !=
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
            __builtin_trap();
    }
    return 0;
}
