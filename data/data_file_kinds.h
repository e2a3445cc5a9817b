#pragma once
// The kinds of data file the program reads, as the data tool sees them: how a file of the kind
// is recognised by its name, how its record is dumped to JSON and built back.
#include <cstdint>
#include <string>
#include <vector>

#include "data/record/data_file.h"
#include "data/record/record_json.h"

struct DataFileKind {
    const char* name;  // "stage", "palette", ...
    const char* description;
    // True for a file name (lower case, no folder) of this kind.
    bool (*matches)(const std::string& lowerName);
    // The file's record as JSON, read as the program reads it.
    LoadStatus (*dump)(const std::vector<uint8_t>& bytes, const std::string& fileName,
                       rec::Json& out);
    // The file's bytes at DATA_VERSION from the record's JSON; throws DataError.
    std::vector<uint8_t> (*build)(const rec::Json& record);
};

const std::vector<DataFileKind>& DataFileKinds();
const DataFileKind* FindDataFileKind(const std::string& name);
// The kind a file name (any folder) belongs to, or null.
const DataFileKind* DataFileKindForFile(const std::string& path);

// Dumps read files on their own by default: references to the databases and the common palette
// stay as stored, flow names and test flows are kept, so that a dump builds back the same file.
// With the project loaded first (LoadProjectForTool), `asPlayer` makes them read as the player
// reads: inherited definitions, repaired references, decoded replay progress.
void SetDumpAsPlayer(bool asPlayer);
