#include "data/data_file_kinds.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/behaviour/flow_set.h"
#include "data/stage/palette.h"
#include "data/stage/replay.h"
#include "data/stage/stage.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The extension of a file name (after its last dot), or empty.
std::string Extension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsStageName(const std::string& name) {
    const std::string ext = Extension(name);
    if (ext == "stg4") return true;
    return ext.size() == 8 && ext.compare(0, 5, "stg4_") == 0 &&
           std::isdigit(static_cast<unsigned char>(ext[5])) &&
           std::isdigit(static_cast<unsigned char>(ext[6])) &&
           std::isdigit(static_cast<unsigned char>(ext[7]));
}

bool IsPaletteName(const std::string& name) { return Extension(name) == "cplt4"; }
bool IsReplayName(const std::string& name) { return Extension(name).compare(0, 5, "rpl4_") == 0; }
bool IsFlowSetName(const std::string& name) { return Extension(name) == "flw4"; }

// The tool reads files on their own: without the project's databases and common palette, the
// references to them stay as stored.
template <class R>
LoadStatus DumpStandalone(const std::vector<uint8_t>& bytes, const std::string& fileName,
                          rec::Json& out) {
    static const DataRefs kUnknown;
    ReadContext options;
    options.refs = &kUnknown;
    options.bKeepTestFlows = true;
    options.bKeepFlowNames = true;
    R record;
    LoadStatus status = ReadDataBytes(bytes.data(), bytes.size(), fileName, options,
                                      [&](DataReader& in) { rec::ReadRecord(in, record); });
    if (status.Ok()) out = rec::RecordToJson(record);
    return status;
}

template <class R>
std::vector<uint8_t> BuildStandalone(const rec::Json& json) {
    static const DataRefs kUnknown;
    R record;
    rec::RecordFromJson(json, record);
    WriteContext options;
    options.refs = &kUnknown;
    return BuildDataBytes(options, [&](DataWriter& out) { rec::WriteRecord(out, record); });
}

}  // namespace

const std::vector<DataFileKind>& DataFileKinds() {
    static const std::vector<DataFileKind> kinds = {
        {"stage", "stage file (*.stg4_NNN)", &IsStageName, &DumpStandalone<cStageData>,
         &BuildStandalone<cStageData>},
        {"palette", "common palette (*.cplt4)", &IsPaletteName, &DumpStandalone<cEdPalette>,
         &BuildStandalone<cEdPalette>},
        {"replay", "replay file (*.rpl4_842)", &IsReplayName, &DumpStandalone<cReplayFile>,
         &BuildStandalone<cReplayFile>},
        {"flows", "flows and commands on their own (*.flw4)", &IsFlowSetName,
         &DumpStandalone<cFlowSet>, &BuildStandalone<cFlowSet>},
    };
    return kinds;
}

const DataFileKind* FindDataFileKind(const std::string& name) {
    for (const DataFileKind& kind : DataFileKinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

const DataFileKind* DataFileKindForFile(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string name = Lower(slash == std::string::npos ? path : path.substr(slash + 1));
    for (const DataFileKind& kind : DataFileKinds()) {
        if (kind.matches(name)) return &kind;
    }
    return nullptr;
}
