#pragma once
// Builds a data file in memory; the file-level savers write it out in one atomic step.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/record/data_refs.h"
#include "data/record/data_version.h"

struct WriteContext {
    // The layout version written. The program always writes DATA_VERSION; tests write older
    // layouts to build fixtures of old files.
    int32_t version = DATA_VERSION;
    // Records repair and complete themselves before they are written (as every save does).
    // Fixture writers of old layouts turn this off to keep values the current rules would
    // change.
    bool bRepair = true;
    const DataRefs* refs = nullptr;  // null: GlobalDataRefs()

    const DataRefs& Refs() const { return refs ? *refs : GlobalDataRefs(); }
};

class DataWriter {
public:
    DataWriter() = default;
    explicit DataWriter(int32_t version) {
        ctx.version = version;
        ctx.bRepair = version == DATA_VERSION;
    }

    WriteContext ctx;
    std::vector<uint8_t> bytes;

    void Bytes(const void* data, size_t n) {
        if (n == 0) return;
        const size_t at = bytes.size();
        bytes.resize(at + n);
        std::memcpy(bytes.data() + at, data, n);
    }
    template <class T>
    void Value(T v) {
        Bytes(&v, sizeof v);
    }
    void I8(int8_t v) { Value(v); }
    void U8(uint8_t v) { Value(v); }
    void I16(int16_t v) { Value(v); }
    void I32(int32_t v) { Value(v); }
    void F64(double v) { Value(v); }
    void Zeros(size_t n) { bytes.resize(bytes.size() + n); }
    // A text in the record encoding; the text is cut at its first zero byte first.
    void Text(const std::string& text);
};

// Cuts a text at its first zero byte, as every save does (in memory too).
inline void CutAtZero(std::string& text) {
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
}
