#pragma once
// The pixel memory every surface of the drawing layer lives in. Both back ends draw in software
// into these buffers; only the finished frame leaves for the window (platform/video).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/zeroed_pages.h"

enum class PixelFormat : uint8_t {
    Index8,    // DirectDraw at 8 bits: palette indices
    R5G6B5,    // DirectDraw at 16 bits; Direct3D full-screen back buffer at 16 bits
    A1R5G5B5,  // Direct3D textures at 16 bits; Direct3D window back buffer at 16 bits
    X8R8G8B8,  // DirectDraw at 32 bits; Direct3D back buffer at 32 bits
    A8R8G8B8,  // Direct3D textures at 32 bits
};

constexpr int BytesPerPixel(PixelFormat f) {
    return f == PixelFormat::Index8                                     ? 1
           : (f == PixelFormat::X8R8G8B8 || f == PixelFormat::A8R8G8B8) ? 4
                                                                        : 2;
}

// Raw pixel x of a row of `bytes`-byte pixels (index, 16-bit word or 32-bit word); no bounds check.
inline uint32_t LoadPixel(const uint8_t* row, int x, int bytes) {
    switch (bytes) {
        case 1:
            return row[x];
        case 2: {
            uint16_t v;
            std::memcpy(&v, row + x * 2, 2);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, row + x * 4, 4);
            return v;
        }
    }
}

inline void StorePixel(uint8_t* row, int x, int bytes, uint32_t value) {
    switch (bytes) {
        case 1:
            row[x] = static_cast<uint8_t>(value);
            break;
        case 2: {
            const uint16_t v = static_cast<uint16_t>(value);
            std::memcpy(row + x * 2, &v, 2);
            break;
        }
        default:
            std::memcpy(row + x * 4, &value, 4);
            break;
    }
}

// Where a pixel buffer's memory comes from. Both are zero.
// - Heap: the C allocator's (calloc). A buffer written whole at once (a picture copied in) is
//   best there: the pages of surfaces freed before are still mapped and are written again
//   without a fault.
// - FreshPages: large buffers straight from the system (platform::AllocateZeroed), whose pages
//   are the shared zero page until first written: a blank surface costs nothing until something
//   draws into it, and nothing has to clear it. From the heap, a large blank buffer is cleared
//   page by page, pages the heap may have given back to the system, for a surface that is often
//   never drawn into.
enum class PixelPages : uint8_t { Heap, FreshPages };

// The vector leaves its elements as the allocation made them (zero), so a new buffer is not
// written before use. Only a vector made at its size is zero; one grown within its capacity
// keeps what was there.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    // The memory's source travels with the buffer it was given to.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    PixelPages pages = PixelPages::Heap;

    ZeroedAllocator() = default;
    explicit ZeroedAllocator(PixelPages from) noexcept : pages(from) {}
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>& other) noexcept : pages(other.pages) {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* p = pages == PixelPages::FreshPages ? platform::AllocateZeroed(n * sizeof(T))
                                                  : std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (pages == PixelPages::FreshPages)
            platform::FreeZeroed(p, n * sizeof(T));
        else
            std::free(p);
    }
    // Value-initialised elements stay as the allocation left them (zero).
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    bool operator==(const ZeroedAllocator<U>& other) const noexcept {
        return pages == other.pages;
    }
};
using PixelBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

struct PixelBuffer {
    PixelFormat format = PixelFormat::X8R8G8B8;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    int pitch = 0;  // bytes per row
    PixelBytes data;

    // Zero-filled buffer from `pages` (see PixelPages); false (and empty) for sizes that are not
    // positive or too large.
    bool Allocate(PixelFormat f, int w, int h, PixelPages pages = PixelPages::Heap);
    void Release();
    bool Empty() const { return data.empty(); }
    uint8_t* Row(int y) {
        return data.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    }
    const uint8_t* Row(int y) const {
        return data.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    }
    // Raw pixel value (index, 16-bit word or 32-bit word); no bounds check.
    uint32_t Get(int x, int y) const { return LoadPixel(Row(y), x, bytesPerPixel); }
    void Set(int x, int y, uint32_t value) { StorePixel(Row(y), x, bytesPerPixel, value); }
};

// Largest surface side the layer accepts (the device's maximum texture size).
constexpr int kMaxSurfaceSide = 8192;
