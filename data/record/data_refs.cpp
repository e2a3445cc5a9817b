#include "data/record/data_refs.h"

#include "data/stage/palette.h"
#include "data/stage/stage_loader.h"

DataRefs& GlobalDataRefs() {
    static DataRefs refs = [] {
        DataRefs r;
        r.common = CommonPalette().View();
        r.stage = LoadedStage().View();
        return r;
    }();
    return refs;
}
