#include "program/player_main.h"

#include "program/startup.h"
#include "program/startup_sequence.h"
#include "program/wiring.h"

int PlayerMain(int argc, char** argv) {
    InstallWiring();
    return RunPlayer(CommandLineOf(argc, argv));
}
