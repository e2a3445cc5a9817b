#include "app/player_main.h"

#include "app/startup.h"
#include "app/startup_sequence.h"

int PlayerMain(int argc, char** argv) { return RunPlayer(CommandLineOf(argc, argv)); }
