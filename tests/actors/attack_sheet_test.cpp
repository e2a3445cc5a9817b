// Writes a picture of the ten trajectories over 120 frames and of the six formations in each
// of the eight directions, for a person to look at ("attack_sheet.png" in the test's working
// folder). It checks only that every formation made its objects and the file was written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "attack_rig.h"
#include "platform/png_file.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1180;

struct Canvas {
    std::vector<uint32_t> px = std::vector<uint32_t>(kWidth * kHeight, 0x101018);
    void Dot(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
            px[static_cast<size_t>(y * kWidth + x)] = c;
    }
    void Box(int x, int y, int w, int h, uint32_t c) {
        for (int i = 0; i < w; ++i) Dot(x + i, y, c), Dot(x + i, y + h - 1, c);
        for (int j = 0; j < h; ++j) Dot(x, y + j, c), Dot(x + w - 1, y + j, c);
    }
    void Line(double x0, double y0, double x1, double y1, uint32_t c) {
        const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i)
            Dot(static_cast<int>(x0 + (x1 - x0) * i / n), static_cast<int>(y0 + (y1 - y0) * i / n),
                c);
    }
};

// A panel shows the 640 x 480 view scaled by `s` with its top-left at (ox, oy).
struct Panel {
    int ox, oy;
    double s;
    int X(double mapX) const { return ox + static_cast<int>((mapX - 320) * s); }
    int Y(double mapY) const { return oy + static_cast<int>((mapY - 320) * s); }
    void Mover(Canvas& c, const cMover& m, uint32_t colour) const {
        c.Box(X(m.mv.dX), Y(m.mv.dY), std::max(2, static_cast<int>(m.mv.nHitW * s)),
              std::max(2, static_cast<int>(m.mv.nHitH * s)), colour);
    }
};

void DrawTrajectory(Canvas& canvas, int kind, const Panel& p) {
    AttackRig rig(1);
    canvas.Box(p.ox, p.oy, static_cast<int>(640 * p.s), static_cast<int>(480 * p.s), 0x404050);
    TestChara& hero = rig.world.heroes.Emplace<TestChara>(1, 0);
    MoverInit in;
    in.id = 1;
    in.op = 0;
    in.hitW = in.hitH = in.cellW = in.cellH = 32;
    in.moveType = 1;
    hero.Init(in);
    hero.mv.dX = 820;
    hero.mv.dY = 360;
    hero.ClampX(CLAMP_MAP);
    hero.ClampY(CLAMP_MAP);
    TestChara& other = rig.AddChara(7, 700, 680, 2);
    rig.owner.SetTarget(0, &other);
    rig.rec.nTrajectory = static_cast<uint8_t>(kind);
    rig.rec.nSpeed = 40;
    const int16_t params[10][3] = {{0, 0, 0},   {4, 0, 0},   {4, 2, 0},   {4, 0, 0}, {2, 999, 0},
                                   {2, 999, 2}, {2, 999, 0}, {2, 999, 2}, {4, 4, 0}, {4, 0, 0}};
    for (int i = 0; i < 3; ++i) rig.rec.trajValues[static_cast<size_t>(i)] = params[kind][i];
    p.Mover(canvas, rig.owner, 0x40C040);
    p.Mover(canvas, hero, 0x4080FF);
    p.Mover(canvas, other, 0xFF8040);
    cAttack& a = rig.Fire();
    const uint32_t colour = 0xFFFF40;
    for (int frame = 0; frame < 120 && rig.world.attacks.LiveCount() > 0; ++frame) {
        hero.CalcScreenRect();
        other.CalcScreenRect();
        canvas.Dot(p.X(a.mv.dX + 8), p.Y(a.mv.dY + 8), colour);
        rig.Step(frame == 0);
    }
    // The kind as a row of ticks under the panel.
    for (int i = 0; i <= kind; ++i)
        canvas.Box(p.ox + 4 + 6 * i, p.oy + static_cast<int>(480 * p.s) + 4, 4, 4, 0xFFFFFF);
}

int DrawFormation(Canvas& canvas, int formation, int code, const Panel& p) {
    AttackRig rig(1);
    canvas.Box(p.ox, p.oy, static_cast<int>(640 * p.s), static_cast<int>(480 * p.s), 0x404050);
    rig.rec.nFormation = static_cast<uint8_t>(formation);
    rig.rec.nDirection = static_cast<uint8_t>(code);
    rig.rec.nCount = 5;
    rig.rec.nPlaceRef = 2;
    rig.rec.formValues = {formation == 2 ? int16_t{20} : int16_t{1}, 2, 2};
    if (formation == 5) rig.rec.formValues[0] = 4;
    p.Mover(canvas, rig.owner, 0x40C040);
    FireShot(rig.owner, rig.rec);
    int made = 0;
    for (cAttack* a : rig.Attacks()) {
        ++made;
        p.Mover(canvas, *a, 0xFFFF40);
        const double cx = a->mv.dX + 8, cy = a->mv.dY + 8;
        canvas.Line(p.X(cx), p.Y(cy), p.X(cx + a->at.dOwnVx * 6), p.Y(cy + a->at.dOwnVy * 6),
                    0xFF4040);
    }
    return made;
}

TEST(AttackSheet, TenTrajectoriesAndSixFormationsInEveryDirection) {
    Canvas canvas;
    for (int kind = 0; kind < 10; ++kind)
        DrawTrajectory(canvas, kind, Panel{8 + (kind % 5) * 254, 8 + (kind / 5) * 210, 0.38});
    const int codes[] = {DIR_LEFT,    DIR_RIGHT,     DIR_UP,       DIR_DOWN,
                         DIR_UP_LEFT, DIR_DOWN_LEFT, DIR_UP_RIGHT, DIR_DOWN_RIGHT};
    for (int f = 0; f < 6; ++f)
        for (int d = 0; d < 8; ++d) {
            const int made =
                DrawFormation(canvas, f, codes[d], Panel{8 + d * 158, 440 + f * 122, 0.24});
            EXPECT_EQ(made, f == 3 ? 10 : 5) << "formation " << f << " code " << codes[d];
        }
    const std::string path = (std::filesystem::current_path() / "attack_sheet.png").string();
    std::string error;
    ASSERT_TRUE(platform::WritePngFile(path, canvas.px, kWidth, kHeight, &error)) << error;
    std::printf("attack sheet: %s\n", path.c_str());
}

}  // namespace
