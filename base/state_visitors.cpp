#include "base/state_visitors.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fnv_hash.h"
#include "platform/text_encoding.h"

namespace state {
namespace {

void AppendEscaped(std::string& out, std::string_view utf8) {
    out += '"';
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", byte);
            out += code;
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string HexText(uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::string FormatDouble(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// ---- JsonWriter ----

void JsonWriter::Key(std::string_view name) {
    if (m_levels.empty()) return;
    Level& level = m_levels.back();
    if (!level.bFirst) m_strText += ',';
    level.bFirst = false;
    if (level.bArray) return;
    AppendEscaped(m_strText, name);
    m_strText += ':';
}

void JsonWriter::BeginObject(std::string_view name) {
    Key(name);
    m_strText += '{';
    m_levels.push_back({false, true});
}

void JsonWriter::EndObject() {
    m_strText += '}';
    if (!m_levels.empty()) m_levels.pop_back();
}

void JsonWriter::BeginArray(std::string_view name) {
    Key(name);
    m_strText += '[';
    m_levels.push_back({true, true});
}

void JsonWriter::EndArray() {
    m_strText += ']';
    if (!m_levels.empty()) m_levels.pop_back();
}

void JsonWriter::Int(std::string_view name, int64_t value) {
    Key(name);
    m_strText += std::to_string(value);
}

void JsonWriter::UInt(std::string_view name, uint64_t value) {
    Key(name);
    m_strText += std::to_string(value);
}

void JsonWriter::Real(std::string_view name, double value) {
    Key(name);
    if (std::isnan(value))
        m_strText += "\"NaN\"";
    else if (std::isinf(value))
        m_strText += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else
        m_strText += FormatDouble(value);
}

void JsonWriter::Bool(std::string_view name, bool value) {
    Key(name);
    m_strText += value ? "true" : "false";
}

void JsonWriter::Text(std::string_view name, std::string_view cp932) {
    Key(name);
    AppendEscaped(m_strText, platform::Cp932ToUtf8(cp932));
}

void JsonWriter::Hex(std::string_view name, uint64_t value, int digits) {
    Key(name);
    m_strText += '"' + HexText(value, digits) + '"';
}

void JsonWriter::Null(std::string_view name) {
    Key(name);
    m_strText += "null";
}

void JsonWriter::Raw(std::string_view name, std::string_view json) {
    Key(name);
    m_strText += json;
}

std::string JsonWriter::Take() {
    std::string text;
    text.swap(m_strText);
    m_levels.clear();
    return text;
}

// ---- Digest ----

void Digest::Tag(char kind, std::string_view name) {
    m_nHash = Fnv1a64Le(static_cast<uint8_t>(kind), 1, m_nHash);
    m_nHash = Fnv1a64(reinterpret_cast<const uint8_t*>(name.data()), name.size(), m_nHash);
    m_nHash = Fnv1a64Le(0, 1, m_nHash);  // the name ends here
}

void Digest::Bytes(uint64_t value, int count) {
    m_nHash = Fnv1a64Le(value, count, m_nHash);
}

void Digest::BeginObject(std::string_view name) {
    Tag('{', name);
}
void Digest::EndObject() {
    Tag('}', {});
}
void Digest::BeginArray(std::string_view name) {
    Tag('[', name);
}
void Digest::EndArray() {
    Tag(']', {});
}
void Digest::Int(std::string_view name, int64_t value) {
    Tag('i', name);
    Bytes(static_cast<uint64_t>(value), 8);
}
void Digest::UInt(std::string_view name, uint64_t value) {
    Tag('u', name);
    Bytes(value, 8);
}
void Digest::Real(std::string_view name, double value) {
    Tag('d', name);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes(bits, 8);
}
void Digest::Bool(std::string_view name, bool value) {
    Tag('b', name);
    Bytes(value ? 1 : 0, 1);
}
void Digest::Text(std::string_view name, std::string_view cp932) {
    Tag('s', name);
    Bytes(cp932.size(), 8);
    m_nHash = Fnv1a64(reinterpret_cast<const uint8_t*>(cp932.data()), cp932.size(), m_nHash);
}
void Digest::Hex(std::string_view name, uint64_t value, int) {
    UInt(name, value);
}
void Digest::Null(std::string_view name) {
    Tag('0', name);
}

// ---- Dump ----

std::string Dump::Label(std::string_view name) {
    if (!m_arrayIndex.empty() && m_arrayIndex.back() >= 0)
        return "[" + std::to_string(m_arrayIndex.back()++) + "]";
    return std::string(name);
}

void Dump::Line(std::string_view name, const std::string& value) {
    const std::string label = Label(name);
    m_strText.append(m_arrayIndex.size() * 2, ' ');
    m_strText += label + ": " + value + "\n";
}

void Dump::BeginObject(std::string_view name) {
    const std::string label = Label(name);
    m_strText.append(m_arrayIndex.size() * 2, ' ');
    m_strText += label + ":\n";
    m_arrayIndex.push_back(-1);
}
void Dump::EndObject() {
    if (!m_arrayIndex.empty()) m_arrayIndex.pop_back();
}
void Dump::BeginArray(std::string_view name) {
    const std::string label = Label(name);
    m_strText.append(m_arrayIndex.size() * 2, ' ');
    m_strText += label + ":\n";
    m_arrayIndex.push_back(0);
}
void Dump::EndArray() {
    if (!m_arrayIndex.empty()) m_arrayIndex.pop_back();
}
void Dump::Int(std::string_view name, int64_t value) {
    Line(name, std::to_string(value));
}
void Dump::UInt(std::string_view name, uint64_t value) {
    Line(name, std::to_string(value));
}
void Dump::Real(std::string_view name, double value) {
    Line(name, FormatDouble(value));
}
void Dump::Bool(std::string_view name, bool value) {
    Line(name, value ? "true" : "false");
}
void Dump::Text(std::string_view name, std::string_view cp932) {
    std::string quoted;
    AppendEscaped(quoted, platform::Cp932ToUtf8(cp932));
    Line(name, quoted);
}
void Dump::Hex(std::string_view name, uint64_t value, int digits) {
    Line(name, HexText(value, digits));
}
void Dump::Null(std::string_view name) {
    Line(name, "null");
}

}  // namespace state
