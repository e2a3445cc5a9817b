#pragma once
// A bounded reader over one data file held in memory. Every read checks the bytes left; a
// count, length or nesting that the file cannot hold throws DataError, which names the file,
// the offset and the record path ("stage.charas[3].flows[2]"). The file-level loaders catch it
// and turn it into a failed load, so callers still see errors as return values.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/record/data_refs.h"
#include "data/record/data_version.h"

// Limits that no file written by the construction tool comes near.
inline constexpr int32_t kMaxRecordCount = 1'000'000;  // records in one list
inline constexpr int32_t kMaxValueCount = 4'000'000;   // plain values in one list
inline constexpr int32_t kMaxTextBytes = 16 << 20;     // one text
inline constexpr int kMaxRecordDepth = 64;             // records inside records

class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

class DataReader;

// Whether loads keep the flows marked for test play: the authoring tool started the program,
// or the project's system data keeps them. Start-up sets it once the system data is read; a
// ReadContext starts from it.
void SetKeepTestFlows(bool keep);
bool KeepTestFlows();

// What a read needs besides the bytes: the file's version (every nested record uses it) and
// the project settings that decide how records normalise themselves.
struct ReadContext {
    int32_t version = DATA_VERSION;
    bool bStripCR = true;                   // carriage returns are removed from loaded texts
    bool bKeepTestFlows = KeepTestFlows();  // flows marked for test play stay
    // The player drops flow names at load (it never shows them); the data tool keeps them so
    // that a dump builds back the same file.
    bool bKeepFlowNames = false;
    const DataRefs* refs = nullptr;  // null: GlobalDataRefs()
    int depth = 0;
    // Checked between the records of a list: true stops the read (a load whose thread is asked
    // to end), as damage would.
    bool (*cancelled)() = nullptr;
    // Values from the file that a record had to repair (an index out of its range): counted
    // and the first described, for one report-log line per file.
    mutable int nRepairs = 0;
    mutable std::string firstRepair;

    const DataRefs& Refs() const { return refs ? *refs : GlobalDataRefs(); }
    void NoteRepair(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // The reader of the file being read, for records that find their contents do not hold
    // together after reading them (Fail throws DataError naming the file and place).
    const DataReader* reader = nullptr;
    [[noreturn]] void Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

class DataReader {
public:
    DataReader(const uint8_t* data, size_t size, std::string fileName);
    explicit DataReader(const std::vector<uint8_t>& bytes, std::string fileName = "(memory)")
        : DataReader(bytes.data(), bytes.size(), std::move(fileName)) {}

    ReadContext ctx;

    size_t Remaining() const { return m_size - m_pos; }
    const std::string& FileName() const { return m_fileName; }

    void Bytes(void* out, size_t n) {
        Need(n);
        if (n == 0) return;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
    }
    template <class T>
    T Value() {
        T v;
        Bytes(&v, sizeof v);  // the files are little-endian, as is every machine we build for
        return v;
    }
    int8_t I8() { return Value<int8_t>(); }
    uint8_t U8() { return Value<uint8_t>(); }
    int16_t I16() { return Value<int16_t>(); }
    int32_t I32() { return Value<int32_t>(); }
    double F64() { return Value<double>(); }
    void Skip(size_t n) {
        Need(n);
        m_pos += n;
    }

    // A list count: 0 <= n <= cap, and n elements of at least `minElementBytes` each must fit
    // in the bytes left.
    int32_t Count(size_t minElementBytes, int32_t cap = kMaxRecordCount);
    // One text in the record encoding: int32 L (text length + 1); L = 1 is the empty text,
    // otherwise L bytes follow and the text ends at the first zero byte.
    std::string Text();

    [[noreturn]] void Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    [[noreturn]] void FailText(const std::string& what) const;
    // A damage the layout survives (a surplus member count): one report-log line per file.
    void Warn(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The record path of error messages: a scope per named field or list element.
    class Scope {
    public:
        Scope(DataReader& in, const char* name, int32_t index = -1) : m_in(in) {
            m_in.m_path.push_back({name, index});
        }
        ~Scope() { m_in.m_path.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DataReader& m_in;
    };
    // Counts one level of records inside records; too deep a nesting is damage.
    class Depth {
    public:
        explicit Depth(DataReader& in) : m_in(in) {
            if (++m_in.ctx.depth > kMaxRecordDepth) m_in.Fail("records nested too deeply");
        }
        ~Depth() { --m_in.ctx.depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        DataReader& m_in;
    };

    std::string Where() const;

private:
    void Need(size_t n) {
        if (n > m_size - m_pos) Truncated(n);
    }
    [[noreturn]] void Truncated(size_t n);

    struct PathPart {
        const char* name;
        int32_t index;
    };
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    std::string m_fileName;
    std::vector<PathPart> m_path;
    bool m_warned = false;
};
