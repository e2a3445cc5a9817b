// Upright quads on the software device under the texture stages the drawing layer sets (sprites,
// half transparency, tinted and factor-mixed sprites, untextured fills and tints), in every
// target and texture format, pixel for pixel against the device's rules applied one pixel at a
// time.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "gfx/soft_device.h"

namespace {

uint32_t RawAt(const PixelBuffer& b, int x, int y) {
    uint32_t v = 0;
    std::memcpy(&v, b.Row(y) + x * b.bytesPerPixel, static_cast<size_t>(b.bytesPerPixel));
    return v;
}
void SetRaw(PixelBuffer* b, int x, int y, uint32_t v) {
    std::memcpy(b->Row(y) + x * b->bytesPerPixel, &v, static_cast<size_t>(b->bytesPerPixel));
}

uint32_t Ch(uint32_t c, int i) {
    return (c >> (8 * i)) & 255;
}

// One channel of a stage operation (channel 3 is alpha).
uint32_t Op(int op, uint32_t a1, uint32_t a2, uint32_t factorAlpha, uint32_t current) {
    switch (op) {
        case D3DTOP_SELECTARG1:
            return a1;
        case D3DTOP_SELECTARG2:
            return a2;
        case D3DTOP_MODULATE:
            return (a1 * a2 + 127) / 255;
        case D3DTOP_BLENDFACTORALPHA:
            return (a1 * factorAlpha + a2 * (255 - factorAlpha) + 127) / 255;
        default:
            return current;
    }
}

uint32_t Arg(int arg, uint32_t texel, uint32_t diffuse, uint32_t factor) {
    return arg == D3DTA_TEXTURE ? texel : arg == D3DTA_TFACTOR ? factor : diffuse;
}

uint32_t StageOut(const StageState& s, uint32_t texel, uint32_t diffuse) {
    const uint32_t f = s.dwTextureFactor;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= Op(s.nColorOp, Ch(Arg(s.nColorArg1, texel, diffuse, f), i),
                  Ch(Arg(s.nColorArg2, texel, diffuse, f), i), f >> 24, Ch(diffuse, i))
               << (8 * i);
    return out | Op(s.nAlphaOp, Ch(Arg(s.nAlphaArg1, texel, diffuse, f), 3),
                    Ch(Arg(s.nAlphaArg2, texel, diffuse, f), 3), f >> 24, diffuse >> 24)
                     << 24;
}

uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= ((Ch(src, i) * a + Ch(dst, i) * (255 - a) + 127) / 255) << (8 * i);
    return out;
}

struct Stage {
    const char* name;
    bool textured;
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    uint32_t factor, diffuse;
};

const Stage kStages[] = {
    {"sprite", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0xFFFFFFFF},
    {"half transparent", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0x7FFFFFFF},
    {"tinted and faded", true, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE,
     D3DTA_DIFFUSE, D3DTA_TEXTURE, 0xFFFFFFFF, 0xC080FF40},
    {"tinted, own alpha", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0xFF4080C0},
    {"copied opaque", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0xFFFFFFFF},
    {"copied tinted, the diffuse alpha", true, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
     D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0x9FC08040},
    {"texel colour, alpha from the diffuse", true, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE,
     D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0xFF000000},
    {"mixed with the factor", true, D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR,
     D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x50204080, 0xFFFFFFFF},
    {"fill from the diffuse", false, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE,
     D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x60336699, 0x60336699},
    {"opaque fill from the factor", false, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR,
     D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFF123456, 0xFFFFFFFF},
    {"clear fill from the factor", false, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR,
     D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR, 0x00123456, 0xFFFFFFFF},
    {"screen tint", false, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0x4DFF0000},
    {"faint screen tint", false, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
     D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFFFFFFF, 0x01FEFDFC},
};

TEST(SoftDeviceStageTest, UprightQuadsFollowTheStageAndBlendRules) {
    const PixelFormat targets[] = {PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8,
                                   PixelFormat::R5G6B5, PixelFormat::A1R5G5B5};
    const PixelFormat textures[] = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8,
                                    PixelFormat::A1R5G5B5, PixelFormat::R5G6B5};
    struct Placement {
        int x, y, w, h, scale;  // target rectangle; texels are scale x scale pixels
    };
    // Inside the target, past its top-left corner, past its bottom-right corner, doubled.
    const Placement placements[] = {
        {5, 4, 13, 9, 1}, {-3, -2, 13, 9, 1}, {30, 22, 13, 9, 1}, {4, 3, 26, 18, 2}};
    std::mt19937 random(11);
    for (PixelFormat target : targets)
        for (PixelFormat texFormat : textures)
            for (const Stage& st : kStages)
                for (const Placement& at : placements)
                    for (bool blend : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << st.name << ", texture " << int(texFormat) << " to "
                                     << int(target) << " at " << at.x << "," << at.y << " x"
                                     << at.scale << (blend ? ", blended" : ""));
                        PixelBuffer tex, rt;
                        ASSERT_TRUE(tex.Allocate(texFormat, 16, 12));
                        ASSERT_TRUE(rt.Allocate(target, 37, 27));
                        for (auto& byte : tex.data) byte = static_cast<uint8_t>(random());
                        for (int y = 0; y < tex.height; ++y)
                            for (int x = 0; x < tex.width; ++x) {
                                uint32_t t = RawAt(tex, x, y);
                                // Opaque, clear and part-transparent texels side by side.
                                if (texFormat == PixelFormat::A8R8G8B8)
                                    t = (t & 0xFFFFFF) | ((x + y) % 4 == 0 ? 0u
                                                          : x % 3 == 0     ? 0x80000000u
                                                                           : 0xFF000000u);
                                if (texFormat == PixelFormat::A1R5G5B5)
                                    t = (t & 0x7FFF) | ((x + y) % 4 == 0 ? 0u : 0x8000u);
                                SetRaw(&tex, x, y, t);
                            }
                        for (auto& byte : rt.data) byte = static_cast<uint8_t>(random());
                        // The unused byte of an X8 target as the device's own writes leave it.
                        if (target == PixelFormat::X8R8G8B8)
                            for (size_t k = 3; k < rt.data.size(); k += 4) rt.data[k] = 0xFF;
                        // Texels (2, 1) .. (2 + 13, 1 + 9) of the texture.
                        const float tw = 16, th = 12, sx = 2, sy = 1;
                        const float l = at.x - 0.5f, t = at.y - 0.5f;
                        const float r = at.x + at.w - 0.5f, b = at.y + at.h - 0.5f;
                        const float u0 = sx / tw, u1 = (sx + at.w / at.scale) / tw;
                        const float v0 = sy / th, v1 = (sy + at.h / at.scale) / th;
                        const D3DVERTEX v[4] = {{l, t, 0, 1, st.diffuse, u0, v0},
                                                {l, b, 0, 1, st.diffuse, u0, v1},
                                                {r, t, 0, 1, st.diffuse, u1, v0},
                                                {r, b, 0, 1, st.diffuse, u1, v1}};
                        SoftDevice device;
                        device.lpRenderTarget = &rt;
                        device.lpTexture = st.textured ? &tex : nullptr;
                        device.bAlphaBlend = blend;
                        device.Stage = {st.colorOp,   st.colorArg1, st.colorArg2, st.alphaOp,
                                        st.alphaArg1, st.alphaArg2, st.factor};
                        PixelBuffer want = rt;
                        for (int y = std::max(at.y, 0); y < std::min(at.y + at.h, rt.height); ++y)
                            for (int x = std::max(at.x, 0); x < std::min(at.x + at.w, rt.width);
                                 ++x) {
                                const uint32_t texel =
                                    st.textured ? PixelToArgb(texFormat,
                                                              RawAt(tex, 2 + (x - at.x) / at.scale,
                                                                    1 + (y - at.y) / at.scale))
                                                : 0xFFFFFFFF;
                                const uint32_t src = StageOut(device.Stage, texel, st.diffuse);
                                const uint32_t dst = PixelToArgb(target, RawAt(want, x, y));
                                SetRaw(&want, x, y,
                                       ArgbToPixel(target, blend ? Over(src, dst) : src));
                            }
                        device.DrawQuad(v);
                        int wrong = 0, firstX = -1, firstY = -1;
                        for (int y = 0; y < rt.height; ++y)
                            for (int x = 0; x < rt.width; ++x)
                                if (RawAt(rt, x, y) != RawAt(want, x, y) && wrong++ == 0)
                                    firstX = x, firstY = y;
                        EXPECT_EQ(wrong, 0)
                            << "first at (" << firstX << ", " << firstY << ")" << std::hex
                            << " got " << (firstX >= 0 ? RawAt(rt, firstX, firstY) : 0) << " want "
                            << (firstX >= 0 ? RawAt(want, firstX, firstY) : 0);
                    }
}

TEST(SoftDeviceStageTest, ClearWritesTheValueInEveryFormat) {
    struct Case {
        PixelFormat format;
        uint32_t argb, raw;
    };
    const Case cases[] = {
        {PixelFormat::X8R8G8B8, 0x00123456, 0xFF123456},
        {PixelFormat::A8R8G8B8, 0x00123456, 0x00123456},
        {PixelFormat::R5G6B5, 0xFFFF8000, 0xFC00},
        {PixelFormat::A1R5G5B5, 0x80FF0000, 0xFC00},
        {PixelFormat::A1R5G5B5, 0x7F0000FF, 0x001F},
        {PixelFormat::Index8, 0x000000AB, 0xAB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        PixelBuffer rt;
        ASSERT_TRUE(rt.Allocate(c.format, 9, 7));
        std::fill(rt.data.begin(), rt.data.end(), uint8_t{0x5A});
        const PixelBuffer before = rt;
        SoftDevice device;
        device.lpRenderTarget = &rt;
        device.Clear(-2, 3, 6, 10, c.argb);  // cut at the left and bottom edges
        for (int y = 0; y < rt.height; ++y)
            for (int x = 0; x < rt.width; ++x)
                EXPECT_EQ(RawAt(rt, x, y), x < 4 && y >= 3 ? c.raw : RawAt(before, x, y))
                    << x << "," << y;
    }
}

}  // namespace
