// Turned textured quads on the software device, pixel for pixel against the device's rules
// evaluated here one pixel at a time over each triangle's bounding box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

int Wrap(double coord, int size) {
    const long long i = static_cast<long long>(std::floor(coord * size));
    const long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

uint32_t Mul(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

// Texel times diffuse per channel for colour, the texel's alpha (the device's default stage).
uint32_t Modulate(uint32_t texel, uint32_t diffuse) {
    uint32_t out = texel & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Mul((texel >> shift) & 255, (diffuse >> shift) & 255) << shift;
    return out;
}

uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (src >> shift) & 255, d = (dst >> shift) & 255;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The strip (0, 1, 2), (1, 3, 2): edge functions in single precision, weights and texture
// coordinates in double, top-left fill, point sampling with wrapping.
void Reference(PixelBuffer* rt, const PixelBuffer& tex, const D3DVERTEX v[4], bool blend) {
    const int tris[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (const auto& tri : tris) {
        const D3DVERTEX* p[3] = {&v[tri[0]], &v[tri[1]], &v[tri[2]]};
        double area =
            (p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x);
        if (area == 0) continue;
        if (area < 0) std::swap(p[1], p[2]), area = -area;
        bool topLeft[3];
        for (int e = 0; e < 3; ++e) {
            const float dx = p[(e + 1) % 3]->x - p[e]->x, dy = p[(e + 1) % 3]->y - p[e]->y;
            topLeft[e] = (dy == 0 && dx > 0) || dy < 0;
        }
        const float minX = std::min({p[0]->x, p[1]->x, p[2]->x}),
                    maxX = std::max({p[0]->x, p[1]->x, p[2]->x});
        const float minY = std::min({p[0]->y, p[1]->y, p[2]->y}),
                    maxY = std::max({p[0]->y, p[1]->y, p[2]->y});
        const int x0 = std::max(0, static_cast<int>(std::ceil(minX)));
        const int x1 = std::min(rt->width - 1, static_cast<int>(std::floor(maxX)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(minY)));
        const int y1 = std::min(rt->height - 1, static_cast<int>(std::floor(maxY)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double w[3];
                bool in = true;
                for (int e = 0; e < 3; ++e) {
                    const D3DVERTEX* s = p[(e + 1) % 3];
                    const D3DVERTEX* t = p[(e + 2) % 3];
                    const float fw = (t->x - s->x) * (static_cast<float>(y) - s->y) -
                                     (t->y - s->y) * (static_cast<float>(x) - s->x);
                    w[e] = fw;
                    if (fw < 0 || (fw == 0 && !topLeft[(e + 1) % 3])) in = false;
                }
                if (!in) continue;
                double u = 0, vv = 0;
                for (int e = 0; e < 3; ++e) {
                    u += p[e]->u * (w[e] / area);
                    vv += p[e]->v * (w[e] / area);
                }
                const uint32_t texel =
                    PixelToArgb(tex.format, RawAt(tex, Wrap(u, tex.width), Wrap(vv, tex.height)));
                const uint32_t src = Modulate(texel, p[0]->diffuse);
                const uint32_t dst = PixelToArgb(rt->format, RawAt(*rt, x, y));
                SetRaw(rt, x, y, ArgbToPixel(rt->format, blend ? Over(src, dst) : src));
            }
    }
}

TEST(SoftDeviceQuadTest, TurnedQuadsMatchThePerPixelRules) {
    struct Formats {
        PixelFormat texture, target;
    };
    const Formats formats[] = {
        {PixelFormat::A1R5G5B5, PixelFormat::A1R5G5B5},
        {PixelFormat::A1R5G5B5, PixelFormat::R5G6B5},
        {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8},
        {PixelFormat::A8R8G8B8, PixelFormat::A8R8G8B8},
        {PixelFormat::X8R8G8B8, PixelFormat::X8R8G8B8},
        {PixelFormat::R5G6B5, PixelFormat::X8R8G8B8},
    };
    struct Quad {
        const char* name;
        float angle, cx, cy, halfW, halfH;
        float u0, u1, v0, v1;
        uint32_t diffuse;
        bool diamond = false;  // corners on pixel centres instead of a turned rectangle
    };
    const Quad quads[] = {
        {"30 degrees, whole texture", 30, 20.5f, 15.5f, 14, 9, 0, 1, 0, 1, 0xFFFFFFFF},
        {"-45 degrees past the edges", -45, 3, 27, 22, 12, 0, 1, 0, 1, 0xFFFFFFFF},
        {"137 degrees, wrapped coordinates", 137, 19, 14, 17, 11, -1.3f, 2.1f, 0.7f, -0.6f,
         0xFFFFFFFF},
        {"7 degrees, tinted", 7, 18, 13, 15, 10, 0, 1, 0, 1, 0xC080FF40},
        {"a sliver", 63, 20, 15, 30, 0.7f, 0, 1, 0, 1, 0xFFFFFFFF},
        // Edges through pixel centres: only the top and left edges own the pixels on them.
        {"a diamond on pixel centres", 0, 20, 16, 14, 14, 0, 1, 0, 1, 0xFFFFFFFF, true},
    };
    std::mt19937 random(7);
    for (const Formats& f : formats)
        for (const Quad& q : quads)
            for (bool blend : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << q.name << ", formats " << int(f.texture) << " to " << int(f.target)
                             << (blend ? ", blended" : ""));
                PixelBuffer tex, rt;
                ASSERT_TRUE(tex.Allocate(f.texture, 13, 11));
                ASSERT_TRUE(rt.Allocate(f.target, 41, 31));
                // Every texel differs; about a quarter are transparent.
                for (auto& byte : tex.data) byte = static_cast<uint8_t>(random());
                for (int y = 0; y < tex.height; ++y)
                    for (int x = 0; x < tex.width; ++x) {
                        uint32_t t = RawAt(tex, x, y);
                        if (f.texture == PixelFormat::A8R8G8B8)
                            t = (t & 0xFFFFFF) |
                                ((x + y) % 4 == 0 ? 0u : (x % 3 == 0 ? 0x80u : 0xFFu) << 24);
                        if (f.texture == PixelFormat::A1R5G5B5)
                            t = (t & 0x7FFF) | ((x + y) % 4 == 0 ? 0u : 0x8000u);
                        SetRaw(&tex, x, y, t);
                    }
                for (auto& byte : rt.data) byte = static_cast<uint8_t>(random());
                const float rad = q.angle * 3.14159265f / 180, c = std::cos(rad), s = std::sin(rad);
                D3DVERTEX v[4];
                const float dx[4] = {-q.halfW, -q.halfW, q.halfW, q.halfW};
                const float dy[4] = {-q.halfH, q.halfH, -q.halfH, q.halfH};
                const float us[4] = {q.u0, q.u0, q.u1, q.u1}, vs[4] = {q.v0, q.v1, q.v0, q.v1};
                for (int k = 0; k < 4; ++k)
                    v[k] = {q.cx + dx[k] * c - dy[k] * s,
                            q.cy + dx[k] * s + dy[k] * c,
                            0,
                            1,
                            q.diffuse,
                            us[k],
                            vs[k]};
                if (q.diamond) {
                    const float x[4] = {q.cx, q.cx - q.halfW, q.cx + q.halfW, q.cx};
                    const float y[4] = {q.cy - q.halfH, q.cy, q.cy, q.cy + q.halfH};
                    for (int k = 0; k < 4; ++k) v[k].x = x[k], v[k].y = y[k];
                }
                const PixelBuffer before = rt;
                PixelBuffer want = rt;
                Reference(&want, tex, v, blend);
                SoftDevice device;
                device.lpRenderTarget = &rt;
                device.lpTexture = &tex;
                device.bAlphaBlend = blend;
                device.DrawQuad(v);
                int wrong = 0, firstX = -1, firstY = -1;
                for (int y = 0; y < rt.height; ++y)
                    for (int x = 0; x < rt.width; ++x)
                        if (RawAt(rt, x, y) != RawAt(want, x, y) && wrong++ == 0)
                            firstX = x, firstY = y;
                EXPECT_EQ(wrong, 0) << "first at (" << firstX << ", " << firstY << ")" << std::hex
                                    << " got " << (firstX >= 0 ? RawAt(rt, firstX, firstY) : 0)
                                    << " want " << (firstX >= 0 ? RawAt(want, firstX, firstY) : 0)
                                    << " was " << (firstX >= 0 ? RawAt(before, firstX, firstY) : 0);
                EXPECT_NE(rt.data, before.data) << "the quad drew nothing";
            }
}

TEST(SoftDeviceQuadTest, TurnedQuadsFarOffTheTargetDrawNothing) {
    struct Far {
        float dx, dy;
    };
    const Far offsets[] = {{1e12f, 0}, {-1e12f, 0}, {0, 1e12f}, {0, -1e12f}, {60, 0}, {0, -40}};
    for (const Far& f : offsets) {
        SCOPED_TRACE(testing::Message() << f.dx << ", " << f.dy);
        PixelBuffer tex, rt;
        ASSERT_TRUE(tex.Allocate(PixelFormat::A8R8G8B8, 4, 4));
        ASSERT_TRUE(rt.Allocate(PixelFormat::X8R8G8B8, 20, 16));
        std::fill(tex.data.begin(), tex.data.end(), uint8_t{0xFF});
        const PixelBuffer before = rt;
        // A diamond of 16 dots moved by the offset.
        const D3DVERTEX v[4] = {{10 + f.dx, 0 + f.dy, 0, 1, 0xFFFFFFFF, 0, 0},
                                {2 + f.dx, 8 + f.dy, 0, 1, 0xFFFFFFFF, 0, 1},
                                {18 + f.dx, 8 + f.dy, 0, 1, 0xFFFFFFFF, 1, 0},
                                {10 + f.dx, 16 + f.dy, 0, 1, 0xFFFFFFFF, 1, 1}};
        SoftDevice device;
        device.lpRenderTarget = &rt;
        device.lpTexture = &tex;
        device.DrawQuad(v);
        EXPECT_EQ(rt.data, before.data);
    }
}

}  // namespace
