#include "actors/actor_world.h"

#include <algorithm>

#include "actors/empty_world.h"
#include "actors/scroll_axis.h"
#include "actors/world_axes.h"
#include "app/input.h"

namespace {

ActorWorld* installedWorld = nullptr;
const cScrollAxis* installedAxisX = nullptr;
const cScrollAxis* installedAxisY = nullptr;

}  // namespace

const cInput& ActorWorld::Pad() {
    static const cInput idle;
    return idle;
}

ActorWorld& World() {
    return installedWorld ? *installedWorld : TheEmptyWorld();
}

ActorWorld* SetActorWorld(ActorWorld* world) {
    ActorWorld* previous = installedWorld ? installedWorld : &TheEmptyWorld();
    installedWorld = world;
    installedAxisX = world ? &world->AxisX() : nullptr;
    installedAxisY = world ? &world->AxisY() : nullptr;
    return previous;
}

const cScrollAxis& InstalledAxisX() {
    return installedAxisX ? *installedAxisX : TheEmptyWorld().AxisX();
}

const cScrollAxis& InstalledAxisY() {
    return installedAxisY ? *installedAxisY : TheEmptyWorld().AxisY();
}

int MapCellIndex(int column, int row) {
    ActorWorld& world = World();
    const cScrollAxis& ax = world.AxisX();
    const cScrollAxis& ay = world.AxisY();
    if (ax.nMapBlocks <= 0 || ay.nMapBlocks <= 0) return -1;
    column = std::clamp(column, 0, ax.nMapBlocks - 1);
    row = std::clamp(row, 0, ay.nMapBlocks - 1);
    return world.CellIndex(column, row);
}
