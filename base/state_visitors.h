#pragma once
// The three readers of state blocks (state_fields.h): a compact JSON writer (trace lines), a
// digest (FNV-1a 64 over every field; replay tests compare it frame by frame) and a debug dump
// (indented text for a person).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/state_fields.h"

namespace state {

// Compact JSON: objects and arrays as the walker opens them, doubles with 17 significant
// digits (they read back to the same double), texts converted from CP932 to UTF-8, non-finite
// doubles as the strings "NaN", "Infinity", "-Infinity", hexadecimal numbers as "0x..." strings.
class JsonWriter final : public Visitor {
public:
    void BeginObject(std::string_view name) override;
    void EndObject() override;
    void BeginArray(std::string_view name) override;
    void EndArray() override;
    void Int(std::string_view name, int64_t value) override;
    void UInt(std::string_view name, uint64_t value) override;
    void Real(std::string_view name, double value) override;
    void Bool(std::string_view name, bool value) override;
    void Text(std::string_view name, std::string_view cp932) override;
    void Hex(std::string_view name, uint64_t value, int digits) override;
    void Null(std::string_view name) override;
    // A value that is JSON already (written by another JsonWriter).
    void Raw(std::string_view name, std::string_view json);

    const std::string& Json() const { return m_strText; }
    // The text so far; the writer starts empty again.
    std::string Take();

private:
    void Key(std::string_view name);
    struct Level {
        bool bArray;
        bool bFirst;
    };
    std::string m_strText;
    std::vector<Level> m_levels;
};

// FNV-1a 64 of every value with its name and kind: equal digests mean equal state.
class Digest final : public Visitor {
public:
    void BeginObject(std::string_view name) override;
    void EndObject() override;
    void BeginArray(std::string_view name) override;
    void EndArray() override;
    void Int(std::string_view name, int64_t value) override;
    void UInt(std::string_view name, uint64_t value) override;
    void Real(std::string_view name, double value) override;
    void Bool(std::string_view name, bool value) override;
    void Text(std::string_view name, std::string_view cp932) override;
    void Hex(std::string_view name, uint64_t value, int digits) override;
    void Null(std::string_view name) override;

    uint64_t Value() const { return m_nHash; }

private:
    void Tag(char kind, std::string_view name);
    void Bytes(uint64_t value, int count);
    uint64_t m_nHash = 0xcbf29ce484222325ull;
};

// One line per value, "name: value", nested blocks indented by two spaces; array elements are
// named by their index.
class Dump final : public Visitor {
public:
    void BeginObject(std::string_view name) override;
    void EndObject() override;
    void BeginArray(std::string_view name) override;
    void EndArray() override;
    void Int(std::string_view name, int64_t value) override;
    void UInt(std::string_view name, uint64_t value) override;
    void Real(std::string_view name, double value) override;
    void Bool(std::string_view name, bool value) override;
    void Text(std::string_view name, std::string_view cp932) override;
    void Hex(std::string_view name, uint64_t value, int digits) override;
    void Null(std::string_view name) override;

    const std::string& Lines() const { return m_strText; }

private:
    void Line(std::string_view name, const std::string& value);
    std::string Label(std::string_view name);
    std::string m_strText;
    std::vector<int> m_arrayIndex;  // per level: the next element index, -1 in an object
};

// The usual uses in one call each.
template <class S>
std::string ToJson(const S& block) {
    JsonWriter writer;
    WalkValue(writer, {}, block);
    return writer.Take();
}
template <class S>
uint64_t DigestOf(const S& block) {
    Digest digest;
    WalkValue(digest, {}, block);
    return digest.Value();
}
template <class S>
std::string DumpOf(const S& block) {
    Dump dump;
    WalkFields(dump, block);
    return dump.Lines();
}

// "%.17g", the shortest form that always reads back to the same double.
std::string FormatDouble(double value);

}  // namespace state
