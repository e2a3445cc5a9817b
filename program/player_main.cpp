#include "program/player_main.h"

#include "program/front_end_wiring.h"
#include "program/startup.h"
#include "program/startup_sequence.h"

int PlayerMain(int argc, char** argv) {
    InstallFrontEndScenes();
    return RunPlayer(CommandLineOf(argc, argv));
}
