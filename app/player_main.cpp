#include "app/player_main.h"

#include "app/startup.h"

int PlayerMain(int argc, char** argv) {
    if (!StartupOpenLogs()) return 1;
    StartupWriteReportHeader();

    StartupSeedRandom();
    if (!StartupDefaultData()) return 1;
    StartupCreateFolders();
    // The project's key table comes with its system data; until that is loaded, the keys of
    // a fresh project.
    StartupReadSystemIni(DefaultIniKeyTable());
    StartupApplyCommandLine(CommandLineOf(argc, argv));
    return 0;
}
