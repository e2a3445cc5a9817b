#include "data/record/data_reader.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "base/report_log.h"

namespace {

std::string FormatV(const char* format, va_list args) {
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

std::atomic<bool> g_keepTestFlows{false};

}  // namespace

void SetKeepTestFlows(bool keep) {
    g_keepTestFlows = keep;
}
bool KeepTestFlows() {
    return g_keepTestFlows;
}

void ReadContext::NoteRepair(const char* format, ...) const {
    if (nRepairs++ > 0) return;
    va_list args;
    va_start(args, format);
    firstRepair = FormatV(format, args);
    va_end(args);
}

DataReader::DataReader(const uint8_t* data, size_t size, std::string fileName)
    : m_data(data), m_size(size), m_fileName(std::move(fileName)) {}

int32_t DataReader::Count(size_t minElementBytes, int32_t cap) {
    const int32_t n = I32();
    if (n < 0) Fail("negative count %d", n);
    if (n > cap) Fail("count %d above the limit %d", n, cap);
    if (minElementBytes > 0 && static_cast<size_t>(n) > Remaining() / minElementBytes) {
        Fail("count %d does not fit in the %zu bytes left", n, Remaining());
    }
    return n;
}

std::string DataReader::Text() {
    const int32_t length = I32();
    if (length == 1) return std::string();
    if (length < 1) Fail("text length %d", length);
    if (length > kMaxTextBytes) Fail("text length %d above the limit", length);
    if (static_cast<size_t>(length) > Remaining()) {
        Fail("text length %d beyond the end of the file", length);
    }
    const char* begin = reinterpret_cast<const char*>(m_data + m_pos);
    m_pos += static_cast<size_t>(length);
    return std::string(begin, strnlen(begin, static_cast<size_t>(length)));
}

std::string DataReader::Where() const {
    std::string where;
    for (const PathPart& part : m_path) {
        if (!where.empty() && part.name[0] != '\0') where += '.';
        where += part.name;
        if (part.index >= 0) where += "[" + std::to_string(part.index) + "]";
    }
    return where;
}

void ReadContext::Fail(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    std::string what = FormatV(format, args);
    va_end(args);
    if (reader) reader->FailText(what);
    throw DataError(what);
}

void DataReader::Fail(const char* format, ...) const {
    va_list args;
    va_start(args, format);
    std::string what = FormatV(format, args);
    va_end(args);
    FailText(what);
}

void DataReader::FailText(const std::string& what) const {
    std::string message = m_fileName + ": offset " + std::to_string(m_pos);
    const std::string where = Where();
    if (!where.empty()) message += ", " + where;
    throw DataError(message + ": " + what);
}

void DataReader::Warn(const char* format, ...) {
    if (m_warned) return;
    m_warned = true;
    va_list args;
    va_start(args, format);
    std::string what = FormatV(format, args);
    va_end(args);
    const std::string where = Where();
    WriteReport("%s: offset %zu, %s: %s", m_fileName.c_str(), m_pos, where.c_str(), what.c_str());
}

void DataReader::Truncated(size_t n) {
    Fail("file ends %zu bytes early", n - (m_size - m_pos));
}
