#pragma once
// An actor world that owns its two scroll axes and its four object stores and answers for
// them: the empty world, the play scene and the test worlds build on it.
#include "actors/actor_world.h"
#include "actors/attack.h"
#include "actors/chara_base.h"
#include "actors/item_obj.h"
#include "actors/object_store.h"
#include "actors/scroll_axis.h"

class OwningWorld : public ActorWorld {
public:
    cScrollAxis& AxisX() override { return m_axisX; }
    cScrollAxis& AxisY() override { return m_axisY; }
    ObjectStore<cCharaBase>& Heroes() override { return m_heroes; }
    ObjectStore<cCharaBase>& Charas() override { return m_charas; }
    ObjectStore<cItemObj>& Items() override { return m_items; }
    ObjectStore<cAttack>& Attacks() override { return m_attacks; }

protected:
    cScrollAxis m_axisX;
    cScrollAxis m_axisY;
    ObjectStore<cCharaBase> m_heroes;
    ObjectStore<cCharaBase> m_charas;
    ObjectStore<cItemObj> m_items;
    ObjectStore<cAttack> m_attacks;
};
