#include "actors/actor_math.h"

#include "actors/actor_world.h"
#include "data/stage/stage.h"

double ToAccelPerStep(int32_t hundredths) {
    const cStageData& stage = World().Stage();
    return hundredths * 0.01 / stage.StepsPerFrameSquared;
}

double PerSecToPerStep(double perSecond) {
    return perSecond / World().Stage().StepsPerFrameReal / 60;
}
