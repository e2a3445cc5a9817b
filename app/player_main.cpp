#include "app/player_main.h"

#include <cstdio>

int PlayerMain(int argc, char** argv) {
    std::fprintf(stderr, "quorvex: start-up is not wired yet\n");
    return 1;
}
