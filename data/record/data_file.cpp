#include "data/record/data_file.h"

#include "base/report_log.h"
#include "data/record/unusable_files.h"
#include "platform/file_io.h"
#include "platform/file_path.h"

std::string DataFilePath(const std::string& path) {
    return platform::ResolvePath(path.empty() ? std::string("err") : path);
}

LoadStatus ReadDataBytes(const uint8_t* data, size_t size, const std::string& fileName,
                         const ReadContext& options,
                         const std::function<void(DataReader&)>& readContent) {
    LoadStatus status;
    DataReader in(data, size, fileName);
    in.ctx = options;
    in.ctx.depth = 0;
    in.ctx.reader = &in;
    try {
        if (size < 4) in.Fail("too short for a data file");
        status.version = in.I32();
        if (status.version > DATA_VERSION) {
            status.result = LoadResult::Newer;
            status.detail = fileName + ": data version " + std::to_string(status.version) +
                            " is newer than " + std::to_string(DATA_VERSION);
            return status;
        }
        in.ctx.version = status.version;
        readContent(in);
        if (in.Remaining() > 0) {
            WriteReport("%s: %zu bytes after the end of the data ignored", fileName.c_str(),
                        in.Remaining());
        }
        if (in.ctx.nRepairs > 0) {
            WriteReport("%s: %d out-of-range values repaired (first: %s)", fileName.c_str(),
                        in.ctx.nRepairs, in.ctx.firstRepair.c_str());
        }
        status.result = LoadResult::Ok;
    } catch (const DataError& error) {
        status.result = LoadResult::Damaged;
        status.detail = error.what();
    } catch (const std::bad_alloc&) {
        status.result = LoadResult::Damaged;
        status.detail = fileName + ": out of memory while reading";
    }
    return status;
}

bool ReadDataFileBytes(const std::string& path, std::vector<uint8_t>& bytes, LoadStatus& status) {
    std::string error;
    const platform::ReadOutcome read =
        platform::ReadWholeFileOutcome(DataFilePath(path), bytes, &error);
    if (read == platform::ReadOutcome::Ok) return true;
    status.result = read == platform::ReadOutcome::Missing ? LoadResult::Missing
                    : platform::DirectoryExists(path)      ? LoadResult::Folder
                                                           : LoadResult::Unreadable;
    status.detail = platform::FileSystemNameToCp932(error);
    return false;
}

LoadStatus ReadDataFile(const std::string& path, const ReadContext& options,
                        const std::function<void(DataReader&)>& readContent) {
    const std::string name = path.empty() ? std::string("err") : path;
    std::vector<uint8_t> bytes;
    LoadStatus status;
    if (!ReadDataFileBytes(name, bytes, status)) return status;
    return ReadDataBytes(bytes.data(), bytes.size(), name, options, readContent);
}

std::vector<uint8_t> BuildDataBytes(const WriteContext& options,
                                    const std::function<void(DataWriter&)>& writeContent) {
    DataWriter out;
    out.ctx = options;
    out.I32(options.version);
    writeContent(out);
    return std::move(out.bytes);
}

bool WriteDataFile(const std::string& path, const std::function<void(DataWriter&)>& writeContent,
                   SaveError* error, const WriteContext& options) {
    const std::vector<uint8_t> bytes = BuildDataBytes(options, writeContent);
    const std::string real = DataFilePath(path);
    if (!KeepNotedFileAside(real, error)) return false;
    std::string why;
    int code = 0;
    if (!platform::WriteFileAtomically(real, bytes, &why, &code)) {
        if (error) *error = {platform::FileSystemNameToCp932(why), code};
        WriteReport("%s", platform::FileSystemNameToCp932(why).c_str());
        return false;
    }
    return true;
}
