#pragma once
// Records as JSON, walked from the same layouts: every member stored at DATA_VERSION under its
// name, lists as arrays, absent sub-records as null. Texts are UTF-8 strings when their CP932
// bytes survive the round trip, else {"cp932": "<hex bytes>"}, so a dump rebuilds the exact
// bytes. Building a record from JSON starts from the record's defaults: a missing key keeps
// the default, an unknown key or a value outside the member's type is an error (DataError,
// with the JSON path).
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/record/record_walk.h"

namespace rec {

Json TextToJson(const std::string& cp932);
// Bytes as two lower-case hex digits each, and back; a digit that is not hex, or an odd count,
// fails naming `path`.
std::string HexOfBytes(std::string_view bytes);
std::string BytesOfHex(const std::string& hex, const std::string& path);
std::string TextFromJson(const Json& j, const std::string& path);
Json DoubleToJson(double value);
double DoubleFromJson(const Json& j, const std::string& path);
[[noreturn]] void JsonFail(const std::string& path, const std::string& what);
int64_t IntFromJson(const Json& j, const std::string& path, int64_t lo, int64_t hi);

template <class T>
Json ScalarToJson(T value) {
    if constexpr (std::is_same_v<T, double>) {
        return DoubleToJson(value);
    } else {
        return Json(static_cast<int64_t>(value));
    }
}
template <class T>
T ScalarFromJson(const Json& j, const std::string& path) {
    if constexpr (std::is_same_v<T, double>) {
        return DoubleFromJson(j, path);
    } else {
        return static_cast<T>(
            IntFromJson(j, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
}
template <class M>
Json MemberToJson(const M& value) {
    if constexpr (Wire<M>::kCount == 1 && kWireScalar<M>) {
        return ScalarToJson(value);
    } else {
        Json array = Json::array();
        for (const auto& e : value) array.push_back(ScalarToJson(e));
        return array;
    }
}
template <class M>
void MemberFromJson(const Json& j, M& value, const std::string& path) {
    if constexpr (Wire<M>::kCount == 1 && kWireScalar<M>) {
        value = ScalarFromJson<M>(j, path);
    } else {
        using E = typename Wire<M>::Elem;
        if (!j.is_array() || j.size() != Wire<M>::kCount) {
            JsonFail(path, "expected an array of " + std::to_string(Wire<M>::kCount));
        }
        for (size_t i = 0; i < Wire<M>::kCount; ++i) {
            value[i] = ScalarFromJson<E>(j[i], path + "[" + std::to_string(i) + "]");
        }
    }
}

template <class R>
Json RecordToJson(const R& r);
template <class R>
void RecordFromJson(const Json& j, R& r, const std::string& path = "");

template <class R>
Json RecordToJson(const R& r) {
    Json j = Json::object();
    ForEachField<R>([&](const auto& f) {
        using D = std::decay_t<decltype(f)>;
        if (!f.ver.Has(DATA_VERSION)) return;
        if constexpr (requires { f.read; }) {
            f.toJson(r, j);
        } else if constexpr (requires { f.index; }) {
            Json& array = j[f.name];
            if (!array.is_array()) array = Json::array();
            while (array.size() <= f.index) array.push_back(nullptr);
            array[f.index] = ScalarToJson((r.*f.member)[f.index]);
        } else if constexpr (D::kSection == Section::Text) {
            j[f.name] = TextToJson(static_cast<const std::string&>(r.*f.member));
        } else if constexpr (!requires { f.member; }) {
            // Dropped bytes of old layouts have no value.
        } else {
            j[f.name] = FieldToJson(r, f);
        }
    });
    return j;
}

template <class R, class B, class M>
Json FieldToJson(const R& r, const NumField<B, M>& f) {
    return MemberToJson(r.*f.member);
}
template <class R, class B, class M>
Json FieldToJson(const R& r, const RawField<B, M>& f) {
    return MemberToJson(r.*f.member);
}
template <class R, class B>
Json FieldToJson(const R& r, const RawTextField<B>& f) {
    return TextToJson(r.*f.member);
}
template <class R, class B, class T, class M>
Json FieldToJson(const R& r, const ListField<B, T, M>& f) {
    Json array = Json::array();
    for (const T& item : r.*f.member) array.push_back(RecordToJson(item));
    return array;
}
template <class R, class B, class T>
Json FieldToJson(const R& r, const ValuesField<B, T>& f) {
    Json array = Json::array();
    for (const T& item : r.*f.member) array.push_back(ScalarToJson(item));
    return array;
}
template <class R, class B, class T>
Json FieldToJson(const R& r, const OptField<B, T>& f) {
    const std::optional<T>& sub = r.*f.member;
    return sub ? RecordToJson(*sub) : Json(nullptr);
}
template <class R, class B, class T>
Json FieldToJson(const R& r, const SubField<B, T>& f) {
    return RecordToJson(r.*f.member);
}
template <class R, class B, class T, size_t N>
Json FieldToJson(const R& r, const RecordsField<B, T, N>& f) {
    Json array = Json::array();
    for (const T& item : r.*f.member) array.push_back(RecordToJson(item));
    return array;
}

template <class R, class B, class M>
void FieldFromJson(const Json& j, R& r, const NumField<B, M>& f, const std::string& path) {
    MemberFromJson(j, r.*f.member, path);
}
template <class R, class B, class M>
void FieldFromJson(const Json& j, R& r, const RawField<B, M>& f, const std::string& path) {
    MemberFromJson(j, r.*f.member, path);
}
template <class R, class B, class M>
void FieldFromJson(const Json& j, R& r, const TextField<B, M>& f, const std::string& path) {
    r.*f.member = TextFromJson(j, path);
}
template <class R, class B>
void FieldFromJson(const Json& j, R& r, const RawTextField<B>& f, const std::string& path) {
    r.*f.member = TextFromJson(j, path);
}
template <class R, class B, class T, class M>
void FieldFromJson(const Json& j, R& r, const ListField<B, T, M>& f, const std::string& path) {
    if (!j.is_array()) JsonFail(path, "expected an array");
    std::vector<T>& list = ListVector(r.*f.member);
    list.clear();
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        RecordFromJson(j[i], list[i], path + "[" + std::to_string(i) + "]");
    }
}
template <class R, class B, class T>
void FieldFromJson(const Json& j, R& r, const ValuesField<B, T>& f, const std::string& path) {
    if (!j.is_array()) JsonFail(path, "expected an array");
    std::vector<T>& list = r.*f.member;
    list.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        list[i] = ScalarFromJson<T>(j[i], path + "[" + std::to_string(i) + "]");
    }
}
template <class R, class B, class T>
void FieldFromJson(const Json& j, R& r, const OptField<B, T>& f, const std::string& path) {
    std::optional<T>& sub = r.*f.member;
    if (j.is_null()) {
        sub.reset();
    } else {
        sub.emplace();
        RecordFromJson(j, *sub, path);
    }
}
template <class R, class B, class T>
void FieldFromJson(const Json& j, R& r, const SubField<B, T>& f, const std::string& path) {
    RecordFromJson(j, r.*f.member, path);
}
template <class R, class B, class T, size_t N>
void FieldFromJson(const Json& j, R& r, const RecordsField<B, T, N>& f, const std::string& path) {
    if (!j.is_array() || j.size() != N) {
        JsonFail(path, "expected an array of " + std::to_string(N));
    }
    for (size_t i = 0; i < N; ++i) {
        RecordFromJson(j[i], (r.*f.member)[i], path + "[" + std::to_string(i) + "]");
    }
}

// Records nested in records, as the file reader limits them: a hand-written JSON must not
// run the builder out of stack either.
inline thread_local int tJsonDepth = 0;
struct JsonDepthGuard {
    explicit JsonDepthGuard(const std::string& path) {
        if (++tJsonDepth > kMaxRecordDepth) {
            --tJsonDepth;
            JsonFail(path, "records nested too deeply");
        }
    }
    ~JsonDepthGuard() { --tJsonDepth; }
    JsonDepthGuard(const JsonDepthGuard&) = delete;
    JsonDepthGuard& operator=(const JsonDepthGuard&) = delete;
};

// Fills a record from JSON over its current values (build from a default-constructed one).
template <class R>
void RecordFromJson(const Json& j, R& r, const std::string& path) {
    const JsonDepthGuard depth(path);
    if (!j.is_object()) JsonFail(path, "expected an object");
    std::set<std::string> known;
    ForEachField<R>([&](const auto& f) {
        if (!f.ver.Has(DATA_VERSION)) return;
        if constexpr (requires { f.name; }) known.insert(f.name);
        if constexpr (requires { f.read; }) {
            f.fromJson(r, j);
        } else if constexpr (requires { f.index; }) {
            const auto it = j.find(f.name);
            if (it == j.end()) return;
            const std::string here = path + "." + f.name;
            if (!it->is_array() || it->size() <= f.index) JsonFail(here, "array too short");
            using T = std::decay_t<decltype((r.*f.member)[0])>;
            (r.*f.member)[f.index] = ScalarFromJson<T>((*it)[f.index], here);
        } else if constexpr (requires { f.member; }) {
            const auto it = j.find(f.name);
            if (it != j.end()) FieldFromJson(*it, r, f, path + "." + f.name);
        }
    });
    for (const auto& item : j.items()) {
        if (!known.count(item.key())) JsonFail(path + "." + item.key(), "unknown member");
    }
}

}  // namespace rec
