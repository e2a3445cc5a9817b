#include "engine/code/code_world.h"

#include <cstring>

int32_t ReadCodeStorage(const CodeStorage& storage) {
    switch (storage.nWidth) {
        case CODE_WIDTH_BYTE: {
            int8_t value;
            std::memcpy(&value, storage.pValue, sizeof value);
            return value;
        }
        case CODE_WIDTH_SHORT: {
            int16_t value;
            std::memcpy(&value, storage.pValue, sizeof value);
            return value;
        }
        default: {
            int32_t value;
            std::memcpy(&value, storage.pValue, sizeof value);
            return value;
        }
    }
}

void WriteCodeStorage(const CodeStorage& storage, int32_t value) {
    switch (storage.nWidth) {
        case CODE_WIDTH_BYTE: {
            const int8_t narrow = static_cast<int8_t>(value);
            std::memcpy(storage.pValue, &narrow, sizeof narrow);
            break;
        }
        case CODE_WIDTH_SHORT: {
            const int16_t narrow = static_cast<int16_t>(value);
            std::memcpy(storage.pValue, &narrow, sizeof narrow);
            break;
        }
        default:
            std::memcpy(storage.pValue, &value, sizeof value);
            break;
    }
}
