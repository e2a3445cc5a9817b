#pragma once
// FNV-1a, 64 bits: the hash of trace pixels and state digests. Cheap, byte-order independent of
// the machine (callers feed bytes in a fixed order) and stable across builds.
#include <cstddef>
#include <cstdint>

constexpr uint64_t kFnv1a64Basis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnv1a64Prime = 0x100000001b3ull;

constexpr uint64_t Fnv1a64(const uint8_t* bytes, size_t count, uint64_t hash = kFnv1a64Basis) {
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= kFnv1a64Prime;
    }
    return hash;
}

// `value`'s low `bytes` bytes, lowest first.
constexpr uint64_t Fnv1a64Le(uint64_t value, int bytes, uint64_t hash) {
    for (int i = 0; i < bytes; ++i) {
        hash ^= static_cast<uint8_t>(value >> (8 * i));
        hash *= kFnv1a64Prime;
    }
    return hash;
}
