#include "play/next_stage.h"

#include "base/path_helpers.h"
#include "base/path_table.h"

int MakeNextStagePath(std::string& out, const NextStageSource& source, int32_t number) {
    out.clear();
    if (source.bSeries == 0 || number == 0) return 0;
    const char* ext = ExtTable[EXT_STAGE];
    std::string wanted;
    if (!source.nextFileName.empty()) {
        // Both names end in the "." that replaced their extension.
        wanted = source.nextFileName.substr(0, source.nextFileName.size() - 1) + "." + ext;
    } else {
        // A stage without a base name has no series to continue.
        if (source.baseName.empty()) return 0;
        wanted = source.baseName.substr(0, source.baseName.size() - 1) + "-" +
                 std::to_string(number) + "." + ext;
    }
    std::string found;
    if (!FindNumberedFile(found, wanted, ext)) return 0;
    out = found;
    return 1;
}

int IsLastStage(const NextStageSource& source, int32_t number) {
    std::string path;
    return MakeNextStagePath(path, source, number) ? 0 : 1;
}
