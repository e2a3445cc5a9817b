#include "platform/png_file.h"

#include <png.h>

#include <cstring>

#include "platform/error_text.h"
#include "platform/file_io.h"

namespace platform {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

bool WritePngFile(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                  int height, std::string* error) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        SetError(error, path + ": no frame to write");
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i) {
        rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Encoded in memory, then written by the checked write: a picture that cannot be written
    // whole leaves the file before it, and the reason is the system's.
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        SetError(error, path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr)) {
        SetError(error, path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    bytes.resize(size);
    int code = 0;
    if (!WriteFileAtomically(path, bytes, nullptr, &code)) {
        SetError(error, path + ": " + ErrorText(code));
        return false;
    }
    return true;
}

bool ReadPngFile(const std::string& path, std::vector<uint32_t>& pixels, int* width, int* height,
                 std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        SetError(error, path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        SetError(error, path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    const size_t count = static_cast<size_t>(image.width) * image.height;
    pixels.resize(count);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = 0xFF000000u | uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 |
                    rgb[i * 3 + 2];
    if (width) *width = static_cast<int>(image.width);
    if (height) *height = static_cast<int>(image.height);
    return true;
}

}  // namespace platform
