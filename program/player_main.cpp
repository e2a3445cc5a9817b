#include "program/player_main.h"

#include "engine/engine_flow_runner.h"
#include "program/front_end_wiring.h"
#include "program/play_wiring.h"
#include "program/startup.h"
#include "program/startup_sequence.h"

int PlayerMain(int argc, char** argv) {
    // Characters reach the engine through the actors' flow runner.
    SetFlowRunner(&EngineFlows());
    InstallFrontEndScenes();
    InstallPlayScene();
    return RunPlayer(CommandLineOf(argc, argv));
}
