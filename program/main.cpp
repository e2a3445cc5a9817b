// quorvex: plays the game project in the current folder. The whole command line is the path
// of a stage file to play directly.
#include "program/player_main.h"

int main(int argc, char** argv) {
    return PlayerMain(argc, argv);
}
