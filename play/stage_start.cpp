#include "play/stage_start.h"

#include "app/stage_load_report.h"
#include "base/guarded_access.h"
#include "base/path_helpers.h"
#include "data/stage/stage_loader.h"
#include "data/system/system_data.h"
#include "data/system/system_tables.h"
#include "data/user/user_data.h"

namespace {
cEdChara g_savedHero;
}  // namespace

const cEdChara& SavedHeroRecord() {
    return g_savedHero;
}

bool StartStageFile(const std::string& path, bool fromCommandLine) {
    // The path may be the progress record's own text, which the reset below clears.
    const std::string name = path;
    const StageLoadResult loaded = LoadStage(name, false, &StagePlayCopy(), &g_savedHero);
    // A file that does not load leaves the progress as it was: the title stays usable. A
    // stage started at once has no title behind it to tell the player: it is told as play
    // tells any stage that does not load (a damaged file also closes the program).
    if (!loaded.Ok()) {
        if (fromCommandLine) ReportStageLoad(loaded);
        return false;
    }
    UserData.Reset();
    UserData.nStageIndex = 1;
    UserData.nStageNumber = 1;
    if (fromCommandLine || cVector::At(SystemData.UnlimitedByType, GAMETYPE_FREE) != 0) {
        UserData.nStartLives = UNLIMITED_LIVES;
        UserData.nLives = UNLIMITED_LIVES;
    } else {
        UserData.nStartLives = cVector::At(SystemData.LivesByType, GAMETYPE_FREE);
        UserData.nLives = UserData.nStartLives - 1;
    }
    std::string relative = loaded.path;
    MakeRelativePath(relative);
    UserData.SetNextStageName(relative.c_str(), UserData.nSuffixOn, UserData.nSuffixA,
                              UserData.nSuffixB);
    return true;
}

bool LoadNextStageFile(const std::string& path) {
    return LoadStage(path, false, &StagePlayCopy(), &g_savedHero).Ok();
}
