#include "data/user/launcher_settings.h"

cLauncherSettings LauncherSettings;
