#include "program/player_main.h"

#include "program/startup.h"
#include "program/startup_sequence.h"

int PlayerMain(int argc, char** argv) {
    return RunPlayer(CommandLineOf(argc, argv));
}
