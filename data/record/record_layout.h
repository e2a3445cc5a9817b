#pragma once
// How a record class describes its file layout, once. A record is a plain value type with a
// static constexpr `Layout()` that lists its stored members in file order, each with the data
// versions that store it:
//
//   struct cCmd : cSaveObject<cCmd> {
//       int32_t bEnabled = 1;
//       std::string strCaption;
//       static constexpr auto Layout() {
//           return std::tuple{rec::Num("enabled", &cCmd::bEnabled),
//                             rec::Str("caption", &cCmd::strCaption)};
//       }
//   };
//
// Body fields (Num, Elem, Skip) are the plain member entries of the record body, Str fields its
// texts; both follow the registration order of their version. Tail fields (List, Values, Raw,
// Opt, Sub, Records, RawStr, Custom) follow the body in the order listed. One generic walker
// (record_walk.h) reads any version, writes any version, clears, copies the registered members
// and converts to and from JSON (record_json.h).
//
// Optional hooks of a record class:
//   void AfterRead(const ReadContext&)    upgrades of old versions, repairs, inheritance
//   void BeforeWrite(const WriteContext&) the repairs every save makes first
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/shared_text.h"
#include "data/record/data_reader.h"

class DataWriter;

namespace rec {

using Json = nlohmann::ordered_json;

// The versions that store a field: from <= version < below. Files of version 0 and below are
// read too, at the oldest layout: a field stored from the start is stored at every version.
struct Ver {
    int32_t from = INT32_MIN;
    int32_t below = INT32_MAX;
    constexpr bool Has(int32_t v) const { return v >= from && v < below; }
};
constexpr Ver Since(int32_t v) {
    return Ver{v, INT32_MAX};
}
constexpr Ver Before(int32_t v) {
    return Ver{INT32_MIN, v};
}
constexpr Ver Between(int32_t from, int32_t below) {
    return Ver{from, below};
}

enum class Section { Body, Text, Tail };

// The member types a record may store raw: little-endian integers of 1, 2 and 4 bytes and
// doubles, alone or as fixed arrays. (No bool, enum, long or float: their size is not the
// file's.)
template <class T>
inline constexpr bool kWireScalar =
    std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> ||
    std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, double>;

template <class M>
struct Wire {
    static constexpr bool kOk = kWireScalar<M>;
    using Elem = M;
    static constexpr size_t kCount = 1;
};
template <class T, size_t N>
struct Wire<std::array<T, N>> {
    static constexpr bool kOk = kWireScalar<T>;
    using Elem = T;
    static constexpr size_t kCount = N;
};

// ---- Body fields ----

// One member entry: a scalar, or an array stored as one entry of N elements.
template <class R, class M>
struct NumField {
    static constexpr Section kSection = Section::Body;
    const char* name;
    M R::*member;
    Ver ver;
};
// One element of an array member as an entry of its own (arrays whose elements arrived in
// different versions).
template <class R, class T, size_t N>
struct ElemField {
    static constexpr Section kSection = Section::Body;
    const char* name;
    std::array<T, N> R::*member;
    size_t index;
    Ver ver;
};
// An entry of old layouts whose bytes are read and dropped (and written as zeros).
template <class T, size_t N>
struct SkipField {
    static constexpr Section kSection = Section::Body;
    Ver ver;
};
// A text of the record's string table: a string, or a text its copies share.
template <class R, class M = std::string>
struct TextField {
    static constexpr Section kSection = Section::Text;
    const char* name;
    M R::*member;
    Ver ver;
};

// ---- Tail fields, after the body ----

// int32 count, then the records (placed lists: an int32 0 before each record). The member is
// a vector, or a list type of its own that gives its vector through ListVector.
template <class R, class T, class M = std::vector<T>>
struct ListField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    M R::*member;
    Ver ver;
    int32_t cap;
    bool bPlaced;
};
template <class T>
std::vector<T>& ListVector(std::vector<T>& list) {
    return list;
}
// int32 count, then the raw values.
template <class R, class T>
struct ValuesField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    std::vector<T> R::*member;
    Ver ver;
    int32_t cap;
};
// A raw scalar or array written outside the body.
template <class R, class M>
struct RawField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    M R::*member;
    Ver ver;
};
// int32 flag, then the record when the flag is not 0.
template <class R, class T>
struct OptField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    std::optional<T> R::*member;
    Ver ver;
};
// One record, inline.
template <class R, class T>
struct SubField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    T R::*member;
    Ver ver;
};
// A fixed number of records, inline, without a count.
template <class R, class T, size_t N>
struct RecordsField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    std::array<T, N> R::*member;
    Ver ver;
};
// A text outside the string table (no carriage-return removal).
template <class R>
struct RawTextField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    std::string R::*member;
    Ver ver;
};
// Anything else, by hand. `toJson` adds its own key(s) to the record's object; `fromJson`
// reads them (the key named `name` is the one it owns). `minBytes` is the least it reads.
template <class R>
struct CustomField {
    static constexpr Section kSection = Section::Tail;
    const char* name;
    Ver ver;
    void (*read)(DataReader&, R&);
    void (*write)(DataWriter&, R&);
    void (*toJson)(const R&, Json&);
    void (*fromJson)(R&, const Json&);
    size_t minBytes;
};

// ---- Field makers ----

template <class R, class M>
constexpr NumField<R, M> Num(const char* name, M R::*member, Ver ver = {}) {
    static_assert(Wire<M>::kOk, "a stored member is an int8/16/32, uint8/16/32 or double");
    return {name, member, ver};
}
template <class R, class T, size_t N>
constexpr ElemField<R, T, N> Elem(const char* name, std::array<T, N> R::*member, size_t index,
                                  Ver ver = {}) {
    static_assert(kWireScalar<T>);
    return {name, member, index, ver};
}
template <class T, size_t N = 1>
constexpr SkipField<T, N> Skip(Ver ver) {
    static_assert(kWireScalar<T>);
    return {ver};
}
template <class R>
constexpr TextField<R> Str(const char* name, std::string R::*member, Ver ver = {}) {
    return {name, member, ver};
}
template <class R>
constexpr TextField<R, cSharedText> Str(const char* name, cSharedText R::*member, Ver ver = {}) {
    return {name, member, ver};
}
template <class R, class M>
constexpr ListField<R, typename M::value_type, M> List(const char* name, M R::*member, Ver ver = {},
                                                       int32_t cap = kMaxRecordCount) {
    return {name, member, ver, cap, false};
}
template <class R, class T>
constexpr ListField<R, T> PlacedList(const char* name, std::vector<T> R::*member, Ver ver = {},
                                     int32_t cap = kMaxRecordCount) {
    return {name, member, ver, cap, true};
}
template <class R, class T>
constexpr ValuesField<R, T> Values(const char* name, std::vector<T> R::*member, Ver ver = {},
                                   int32_t cap = kMaxValueCount) {
    static_assert(kWireScalar<T>);
    return {name, member, ver, cap};
}
template <class R, class M>
constexpr RawField<R, M> Raw(const char* name, M R::*member, Ver ver = {}) {
    static_assert(Wire<M>::kOk);
    return {name, member, ver};
}
template <class R, class T>
constexpr OptField<R, T> Opt(const char* name, std::optional<T> R::*member, Ver ver = {}) {
    return {name, member, ver};
}
template <class R, class T>
constexpr SubField<R, T> Sub(const char* name, T R::*member, Ver ver = {}) {
    return {name, member, ver};
}
template <class R, class T, size_t N>
constexpr RecordsField<R, T, N> Records(const char* name, std::array<T, N> R::*member,
                                        Ver ver = {}) {
    return {name, member, ver};
}
template <class R>
constexpr RawTextField<R> RawStr(const char* name, std::string R::*member, Ver ver = {}) {
    return {name, member, ver};
}

template <class R>
constexpr CustomField<R> Custom(const char* name, void (*read)(DataReader&, R&),
                                void (*write)(DataWriter&, R&), void (*toJson)(const R&, Json&),
                                void (*fromJson)(R&, const Json&), size_t minBytes, Ver ver = {}) {
    return {name, ver, read, write, toJson, fromJson, minBytes};
}

}  // namespace rec
