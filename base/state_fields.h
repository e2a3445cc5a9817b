#pragma once
// State described once. A state block (a plain struct of the running game) lists its fields in
// one static `Fields()`; one walker hands them to a visitor. The per-frame trace line, the state
// digest that replay tests compare and the debug dump are visitors (state_visitors.h), so a
// field added to a list reaches all three and cannot be forgotten by the digest.
//
//   struct Timers {
//       int32_t nPlayFrames = 0;
//       double dTime = 0;
//       std::array<int32_t, 1001> anVars{};
//       static constexpr auto Fields() {
//           return std::tuple{state::Field("playFrames", &Timers::nPlayFrames),
//                             state::Field("time", &Timers::dTime),
//                             state::NonZero("vars", &Timers::anVars)};
//       }
//   };
//   state::WalkFields(visitor, timers);
//
// Values a field may hold: bool, integers, enums, doubles, texts (CP932 std::string), another
// block with Fields(), std::optional, pointers (null shown as null), and any range of those
// (std::array, std::vector, a store with begin()/end()). `Hex` shows an unsigned number in
// hexadecimal, `NonZero` shows a range of numbers as {index: value} of its non-zero entries,
// `Computed` shows what a function of the block returns (a view that is no member).
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace state {

class Visitor {
public:
    virtual ~Visitor() = default;
    // `name` is the key inside an object and is ignored inside an array.
    virtual void BeginObject(std::string_view name) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray(std::string_view name) = 0;
    virtual void EndArray() = 0;
    virtual void Int(std::string_view name, int64_t value) = 0;
    virtual void UInt(std::string_view name, uint64_t value) = 0;
    virtual void Real(std::string_view name, double value) = 0;
    virtual void Bool(std::string_view name, bool value) = 0;
    // Game texts are CP932 bytes.
    virtual void Text(std::string_view name, std::string_view cp932) = 0;
    // A number read in hexadecimal (generator states, hashes), `digits` wide.
    virtual void Hex(std::string_view name, uint64_t value, int digits) = 0;
    virtual void Null(std::string_view name) = 0;
};

// Skip: a member listed on purpose for nobody to walk (drawing state, caches, definitions);
// the block says why beside it, so that its list still names every member.
enum class Show { Plain, Hex, NonZero, Skip };

template <class S, class M, Show kShow>
struct MemberField {
    const char* name;
    M S::*member;
};

template <class S, class F>
struct ComputedField {
    const char* name;
    F get;
};

template <class T>
concept Range = requires(const T& t) {
    t.begin();
    t.end();
};

template <class S, class M>
constexpr MemberField<S, M, Show::Plain> Field(const char* name, M S::*member) {
    return {name, member};
}
template <class S, class M>
constexpr MemberField<S, M, Show::Hex> Hex(const char* name, M S::*member) {
    static_assert(std::is_unsigned_v<M>, "a hexadecimal field is an unsigned number");
    return {name, member};
}
template <class S, class M>
constexpr MemberField<S, M, Show::Skip> Skip(const char* name, M S::*member) {
    return {name, member};
}
template <class S, class M>
constexpr MemberField<S, M, Show::NonZero> NonZero(const char* name, M S::*member) {
    static_assert(Range<M>, "a NonZero field is a range of numbers");
    return {name, member};
}
// `get` takes the block (const S&) and returns any value the walker shows.
template <class S, class F>
constexpr ComputedField<S, F> Computed(const char* name, F get) {
    return {name, get};
}

template <class T>
concept Described = requires {
    T::Fields();
};

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
inline constexpr bool kIsSmartPointer = false;
template <class T, class D>
inline constexpr bool kIsSmartPointer<std::unique_ptr<T, D>> = true;
template <class T>
inline constexpr bool kIsSmartPointer<std::shared_ptr<T>> = true;

template <class S>
void WalkFields(Visitor& visitor, const S& block);

// One value under `name`.
template <class T>
void WalkValue(Visitor& visitor, std::string_view name, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        visitor.Bool(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        WalkValue(visitor, name, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        visitor.Int(name, value);
    } else if constexpr (std::is_integral_v<T>) {
        visitor.UInt(name, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        visitor.Real(name, static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        visitor.Text(name, std::string_view(value));
    } else if constexpr (Described<T>) {
        visitor.BeginObject(name);
        WalkFields(visitor, value);
        visitor.EndObject();
    } else if constexpr (kIsOptional<T>) {
        if (value)
            WalkValue(visitor, name, *value);
        else
            visitor.Null(name);
    } else if constexpr (std::is_pointer_v<T> || kIsSmartPointer<T>) {
        if (value)
            WalkValue(visitor, name, *value);
        else
            visitor.Null(name);
    } else if constexpr (Range<T>) {
        visitor.BeginArray(name);
        for (const auto& element : value) WalkValue(visitor, {}, element);
        visitor.EndArray();
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be shown by the state walker");
    }
}

template <class T>
void WalkNonZero(Visitor& visitor, std::string_view name, const T& values) {
    visitor.BeginObject(name);
    size_t index = 0;
    for (const auto& value : values) {
        if (value != 0) WalkValue(visitor, std::to_string(index), value);
        ++index;
    }
    visitor.EndObject();
}
template <class S, class B, class M, Show kShow>
void WalkField(Visitor& visitor, const S& block, const MemberField<B, M, kShow>& field) {
    const M& value = block.*field.member;
    if constexpr (kShow == Show::Skip)
        return;
    else if constexpr (kShow == Show::Hex)
        visitor.Hex(field.name, value, static_cast<int>(sizeof(M) * 2));
    else if constexpr (kShow == Show::NonZero)
        WalkNonZero(visitor, field.name, value);
    else
        WalkValue(visitor, field.name, value);
}

template <class S, class B, class F>
void WalkField(Visitor& visitor, const S& block, const ComputedField<B, F>& field) {
    WalkValue(visitor, field.name, field.get(block));
}

// Every field of `block`, in list order, into the visitor's current object.
template <class S>
void WalkFields(Visitor& visitor, const S& block) {
    static_assert(Described<S>, "a state block lists its fields in a static Fields()");
    std::apply([&](const auto&... field) { (WalkField(visitor, block, field), ...); }, S::Fields());
}

// Calls fn(name, member) for every walked member of `block`, in list order, with the member's
// own type (Skip members and computed views are passed over): what reads or changes a block's
// stored bits, as the replay digest and its tests do. A derived class may list its base's
// fields first: a field of a base applies to the derived block.
template <class S, class B, class M, Show kShow, class Fn>
void VisitMember(S& block, const MemberField<B, M, kShow>& field, Fn& fn) {
    if constexpr (kShow != Show::Skip) fn(field.name, block.*field.member);
}
template <class S, class B, class G, class Fn>
void VisitMember(S&, const ComputedField<B, G>&, Fn&) {}

template <class S, class Fn>
void ForEachMember(S& block, Fn&& fn) {
    std::apply([&](const auto&... field) { (VisitMember(block, field, fn), ...); },
               std::remove_const_t<S>::Fields());
}

// As ForEachMember, and the computed views too, with the value they compute.
template <class S, class B, class M, Show kShow, class Fn>
void VisitValue(const S& block, const MemberField<B, M, kShow>& field, Fn& fn) {
    if constexpr (kShow != Show::Skip) fn(field.name, block.*field.member);
}
template <class S, class B, class G, class Fn>
void VisitValue(const S& block, const ComputedField<B, G>& field, Fn& fn) {
    fn(field.name, field.get(block));
}

template <class S, class Fn>
void ForEachValue(const S& block, Fn&& fn) {
    std::apply([&](const auto&... field) { (VisitValue(block, field, fn), ...); }, S::Fields());
}

template <class T>
inline constexpr bool kIsMemberField = false;
template <class S, class M, Show kShow>
inline constexpr bool kIsMemberField<MemberField<S, M, kShow>> = true;

// How many members a list names, walked or skipped (computed views are no members).
template <class S>
constexpr size_t MemberFieldCount() {
    return std::apply(
        [](const auto&... field) {
            return (size_t{0} + ... + (kIsMemberField<std::decay_t<decltype(field)>> ? 1 : 0));
        },
        S::Fields());
}

// The number of members of an aggregate block, found by brace-initialising it from more and
// more values that convert to anything. Each aggregate block checks it against its list
// (tests/play/state_lists_test.cpp), so a member added without a field fails the build.
struct AnyValue {
    template <class T>
    constexpr operator T() const;  // never defined: only asked whether it converts
};
template <class S, class... Values>
constexpr size_t MemberCount() {
    static_assert(std::is_aggregate_v<S>, "members are counted in aggregates only");
    if constexpr (requires { S{Values{}..., AnyValue{}}; })
        return MemberCount<S, Values..., AnyValue>();
    else
        return sizeof...(Values);
}

// Whether every member of an aggregate block is in its list.
template <class S>
inline constexpr bool kListsEveryMember = MemberCount<S>() == MemberFieldCount<S>();

}  // namespace state
