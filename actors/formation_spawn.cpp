// The six formation spawners. Positions are map dots (the owner's screen rectangle plus the
// scroll position), truncated where the placement rules truncate; speeds are dots per frame.
#include <algorithm>
#include <cmath>

#include "actors/actor_math.h"
#include "actors/actor_world.h"
#include "actors/chara_base.h"
#include "actors/formation.h"
#include "actors/scroll_axis.h"
#include "data/behaviour/move_shot.h"
#include "data/system/behaviour_switches.h"

namespace {

// The symbols of the placement rules: the owner's screen rectangle (Lo, To, Ro, Bo) with its
// width and height, the scroll position, the object size, the spacing and the count.
struct Sym {
    Sym(const FormationCtx& ctx, const ShotLaunch& l)
        : sx(World().AxisX().dPos),
          sy(World().AxisY().dPos),
          lo(ctx.owner.mv.nScrLeft),
          to(ctx.owner.mv.nScrTop),
          ro(ctx.owner.mv.nScrRight),
          bo(ctx.owner.mv.nScrBottom),
          bw(ro - lo + 1),
          bh(bo - to + 1),
          w(l.nW),
          h(l.nH),
          i(ctx.rec.formValues[0] * 16),
          n(std::min<int32_t>(ctx.rec.nCount, kMaxFormationCount)),
          code(PlacementCode(l.nDir, ctx.owner.mv.nFacing)) {}
    double sx, sy;
    int32_t lo, to, ro, bo, bw, bh, w, h, i, n;
    int code;
};

bool Leftward(int code) {
    return code == DIR_UP_LEFT || code == DIR_DOWN_LEFT;
}
bool Upward(int code) {
    return code == DIR_UP_LEFT || code == DIR_UP_RIGHT;
}

void SetSpeedAt(ShotLaunch& l, double degrees) {
    const double r = degrees * kRadPerDegree;
    l.dVx = -std::cos(r) * l.dSpeed;
    l.dVy = -std::sin(r) * l.dSpeed;
}

// The speed of an axis-aligned or diagonal direction code.
void SetSpeedByCode(ShotLaunch& l, int code) {
    const double v = l.dSpeed;
    const double d = kInvSqrt2 * v;
    switch (code) {
        case DIR_LEFT:
            l.dVx = -v, l.dVy = 0;
            break;
        case DIR_RIGHT:
            l.dVx = v, l.dVy = 0;
            break;
        case DIR_UP:
            l.dVx = 0, l.dVy = -v;
            break;
        case DIR_DOWN:
            l.dVx = 0, l.dVy = v;
            break;
        default:
            l.dVx = Leftward(code) ? -d : d;
            l.dVy = Upward(code) ? -d : d;
            break;
    }
}

// The centre point of a diagonal line of "直進A" (and the start of a diagonal "拡散").
void DiagonalCentre(const Sym& s, int32_t& x0, int32_t& y0) {
    const double k = kInvSqrt2;
    if (Leftward(s.code))
        x0 =
            TruncToInt(s.bw / 2 + TruncToInt(s.sx) + s.lo + k * (1 - s.bw / 2 - s.w / 2) - s.w / 2);
    else
        x0 = TruncToInt(s.bw / 2 + TruncToInt(s.sx) + s.lo +
                        k * (s.ro - s.lo - s.bw / 2 + s.w / 2 + 1) - s.w / 2);
    if (Upward(s.code))
        y0 = TruncToInt(TruncToInt(s.sy) + s.to + s.bh / 2 - k * (s.bh / 2 + s.h / 2) - s.h / 2);
    else
        y0 = TruncToInt(TruncToInt(s.sy) + s.to + s.bh / 2 +
                        k * (s.bo - s.to - s.bh / 2 + s.h / 2 + 1) - s.h / 2);
}

void AddOffset(ShotLaunch& l) {
    l.dBaseX += l.nDx;
    l.dBaseY += l.nDy;
}

// Creates `n` objects from the base, moving by the step after each.
void CreateLine(const FormationCtx& ctx, ShotLaunch& l, int n) {
    double x = l.dBaseX, y = l.dBaseY;
    for (int k = 0; k < n; ++k) {
        l.nX = TruncToInt(x);
        l.nY = TruncToInt(y);
        CreateAttack(ctx, l);
        x += l.dStepX;
        y += l.dStepY;
    }
}

// The owner's centre in map dots plus the volley's offset.
void OwnerCentre(const Sym& s, const ShotLaunch& l, double& x, double& y) {
    x = s.sx + s.lo + s.bw / 2 + l.nDx;
    y = s.sy + s.to + s.bh / 2 + l.nDy;
}

double AimOrDirection(const FormationCtx& ctx, ShotLaunch& l, double cx, double cy) {
    return ctx.rec.bAim ? FormationAimAngle(cx, cy, ctx.owner, ctx.rec, l) : DirAngle(l.nDir);
}

cCharaBase* PlaceTarget(const FormationCtx& ctx) {
    switch (ctx.rec.nPlaceRef) {
        case 0:
            return ctx.owner.Target(ctx.rec.nAimSlot);
        case 1:
            return World().Heroes().At(0);
        case 2:
            return &ctx.owner;
        default:
            return nullptr;
    }
}

}  // namespace

void SpawnStraightA(const FormationCtx& ctx, ShotLaunch& l) {
    const Sym s(ctx, l);
    const double k = kInvSqrt2;
    const int32_t n = s.n, i = s.i;
    switch (s.code) {
        case DIR_LEFT:
        case DIR_RIGHT:
            l.dBaseX = s.code == DIR_LEFT ? s.sx + s.lo + 1 - s.w : s.sx + s.ro + 1;
            l.dBaseY = s.sy + s.to + s.bh / 2 - (n - 1) * (i / 2) - n * (s.h / 2);
            l.dStepX = 0;
            l.dStepY = i + s.h;
            break;
        case DIR_UP:
        case DIR_DOWN:
            l.dBaseX = s.sx + s.lo + s.bw / 2 - (n - 1) * (i / 2) - n * (s.w / 2);
            l.dBaseY = s.code == DIR_UP ? s.sy + s.to - s.h : s.sy + s.bo + 1;
            l.dStepX = i + s.w;
            l.dStepY = 0;
            break;
        default: {
            int32_t x0 = 0, y0 = 0;
            DiagonalCentre(s, x0, y0);
            // The line runs across the direction.
            const bool falling = s.code == DIR_UP_LEFT || s.code == DIR_DOWN_RIGHT;
            const double across = k * (n - 1) * (i / 2 + s.h / 2);
            l.dBaseX = TruncToInt(x0 - k * (n - 1) * (i / 2 + s.w / 2));
            l.dBaseY = TruncToInt(falling ? y0 + across : y0 - across);
            l.dStepX = TruncToInt(k * (i + s.w));
            l.dStepY = falling ? TruncToInt(-k * (i + s.h)) : TruncToInt(k * (i + s.h));
            break;
        }
    }
    SetSpeedByCode(l, s.code);
    AddOffset(l);
    if (l.nAngle != 0 || ctx.rec.bAim) {
        if (!ctx.rec.bRotatePlacement) {
            const double c =
                AimOrDirection(ctx, l, l.dBaseX + s.w / 2, l.dBaseY + s.h / 2) + l.nAngle;
            SetSpeedAt(l, c);
        } else {
            double cx = 0, cy = 0;
            OwnerCentre(s, l, cx, cy);
            double c = AimOrDirection(ctx, l, cx, cy) + l.nAngle;
            RotatedLaunchPoint(l, ctx.owner, c);
            AddOffset(l);
            if (ctx.rec.bAim) {
                c = FormationAimAngle(l.dBaseX + s.w / 2, l.dBaseY + s.h / 2, ctx.owner, ctx.rec,
                                      l) +
                    l.nAngle;
            }
            const double sn = std::sin(c * kRadPerDegree);
            const double cs = std::cos(c * kRadPerDegree);
            const double e = i / 2 + s.w / 2;
            const double g = i / 2 + s.h / 2;
            const double sign = (sn < 0) != (cs < 0) && sn != 0 && cs != 0 ? -1.0 : 1.0;
            l.dBaseX += sign * -sn * e * (n - 1);
            l.dBaseY += sign * cs * g * (n - 1);
            l.dStepX = sign * sn * (i + s.w);
            l.dStepY = sign * -(i + s.h) * cs;
            l.dVx = -cs * l.dSpeed;
            l.dVy = -sn * l.dSpeed;
        }
    }
    CreateLine(ctx, l, n);
}

void SpawnStraightB(const FormationCtx& ctx, ShotLaunch& l) {
    const Sym s(ctx, l);
    l.dBaseY = s.sy + s.bo - s.h + 1;
    l.dStepX = 0;
    l.dStepY = -(s.i + s.h);
    const bool right = s.code == DIR_RIGHT || s.code == DIR_UP_RIGHT || s.code == DIR_DOWN_RIGHT ||
                       ((s.code == DIR_UP || s.code == DIR_DOWN) && ctx.owner.mv.nFacing != 0);
    l.dBaseX = right ? s.sx + s.ro + 1 : s.sx + s.lo + 1 - s.w;
    SetSpeedByCode(l, s.code);
    AddOffset(l);
    if (l.nAngle != 0 || ctx.rec.bAim) {
        SetSpeedAt(l, AimOrDirection(ctx, l, l.dBaseX + s.w / 2, l.dBaseY + s.h / 2) + l.nAngle);
    }
    CreateLine(ctx, l, s.n);
}

void SpawnSpread(const FormationCtx& ctx, ShotLaunch& l) {
    const Sym s(ctx, l);
    const bool turned = l.nAngle != 0 || ctx.rec.bAim;
    if (!turned || !ctx.rec.bRotatePlacement) {
        const double midY = s.sy + s.to + s.bh / 2 - s.h / 2;
        const double midX = s.sx + s.lo + s.bw / 2 - s.w / 2;
        switch (s.code) {
            case DIR_LEFT:
                l.dBaseX = s.sx + s.lo - s.w + 1, l.dBaseY = midY;
                break;
            case DIR_RIGHT:
                l.dBaseX = s.sx + s.ro + 1, l.dBaseY = midY;
                break;
            case DIR_UP:
                l.dBaseX = midX, l.dBaseY = s.sy + s.to - s.h;
                break;
            case DIR_DOWN:
                l.dBaseX = midX, l.dBaseY = s.sy + s.bo + 1;
                break;
            default: {
                int32_t x0 = 0, y0 = 0;
                DiagonalCentre(s, x0, y0);
                l.dBaseX = x0;
                l.dBaseY = y0;
                break;
            }
        }
    } else {
        double cx = 0, cy = 0;
        OwnerCentre(s, l, cx, cy);
        RotatedLaunchPoint(l, ctx.owner, AimOrDirection(ctx, l, cx, cy) + l.nAngle);
    }
    AddOffset(l);
    const double c = AimOrDirection(ctx, l, l.dBaseX + s.w / 2, l.dBaseY + s.h / 2);
    const double d = ctx.rec.formValues[0];
    const double half = s.n % 2 != 0 ? s.n / 2 : s.n / 2 - 0.5;
    double h = c + l.nAngle - d * half;
    l.nX = TruncToInt(l.dBaseX);
    l.nY = TruncToInt(l.dBaseY);
    for (int k = 0; k < s.n; ++k) {
        SetSpeedAt(l, h);
        CreateAttack(ctx, l);
        h += d;
    }
}

void SpawnThunder(const FormationCtx& ctx, ShotLaunch& l) {
    const cCharaBase* t = PlaceTarget(ctx);
    if (!t) return;
    const Sym s(ctx, l);
    const double k = kInvSqrt2;
    const int32_t tx = t->CentreScreenX();
    const int32_t ty = t->CentreScreenY();
    const int32_t rows = std::min<int32_t>(ctx.rec.formValues[1], kMaxThunderRows);
    const int32_t gap = ctx.rec.formValues[2] * 16;
    const int32_t p = SysThunderNoInterval() ? 0 : s.i;
    switch (s.code) {
        case DIR_LEFT:
        case DIR_RIGHT:
            l.dBaseX = s.code == DIR_LEFT ? s.sx + 640 - s.w : s.sx;
            l.dBaseY = s.sy + ty - s.h / 2 - WrapMul(rows - 1, gap) / 2;
            l.dStepX = s.code == DIR_LEFT ? -(s.w + p) : s.w + p;
            l.dStepY = 0;
            l.nRowStepX = 0;
            l.nRowStepY = gap;
            break;
        case DIR_UP:
        case DIR_DOWN:
            l.dBaseX = s.sx + tx - s.w / 2 - WrapMul(rows - 1, gap) / 2;
            l.dBaseY = s.code == DIR_UP ? s.sy + 480 - s.h : s.sy;
            l.dStepX = 0;
            l.dStepY = s.code == DIR_UP ? -(s.h + p) : s.h + p;
            l.nRowStepX = gap;
            l.nRowStepY = 0;
            break;
        default: {
            const bool left = Leftward(s.code), up = Upward(s.code);
            // Back along the 45-degree line through the target to the view's edge it meets
            // first behind the flight.
            const int32_t d1 = left ? 640 - tx : tx;
            const int32_t d2 = up ? 480 - ty : ty;
            if (d1 < d2) {
                l.dBaseX = TruncToInt(left ? s.sx + 640 - s.w : s.sx);
                l.dBaseY = TruncToInt(s.sy + ty + (up ? d1 - s.h : -d1));
            } else {
                l.dBaseY = TruncToInt(up ? s.sy + 480 - s.h : s.sy);
                l.dBaseX = TruncToInt(s.sx + tx + (left ? d2 - s.w : -d2));
            }
            const int32_t ax = TruncToInt(k * (s.w + p));
            const int32_t ay = TruncToInt(k * (s.h + p));
            l.dStepX = left ? -ax : ax;
            l.dStepY = up ? -ay : ay;
            const int32_t r = TruncToInt(k * gap);
            const bool rising = s.code == DIR_DOWN_LEFT || s.code == DIR_UP_RIGHT;
            l.nRowStepX = r;
            l.nRowStepY = rising ? r : -r;
            const int32_t m = TruncToInt(k * (rows - 1) * gap / 2);
            l.dBaseX -= m;
            l.dBaseY += rising ? -m : m;
            break;
        }
    }
    SetSpeedByCode(l, s.code);
    if (l.nAngle != 0) SetSpeedAt(l, DirAngle(l.nDir) + l.nAngle);
    AddOffset(l);
    double bx = l.dBaseX, by = l.dBaseY;
    for (int obj = 0; obj < s.n; ++obj) {
        int32_t x = TruncToInt(bx), y = TruncToInt(by);
        for (int row = 0; row < rows; ++row) {
            l.nX = x;
            l.nY = y;
            CreateAttack(ctx, l);
            x = WrapAdd(x, l.nRowStepX);
            y = WrapAdd(y, l.nRowStepY);
        }
        bx += l.dStepX;
        by += l.dStepY;
    }
}

void SpawnBurst(const FormationCtx& ctx, ShotLaunch& l) {
    const Sym s(ctx, l);
    // 360 / n of no objects: nothing to spread.
    if (s.n <= 0) return;
    l.dBaseX = s.sx + s.lo + s.bw / 2 - s.w / 2;
    l.dBaseY = s.sy + s.to + s.bh / 2 - s.h / 2;
    AddOffset(l);
    l.nX = TruncToInt(l.dBaseX);
    l.nY = TruncToInt(l.dBaseY);
    int32_t h = DirAngle(l.nDir) + l.nAngle;
    for (int k = 0; k < s.n; ++k) {
        SetSpeedAt(l, h);
        CreateAttack(ctx, l);
        h += 360 / s.n;
    }
}

void SpawnSurround(const FormationCtx& ctx, ShotLaunch& l) {
    const cCharaBase* t = PlaceTarget(ctx);
    if (!t) return;
    const Sym s(ctx, l);
    if (s.n <= 0) return;
    const double d = ctx.rec.formValues[0] * 16.0;
    const double cx = t->CentreScreenX() + s.sx - s.w / 2 + l.nDx;
    const double cy = t->CentreScreenY() + s.sy - s.h / 2 + l.nDy;
    int32_t u = DirAngle(l.nDir) + l.nAngle;
    for (int k = 0; k < s.n; ++k) {
        const double r = u * kRadPerDegree;
        l.nX = TruncToInt(cx + TruncToInt(d * std::cos(r) + 0.5));
        l.nY = TruncToInt(cy + TruncToInt(d * std::sin(r) + 0.5));
        SetSpeedAt(l, u);
        CreateAttack(ctx, l);
        u += 360 / s.n;
    }
}

const std::array<FormationSpawner, kFormationCount> FormationSpawnTable = {
    SpawnStraightA, SpawnStraightB, SpawnSpread, SpawnThunder, SpawnBurst, SpawnSurround};

void RunFormation(const FormationCtx& ctx, ShotLaunch& l) {
    const int kind = ctx.rec.nFormation;
    if (kind >= 0 && kind < kFormationCount) FormationSpawnTable[static_cast<size_t>(kind)](ctx, l);
}
