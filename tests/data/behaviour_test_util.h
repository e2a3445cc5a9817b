#pragma once
// Fixture helpers for the behaviour records: write a record at an old layout version with our
// writer (no repairs, so stored values stay as given) and read it back as the program does.
#include <gtest/gtest.h>

#include "data/record/data_file.h"
#include "data/record/save_object.h"

namespace datatest {

template <class R>
std::vector<uint8_t> WriteAt(R record, int32_t version) {
    WriteContext options;
    options.version = version;
    options.bRepair = false;
    return record.ToFileBytes(options);
}

template <class R>
LoadStatus ReadInto(const std::vector<uint8_t>& bytes, R& out, const ReadContext& options = {}) {
    return ReadDataBytes(bytes.data(), bytes.size(), "fixture.dat", options,
                         [&](DataReader& in) { rec::ReadRecord(in, out); });
}

// The record as a file of `version` would hold it, read back.
template <class R>
R ReadAt(const R& source, int32_t version, const ReadContext& options = {}) {
    R out;
    const LoadStatus status = ReadInto(WriteAt(source, version), out, options);
    EXPECT_TRUE(status.Ok()) << status.detail;
    return out;
}

}  // namespace datatest
