#pragma once
// The placement engine of the shot command and the three summon commands: a shot record
// names one of six formations, a direction, a count and offsets; the spawner of the formation
// computes each object's start (and launch speed) and hands it to CreateAttack, which makes
// an attack or asks the stage for a block, a character or an item.
#include <array>
#include <cstdint>

#include "actors/attack_launch.h"
#include "data/shot_kinds.h"

class cCharaBase;
struct cEdShot;

// K = 1 / sqrt(2), worked out once.
extern const double kInvSqrt2;

// Direction angle of each direction code (degrees; the launch speed of angle a is
// (-cos a x v, -sin a x v)). Codes 0, 1, 4, 5 and 12 have 0; a code outside the table too.
extern const std::array<int, 13> DirAngleTable;
int DirAngle(int code);

// What a formation works for: the running command's kind (the shot or one of the three
// summons), its owner and record.
struct FormationCtx {
    cCharaBase& owner;
    const cEdShot& rec;
    int cmdKind;
};

// The most a record asks of a formation as the editor and the commands give it: objects per
// volley ("発射数"), volleys after the first ("発射数に対する分身数") and thunder rows ("列の数").
// A record from a damaged file may hold more, up to millions of objects at one command; it is
// held to these.
inline constexpr int kMaxFormationCount = 127;
inline constexpr int kMaxVolleyCopies = 20;
inline constexpr int kMaxThunderRows = 50;

using FormationSpawner = void (*)(const FormationCtx& ctx, ShotLaunch& launch);
extern const std::array<FormationSpawner, kFormationCount> FormationSpawnTable;
// The spawner of the record's formation; a kind outside the table places nothing.
void RunFormation(const FormationCtx& ctx, ShotLaunch& launch);

void SpawnStraightA(const FormationCtx& ctx, ShotLaunch& launch);
void SpawnStraightB(const FormationCtx& ctx, ShotLaunch& launch);
void SpawnSpread(const FormationCtx& ctx, ShotLaunch& launch);
void SpawnThunder(const FormationCtx& ctx, ShotLaunch& launch);
void SpawnBurst(const FormationCtx& ctx, ShotLaunch& launch);
void SpawnSurround(const FormationCtx& ctx, ShotLaunch& launch);

// The direction code of a record's direction choice for an owner facing `facing`;
// `inputCode` is the code the running flow's input gave (choice 12), -1 for none.
int ShotDirCode(const cEdShot& rec, int facing, int inputCode);
// The code a placement is made for: codes without a placement of their own (0 "no move",
// and anything unknown) place as the owner's facing.
int PlacementCode(int code, int facing);

// The angle from map point (x, y) to the owner's target in the record's aim slot (degrees);
// none: 180 facing right, 0 facing left. While the screen scrolls by itself the intercept
// angle, and the launch speed becomes the intercept speed.
int FormationAimAngle(double x, double y, cCharaBase& owner, const cEdShot& rec,
                      ShotLaunch& launch);
// The base position of a formation turned by `angle`: just outside the owner's box on the
// side the angle points to.
void RotatedLaunchPoint(ShotLaunch& launch, cCharaBase& owner, double angle);
// Builds one object of the formation at the launch's position.
void CreateAttack(const FormationCtx& ctx, ShotLaunch& launch);

// The shot command's core: every volley of the record's formation.
void FireShot(cCharaBase& owner, const cEdShot& rec, int inputCode = -1);
// The summon commands' cores: the record's definition placed by its formation, once.
void SummonBlock(cCharaBase& owner, const cEdShot& rec, int inputCode = -1);
void SummonChara(cCharaBase& owner, const cEdShot& rec, int inputCode = -1);
void SummonItem(cCharaBase& owner, const cEdShot& rec, int inputCode = -1);
