#include "gfx/soft_device_runs.h"

#include <array>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace devrun {
namespace {

struct Channels {
    std::array<uint8_t, 32> widen5{};
    std::array<uint8_t, 64> widen6{};
    std::array<uint8_t, 256> narrow5{};
    std::array<uint8_t, 256> narrow6{};
    constexpr Channels() {
        for (int c = 0; c < 32; ++c) widen5[c] = static_cast<uint8_t>(c * 255 / 31);
        for (int c = 0; c < 64; ++c) widen6[c] = static_cast<uint8_t>(c * 255 / 63);
        for (int v = 0; v < 256; ++v) {
            narrow5[v] = static_cast<uint8_t>((v * 31 + 127) / 255);
            narrow6[v] = static_cast<uint8_t>((v * 63 + 127) / 255);
        }
    }
};
constexpr Channels kCh;

constexpr std::array<uint8_t, 32> kGreen5To6 = [] {
    std::array<uint8_t, 32> t{};
    for (int c = 0; c < 32; ++c) t[c] = kCh.narrow6[kCh.widen5[c]];
    return t;
}();

// x / 255 for x below 65535 without a division (checked over the whole range).
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

template <PixelFormat F>
using Raw = std::conditional_t<BytesPerPixel(F) == 4, uint32_t,
                               std::conditional_t<BytesPerPixel(F) == 2, uint16_t, uint8_t>>;

template <PixelFormat F>
inline Raw<F> Load(const uint8_t* row, int x) {
    Raw<F> v;
    std::memcpy(&v, row + static_cast<ptrdiff_t>(x) * sizeof(v), sizeof(v));
    return v;
}
template <PixelFormat F>
inline void Store(uint8_t* row, int x, Raw<F> v) {
    std::memcpy(row + static_cast<ptrdiff_t>(x) * sizeof(v), &v, sizeof(v));
}

template <PixelFormat F>
inline uint32_t ToArgb(uint32_t raw) {
    if constexpr (F == PixelFormat::R5G6B5)
        return 0xFF000000u | (uint32_t{kCh.widen5[(raw >> 11) & 31]} << 16) |
               (uint32_t{kCh.widen6[(raw >> 5) & 63]} << 8) | kCh.widen5[raw & 31];
    else if constexpr (F == PixelFormat::A1R5G5B5)
        return ((raw & 0x8000) ? 0xFF000000u : 0u) |
               (uint32_t{kCh.widen5[(raw >> 10) & 31]} << 16) |
               (uint32_t{kCh.widen5[(raw >> 5) & 31]} << 8) | kCh.widen5[raw & 31];
    else if constexpr (F == PixelFormat::X8R8G8B8)
        return 0xFF000000u | (raw & 0xFFFFFF);
    else if constexpr (F == PixelFormat::A8R8G8B8)
        return raw;
    else
        return 0xFF000000u | (raw & 255);
}

template <PixelFormat F>
inline uint32_t FromArgb(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255, a = argb >> 24;
    if constexpr (F == PixelFormat::R5G6B5)
        return (uint32_t{kCh.narrow5[r]} << 11) | (uint32_t{kCh.narrow6[g]} << 5) | kCh.narrow5[b];
    else if constexpr (F == PixelFormat::A1R5G5B5)
        return (a >= 128 ? 0x8000u : 0u) | (uint32_t{kCh.narrow5[r]} << 10) |
               (uint32_t{kCh.narrow5[g]} << 5) | kCh.narrow5[b];
    else if constexpr (F == PixelFormat::X8R8G8B8)
        return 0xFF000000u | (argb & 0xFFFFFF);
    else if constexpr (F == PixelFormat::A8R8G8B8)
        return argb;
    else
        return b;
}

// Calls f with the format as a compile-time constant.
template <typename Fn>
inline void WithFormat(PixelFormat format, Fn&& f) {
    switch (format) {
        case PixelFormat::R5G6B5:
            f(std::integral_constant<PixelFormat, PixelFormat::R5G6B5>{});
            break;
        case PixelFormat::A1R5G5B5:
            f(std::integral_constant<PixelFormat, PixelFormat::A1R5G5B5>{});
            break;
        case PixelFormat::X8R8G8B8:
            f(std::integral_constant<PixelFormat, PixelFormat::X8R8G8B8>{});
            break;
        case PixelFormat::A8R8G8B8:
            f(std::integral_constant<PixelFormat, PixelFormat::A8R8G8B8>{});
            break;
        case PixelFormat::Index8:
            f(std::integral_constant<PixelFormat, PixelFormat::Index8>{});
            break;
    }
}

enum ConstantKind { kNothing, kStore, kBlend, kKeep };

}  // namespace

void FetchRow(const PixelBuffer& tex, const uint8_t* texRow, const int* cols, bool contiguous,
              int n, uint32_t* out) {
    WithFormat(tex.format, [&](auto f) {
        constexpr PixelFormat F = decltype(f)::value;
        if (contiguous) {
            for (int i = 0; i < n; ++i) out[i] = ToArgb<F>(Load<F>(texRow, cols[0] + i));
        } else {
            for (int i = 0; i < n; ++i) out[i] = ToArgb<F>(Load<F>(texRow, cols[i]));
        }
    });
}

void FetchTexels(const PixelBuffer& tex, const int* txs, const int* tys, const uint8_t* inside,
                 int n, uint32_t* out) {
    const uint8_t* const texels = tex.data.data();
    const size_t pitch = static_cast<size_t>(tex.pitch);
    WithFormat(tex.format, [&](auto f) {
        constexpr PixelFormat F = decltype(f)::value;
        for (int i = 0; i < n; ++i)
            out[i] = inside[i]
                         ? ToArgb<F>(Load<F>(texels + static_cast<size_t>(tys[i]) * pitch, txs[i]))
                         : 0;
    });
}

bool IsOpaqueCopy(const StageState& s, uint32_t diffuse) {
    const bool whiteDiffuse = (diffuse & 0xFFFFFF) == 0xFFFFFF;
    // Texel times white is the texel: (t * 255 + 127) / 255 == t.
    const bool colorIsTexel = (s.nColorOp == D3DTOP_SELECTARG1 && s.nColorArg1 == D3DTA_TEXTURE) ||
                              (s.nColorOp == D3DTOP_SELECTARG2 && s.nColorArg2 == D3DTA_TEXTURE) ||
                              (s.nColorOp == D3DTOP_MODULATE && whiteDiffuse &&
                               ((s.nColorArg1 == D3DTA_TEXTURE && s.nColorArg2 == D3DTA_DIFFUSE) ||
                                (s.nColorArg1 == D3DTA_DIFFUSE && s.nColorArg2 == D3DTA_TEXTURE)));
    const bool opaqueDiffuse = (diffuse >> 24) == 255;
    // Operations the stage does not know pass the current (diffuse) value on.
    const bool passesCurrent = s.nAlphaOp != D3DTOP_SELECTARG1 && s.nAlphaOp != D3DTOP_SELECTARG2 &&
                               s.nAlphaOp != D3DTOP_MODULATE && s.nAlphaOp != D3DTOP_ADD &&
                               s.nAlphaOp != D3DTOP_SUBTRACT &&
                               s.nAlphaOp != D3DTOP_BLENDFACTORALPHA;
    const auto diffuseArg = [](int arg) {
        return (arg & 7) != D3DTA_TEXTURE && (arg & 7) != D3DTA_TFACTOR;
    };
    const bool alphaFromDiffuse = passesCurrent ||
                                  (s.nAlphaOp == D3DTOP_SELECTARG1 && diffuseArg(s.nAlphaArg1)) ||
                                  (s.nAlphaOp == D3DTOP_SELECTARG2 && diffuseArg(s.nAlphaArg2));
    return colorIsTexel && opaqueDiffuse && alphaFromDiffuse;
}

void CopyOpaqueRow(PixelBuffer& rt, uint8_t* row, int px0, int n, const PixelBuffer& tex,
                   const uint8_t* texRow, const int* cols, bool contiguous) {
    const auto column = [&](int i) { return contiguous ? cols[0] + i : cols[i]; };
    const bool tex32 = tex.format == PixelFormat::A8R8G8B8 || tex.format == PixelFormat::X8R8G8B8;
    const bool rt32 = rt.format == PixelFormat::A8R8G8B8 || rt.format == PixelFormat::X8R8G8B8;
    if (tex32 && rt32) {
        uint8_t* out = row + static_cast<ptrdiff_t>(px0) * 4;
        if (contiguous) {
            const uint8_t* in = texRow + static_cast<ptrdiff_t>(cols[0]) * 4;
            for (int i = 0; i < n; ++i) {
                uint32_t t;
                std::memcpy(&t, in + i * 4, 4);
                t |= 0xFF000000u;
                std::memcpy(out + i * 4, &t, 4);
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t t = Load<PixelFormat::A8R8G8B8>(texRow, cols[i]) | 0xFF000000u;
            std::memcpy(out + i * 4, &t, 4);
        }
        return;
    }
    if (tex.format == PixelFormat::A1R5G5B5 &&
        (rt.format == PixelFormat::A1R5G5B5 || rt.format == PixelFormat::R5G6B5)) {
        // Widening and narrowing give back red and blue; only a 5-bit green becomes 6 bits.
        const bool to565 = rt.format == PixelFormat::R5G6B5;
        for (int i = 0; i < n; ++i) {
            const uint32_t t = Load<PixelFormat::A1R5G5B5>(texRow, column(i));
            const uint32_t out =
                to565 ? (t & 0x7C00) << 1 | uint32_t{kGreen5To6[(t >> 5) & 31]} << 5 | (t & 31)
                      : t | 0x8000;
            Store<PixelFormat::R5G6B5>(row, px0 + i, static_cast<uint16_t>(out));
        }
        return;
    }
    WithFormat(tex.format, [&](auto tf) {
        constexpr PixelFormat TF = decltype(tf)::value;
        WithFormat(rt.format, [&](auto rf) {
            constexpr PixelFormat RF = decltype(rf)::value;
            if constexpr (RF != PixelFormat::Index8) {
                for (int i = 0; i < n; ++i)
                    Store<RF>(row, px0 + i,
                              static_cast<Raw<RF>>(FromArgb<RF>(
                                  ToArgb<TF>(Load<TF>(texRow, column(i))) | 0xFF000000u)));
            }
        });
    });
}

void ShadeRow(const StageState& s, uint32_t diffuse, uint32_t* texels, int n) {
    const auto isTexDiffuse = [](int a1, int a2) {
        return (a1 == D3DTA_TEXTURE && a2 == D3DTA_DIFFUSE) ||
               (a1 == D3DTA_DIFFUSE && a2 == D3DTA_TEXTURE);
    };
    if (s.nColorOp == D3DTOP_MODULATE && s.nAlphaOp == D3DTOP_MODULATE &&
        isTexDiffuse(s.nColorArg1, s.nColorArg2) && isTexDiffuse(s.nAlphaArg1, s.nAlphaArg2)) {
        // Texel times diffuse in every channel.
        const uint32_t d0 = diffuse & 255, d1 = (diffuse >> 8) & 255, d2 = (diffuse >> 16) & 255,
                       d3 = diffuse >> 24;
        for (int i = 0; i < n; ++i) {
            const uint32_t t = texels[i];
            texels[i] = Mul255(t & 255, d0) | Mul255((t >> 8) & 255, d1) << 8 |
                        Mul255((t >> 16) & 255, d2) << 16 | Mul255(t >> 24, d3) << 24;
        }
        return;
    }
    if (s.nColorOp == D3DTOP_MODULATE && s.nAlphaOp == D3DTOP_DISABLE &&
        isTexDiffuse(s.nColorArg1, s.nColorArg2)) {
        // Texel times diffuse in colour; the diffuse alpha passes on.
        const uint32_t d0 = diffuse & 255, d1 = (diffuse >> 8) & 255, d2 = (diffuse >> 16) & 255,
                       alpha = diffuse & 0xFF000000u;
        for (int i = 0; i < n; ++i) {
            const uint32_t t = texels[i];
            texels[i] = Mul255(t & 255, d0) | Mul255((t >> 8) & 255, d1) << 8 |
                        Mul255((t >> 16) & 255, d2) << 16 | alpha;
        }
        return;
    }
    if (s.nColorOp == D3DTOP_BLENDFACTORALPHA && s.nColorArg1 == D3DTA_TEXTURE &&
        s.nColorArg2 == D3DTA_TFACTOR && s.nAlphaOp == D3DTOP_SELECTARG1 &&
        s.nAlphaArg1 == D3DTA_TEXTURE) {
        // The texel mixed with the factor's colour by the factor's alpha; the texel's alpha.
        const uint32_t f = s.dwTextureFactor, fa = f >> 24;
        const uint32_t part0 = (f & 255) * (255 - fa) + 127,
                       part1 = ((f >> 8) & 255) * (255 - fa) + 127,
                       part2 = ((f >> 16) & 255) * (255 - fa) + 127;
        for (int i = 0; i < n; ++i) {
            const uint32_t t = texels[i];
            texels[i] = ((t & 255) * fa + part0) / 255 |
                        (((t >> 8) & 255) * fa + part1) / 255 << 8 |
                        (((t >> 16) & 255) * fa + part2) / 255 << 16 | (t & 0xFF000000u);
        }
        return;
    }
    for (int i = 0; i < n; ++i) texels[i] = Shade(s, texels[i], diffuse);
}

void WriteRow(PixelBuffer& rt, uint8_t* row, int px0, int n, const uint32_t* src,
              const uint8_t* inside, bool blend) {
    WithFormat(rt.format, [&](auto f) {
        constexpr PixelFormat F = decltype(f)::value;
        if constexpr (F == PixelFormat::Index8) {
            return;  // the device draws into no palette target
        } else {
            for (int i = 0; i < n; ++i) {
                if (inside && !inside[i]) continue;
                const int px = px0 + i;
                const uint32_t out = blend ? Blend(src[i], ToArgb<F>(Load<F>(row, px))) : src[i];
                Store<F>(row, px, static_cast<Raw<F>>(FromArgb<F>(out)));
            }
        }
    });
}

ConstantWriter::ConstantWriter(PixelFormat target, uint32_t src, bool blend)
    : format_(target), srcPart_{}, red_{}, green_{}, blue_{}, alphaBit_{} {
    const uint32_t a = src >> 24;
    WithFormat(target, [&](auto f) {
        constexpr PixelFormat F = decltype(f)::value;
        raw_ = FromArgb<F>(src);
    });
    if (target == PixelFormat::Index8) {
        kind_ = kNothing;
        return;
    }
    if (!blend || a == 255) {
        kind_ = kStore;
        return;
    }
    if (a == 0) {
        kind_ = kKeep;
        return;
    }
    kind_ = kBlend;
    keep_ = static_cast<uint16_t>(255 - a);
    for (int c = 0; c < 4; ++c)
        srcPart_[c] = static_cast<uint16_t>(((src >> (8 * c)) & 255) * a + 127);
    const auto mix = [&](int channel, uint32_t d) { return Div255(srcPart_[channel] + d * keep_); };
    if (target == PixelFormat::R5G6B5 || target == PixelFormat::A1R5G5B5) {
        const bool g6 = target == PixelFormat::R5G6B5;
        for (int c = 0; c < 32; ++c) {
            red_[c] = kCh.narrow5[mix(2, kCh.widen5[c])];
            blue_[c] = kCh.narrow5[mix(0, kCh.widen5[c])];
        }
        for (int c = 0; c < (g6 ? 64 : 32); ++c)
            green_[c] =
                g6 ? kCh.narrow6[mix(1, kCh.widen6[c])] : kCh.narrow5[mix(1, kCh.widen5[c])];
        alphaBit_[0] = mix(3, 0) >= 128 ? 0x8000 : 0;
        alphaBit_[1] = mix(3, 255) >= 128 ? 0x8000 : 0;
    }
}

void ConstantWriter::Write(uint8_t* row, int px0, int n) const {
    switch (kind_) {
        case kNothing:
            return;
        case kStore:
            WithFormat(format_, [&](auto f) {
                constexpr PixelFormat F = decltype(f)::value;
                const Raw<F> v = static_cast<Raw<F>>(raw_);
                for (int i = 0; i < n; ++i) Store<F>(row, px0 + i, v);
            });
            return;
        case kKeep:
            // Nothing over the pixel: only the unused byte of an X8 pixel is written.
            if (format_ == PixelFormat::X8R8G8B8)
                for (int i = 0; i < n; ++i)
                    Store<PixelFormat::X8R8G8B8>(
                        row, px0 + i, Load<PixelFormat::X8R8G8B8>(row, px0 + i) | 0xFF000000u);
            return;
        default:
            break;
    }
    if (format_ == PixelFormat::R5G6B5) {
        for (int i = 0; i < n; ++i) {
            const uint32_t d = Load<PixelFormat::R5G6B5>(row, px0 + i);
            Store<PixelFormat::R5G6B5>(
                row, px0 + i,
                static_cast<uint16_t>(red_[d >> 11] << 11 | green_[(d >> 5) & 63] << 5 |
                                      blue_[d & 31]));
        }
        return;
    }
    if (format_ == PixelFormat::A1R5G5B5) {
        for (int i = 0; i < n; ++i) {
            const uint32_t d = Load<PixelFormat::A1R5G5B5>(row, px0 + i);
            Store<PixelFormat::A1R5G5B5>(
                row, px0 + i,
                static_cast<uint16_t>(alphaBit_[d >> 15] | red_[(d >> 10) & 31] << 10 |
                                      green_[(d >> 5) & 31] << 5 | blue_[d & 31]));
        }
        return;
    }
    // 32-bit targets: an X8 pixel reads and writes alpha 255.
    const bool x8 = format_ == PixelFormat::X8R8G8B8;
    uint8_t* p = row + static_cast<ptrdiff_t>(px0) * 4;
    int i = 0;
#if defined(__SSE2__)
    const __m128i part =
        _mm_setr_epi16(static_cast<short>(srcPart_[0]), static_cast<short>(srcPart_[1]),
                       static_cast<short>(srcPart_[2]), static_cast<short>(srcPart_[3]),
                       static_cast<short>(srcPart_[0]), static_cast<short>(srcPart_[1]),
                       static_cast<short>(srcPart_[2]), static_cast<short>(srcPart_[3]));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(keep_));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    const __m128i setAlpha = _mm_set1_epi32(x8 ? static_cast<int>(0xFF000000u) : 0);
    const auto mix = [&](__m128i d) {
        // (part + d * keep) / 255 in 16-bit lanes: every sum stays below 65535.
        const __m128i x = _mm_add_epi16(part, _mm_mullo_epi16(d, keep));
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
        d = _mm_or_si128(d, setAlpha);
        const __m128i lo = mix(_mm_unpacklo_epi8(d, zero));
        const __m128i hi = mix(_mm_unpackhi_epi8(d, zero));
        const __m128i out = _mm_or_si128(_mm_packus_epi16(lo, hi), setAlpha);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), out);
    }
#endif
    for (; i < n; ++i) {
        uint32_t d;
        std::memcpy(&d, p + i * 4, 4);
        if (x8) d |= 0xFF000000u;
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c)
            out |= Div255(srcPart_[c] + ((d >> (8 * c)) & 255) * keep_) << (8 * c);
        if (x8) out |= 0xFF000000u;
        std::memcpy(p + i * 4, &out, 4);
    }
}

}  // namespace devrun
