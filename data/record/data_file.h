#pragma once
// Data files: an int32 version, then what the owning loader reads. Loads read the whole file,
// refuse newer versions and damaged contents (nothing is changed then); saves build the file
// in memory and replace the old one atomically.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/record/data_reader.h"
#include "data/record/data_writer.h"

enum class LoadResult {
    Ok,
    Missing,     // the file does not exist
    Unreadable,  // the file is there but cannot be read (permission, I/O error, not a file)
    Folder,      // a folder has the file's name: no file of any kind, and nothing to keep aside
    Newer,       // its version is above DATA_VERSION
    Damaged,     // its contents do not hold together (detail says where)
};

struct LoadStatus {
    LoadResult result = LoadResult::Missing;
    int32_t version = 0;  // the file's version, when it could be read
    std::string detail;   // what failed, naming the file (CP932)
    bool Ok() const { return result == LoadResult::Ok; }
};

// Reads a data file from memory: version check, then `readContent` with a reader at the file's
// version (the other settings from `options`). Any DataError becomes Damaged.
LoadStatus ReadDataBytes(const uint8_t* data, size_t size, const std::string& fileName,
                         const ReadContext& options,
                         const std::function<void(DataReader&)>& readContent);
// The bytes of the file at a program path; false when it cannot be read, with `status` saying
// why: Missing only for a name that is not there, Folder for a folder, Unreadable for anything
// else (a pipe, a device, no permission), and the detail naming the file and the reason.
bool ReadDataFileBytes(const std::string& path, std::vector<uint8_t>& bytes, LoadStatus& status);
// The same for a file; `path` is a program path (CP932, backslashes allowed). An empty path
// names the file "err", as the program always did.
LoadStatus ReadDataFile(const std::string& path, const ReadContext& options,
                        const std::function<void(DataReader&)>& readContent);

// Builds a data file in memory: the version, then `writeContent`.
std::vector<uint8_t> BuildDataBytes(const WriteContext& options,
                                    const std::function<void(DataWriter&)>& writeContent);
// Why a save did not happen: the report-log line (naming the real file and the failed step)
// and the system's error number (0 when none is known).
struct SaveError {
    std::string detail;
    int code = 0;
};

// Builds and saves a data file at DATA_VERSION through a temporary file and a rename; false
// (old file untouched) when any step fails, with `error` saying why. A file that failed to load
// earlier is kept aside first (unusable_files.h).
bool WriteDataFile(const std::string& path, const std::function<void(DataWriter&)>& writeContent,
                   SaveError* error = nullptr, const WriteContext& options = {});

// The real file for a program path.
std::string DataFilePath(const std::string& path);
