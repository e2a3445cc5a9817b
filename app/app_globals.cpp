#include "app/app_globals.h"

std::atomic<int> bFromTool{0};
std::atomic<int> bAppReady{0};
std::atomic<int> bAppActive{1};
int bWindowed = 1;
int nColorBits = 32;
int bBltPresent = 0;
int bDirectStage = 0;
