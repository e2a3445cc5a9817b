#include "actors/empty_world.h"

#include "actors/world_axes.h"

EmptyWorld::EmptyWorld() {
    SetSpeedLevel(m_stage, m_stage.nHitLevel);
    m_axisX.SetExtent(0, 0);
    m_axisY.SetExtent(1, 0);
}

EmptyWorld& TheEmptyWorld() {
    static EmptyWorld world;
    return world;
}
