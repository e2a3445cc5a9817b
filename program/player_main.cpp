#include "program/player_main.h"

#include "actors/obj_graphic.h"
#include "data/stage/definition.h"
#include "engine/engine_flow_runner.h"
#include "program/front_end_wiring.h"
#include "program/startup.h"
#include "program/startup_sequence.h"

int PlayerMain(int argc, char** argv) {
    // Characters reach the engine through the actors' flow runner.
    SetFlowRunner(&EngineFlows());
    // Block records draw their icons through the actors' sheet cells.
    SetBlockIconDrawer(&DrawBlockIcon);
    InstallFrontEndScenes();
    return RunPlayer(CommandLineOf(argc, argv));
}
