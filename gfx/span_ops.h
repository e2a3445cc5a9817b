#pragma once
// Row operations of the blitters, 16 bytes at a time where the compiler gives us vectors. Each
// gives exactly the result of its plain per-pixel loop.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace span {

typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint32_t U32x4 __attribute__((vector_size(16)));

template <typename V>
inline V LoadV(const void* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename V>
inline void StoreV(void* p, V v) {
    std::memcpy(p, &v, sizeof v);
}

// Pixels are reached through byte pointers (the buffers are bytes); n counts pixels.

// dst[i] = src[i] unless src[i] == key (a colour-keyed row).
template <typename T, typename V>
inline void KeyedCopy(uint8_t* dst, const uint8_t* src, size_t n, T key) {
    constexpr size_t kLanes = sizeof(V) / sizeof(T);
    size_t i = 0;
    const V k = key - V{};
    for (; i + kLanes <= n; i += kLanes) {
        const V s = LoadV<V>(src + i * sizeof(T));
        const V d = LoadV<V>(dst + i * sizeof(T));
        const V keep = (V)(s == k);  // all ones where the source is transparent
        StoreV(dst + i * sizeof(T), (V)((d & keep) | (s & ~keep)));
    }
    for (size_t k = i; k < n; ++k) {
        T v;
        std::memcpy(&v, src + k * sizeof(T), sizeof(T));
        if (v != key) std::memcpy(dst + k * sizeof(T), &v, sizeof(T));
    }
}

inline void KeyedCopy8(uint8_t* dst, const uint8_t* src, size_t n, uint8_t key) {
    KeyedCopy<uint8_t, U8x16>(dst, src, n, key);
}
inline void KeyedCopy16(uint8_t* dst, const uint8_t* src, size_t n, uint16_t key) {
    KeyedCopy<uint16_t, U16x8>(dst, src, n, key);
}
inline void KeyedCopy32(uint8_t* dst, const uint8_t* src, size_t n, uint32_t key) {
    KeyedCopy<uint32_t, U32x4>(dst, src, n, key);
}

// 16-bit texels with an alpha bit: dst[i] = src[i] where bit 15 is set.
inline void AlphaBitCopy16(uint8_t* dst, const uint8_t* src, size_t n) {
    size_t i = 0;
    const U16x8 bit = 0x8000 - U16x8{};
    for (; i + 8 <= n; i += 8) {
        const U16x8 s = LoadV<U16x8>(src + i * 2);
        const U16x8 d = LoadV<U16x8>(dst + i * 2);
        const U16x8 take = (U16x8)((s & bit) != 0);
        StoreV(dst + i * 2, (U16x8)((s & take) | (d & ~take)));
    }
    for (size_t k = i; k < n; ++k) {
        uint16_t v;
        std::memcpy(&v, src + k * 2, 2);
        if (v & 0x8000) std::memcpy(dst + k * 2, &v, 2);
    }
}

// 32-bit texels whose alpha is 0 or 255: dst[i] = src[i] | orMask where alpha is 255, unchanged
// where it is 0. Returns how many pixels were done: it stops before the first group of four
// holding another alpha, which the caller blends itself.
inline size_t BinaryAlphaCopy32(uint8_t* dst, const uint8_t* src, size_t n, uint32_t orMask) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i extra = _mm_set1_epi32(static_cast<int>(orMask));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i a = _mm_and_si128(s, alpha);
        const __m128i full = _mm_cmpeq_epi32(a, alpha);
        if (_mm_movemask_epi8(_mm_or_si128(full, _mm_cmpeq_epi32(a, zero))) != 0xFFFF) return i;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        const __m128i out =
            _mm_or_si128(_mm_and_si128(full, _mm_or_si128(s, extra)), _mm_andnot_si128(full, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), out);
    }
#else
    for (; i < n; ++i) {
        uint32_t v, d;
        std::memcpy(&v, src + i * 4, 4);
        const uint32_t a = v >> 24;
        if (a != 0 && a != 255) return i;
        if (a == 255) {
            d = v | orMask;
            std::memcpy(dst + i * 4, &d, 4);
        }
    }
#endif
    return i;
}

}  // namespace span
