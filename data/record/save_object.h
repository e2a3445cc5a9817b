#pragma once
// cSaveObject: the base of every stored record. A record class derives from cSaveObject<itself>
// and lists its layout once (record_layout.h); this base gives it the operations every record
// has, all driven by that list.
#include <string>
#include <utility>

#include "data/record/data_file.h"
#include "data/record/record_bytes.h"
#include "data/record/record_walk.h"
#include "data/record/user_file_notices.h"

template <class R>
class cSaveObject {
public:
    // Every registered member at DATA_VERSION to zero, every registered text empty; lists stay.
    void Clear() { rec::ClearRegistered(Self()); }
    // The registered members and texts of another record of the class; lists stay.
    void CopyFrom(const R& other) { rec::CopyRegistered(Self(), other); }

    // What the record holds on the heap, by its layout (record_bytes.h).
    int64_t HeapBytes() const { return rec::RecordHeapBytes(static_cast<const R&>(*this)); }

    // One record at the reader's / writer's version.
    void Load(DataReader& in) { rec::ReadRecord(in, Self()); }
    void Save(DataWriter& out) { rec::WriteRecord(out, Self()); }

    // One record in a file of its own. On failure the record is unchanged.
    bool LoadFromFile(const std::string& path, LoadStatus* status = nullptr,
                      const ReadContext& options = {}) {
        R loaded;
        LoadStatus result =
            ReadDataFile(path, options, [&](DataReader& in) { rec::ReadRecord(in, loaded); });
        if (result.Ok()) Self() = std::move(loaded);
        const bool ok = result.Ok();
        if (status) *status = std::move(result);
        return ok;
    }
    bool SaveToFile(const std::string& path, std::string* error = nullptr) {
        SaveError failure;
        const bool saved = WriteDataFile(
            path, [&](DataWriter& out) { rec::WriteRecord(out, Self()); }, &failure);
        if (!saved && error) *error = std::move(failure.detail);
        return saved;
    }
    // The same for a file of the player's own (progress, options, rankings, replay): a failure
    // is also put before the player (user_file_notices.h).
    bool SaveUserFile(const std::string& path) {
        return WriteUserFile(path, [&](DataWriter& out) { rec::WriteRecord(out, Self()); });
    }

    // The record alone as file bytes (version header included), at any layout version.
    std::vector<uint8_t> ToFileBytes(const WriteContext& options = {}) {
        return BuildDataBytes(options, [&](DataWriter& out) { rec::WriteRecord(out, Self()); });
    }

private:
    R& Self() { return static_cast<R&>(*this); }
};

// Insert-a-gap helpers of version upgrades: entries k .. n-2 move one place up (the last is
// lost), entry k keeps its value for the caller to overwrite, the size stays. An index at or
// beyond the end changes nothing.
template <class T>
void ShiftUp(std::vector<T>& list, size_t k) {
    if (k >= list.size()) return;
    for (size_t i = list.size() - 1; i > k; --i) list[i] = list[i - 1];
}
inline void ShiftBytesUp(std::vector<uint8_t>& list, size_t k) {
    ShiftUp(list, k);
}
