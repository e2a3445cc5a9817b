#include "data/record/data_refs.h"

DataRefs& GlobalDataRefs() {
    static DataRefs refs;
    return refs;
}
