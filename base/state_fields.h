#pragma once
// State described once. A state block (a plain struct of the running game) lists its fields in
// one static `Fields()`; one walker hands them to a visitor. The per-frame trace line, the state
// digest that replay tests compare and the debug dump are visitors (state_visitors.h), so a
// field added to a list reaches all three and cannot be forgotten by the digest. The digest and
// the dump walk every field (WalkFields); the trace line is a short summary of each frame and
// walks only the fields marked for it (WalkTraced), under their trace keys.
//
//   struct Timers {
//       int32_t nPlayFrames = 0;
//       double dTime = 0;
//       std::array<int32_t, 1001> anVars{};
//       static constexpr auto Fields() {
//           return std::tuple{state::Field("playFrames", &Timers::nPlayFrames).Traced(),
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
// `Computed` shows what a function of the block returns (a view that is no member), and
// `TraceView` such a view that only the trace line shows.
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
// the block says why beside it, so that its list still names every member. Shared: a Skip
// member that points at what another holder owns (a definition, a shared expansion, a cache),
// so that what the block holds (state_bytes.h) leaves it to its owner.
enum class Show { Plain, Hex, NonZero, Skip, Shared };

// Whether the visitors pass a member over.
constexpr bool IsSkip(Show show) {
    return show == Show::Skip || show == Show::Shared;
}

// How a field shows in the per-frame trace line, a compact summary of the state that only
// marked fields reach: not at all (Off), as the list shows it (Listed), in hexadecimal or as
// its non-zero entries whatever the list says (Hex, NonZero), or, for a block, its own marked
// fields inside the object of the block that holds it (Inline: hero.mv.x shows as hero.x).
enum class Trace { Off, Listed, Hex, NonZero, Inline };

// Which trace rows show a field, as bits. A block that is a row of its own (a kind of object)
// names its bit in `static constexpr uint32_t kTraceRow`; the fields inside it, inline ones
// included, show in that row when their bits hold it. A block without one takes its holder's.
inline constexpr uint32_t kEveryRow = ~0u;

struct TraceMark {
    const char* key = nullptr;  // the key in the trace line
    uint32_t rows = kEveryRow;
    bool (*when)() = nullptr;  // shown only while this answers true (a tool's option)

    bool Shows(uint32_t row) const { return (rows & row) != 0 && (when == nullptr || when()); }
};

// The marks both kinds of field take: `Traced(key, rows)` (key: the list name when null),
// `TracedHex`, `TracedNonZero`, `TracedInline(rows)`, and `When(condition)`.
template <class Self>
struct TraceMarks {
    constexpr auto Traced(const char* key = nullptr, uint32_t rows = kEveryRow) const {
        return Mark<Trace::Listed>(key, rows);
    }
    constexpr auto TracedHex(const char* key = nullptr, uint32_t rows = kEveryRow) const {
        return Mark<Trace::Hex>(key, rows);
    }
    constexpr auto TracedNonZero(const char* key = nullptr, uint32_t rows = kEveryRow) const {
        return Mark<Trace::NonZero>(key, rows);
    }
    constexpr auto TracedInline(uint32_t rows = kEveryRow) const {
        return Mark<Trace::Inline>(nullptr, rows);
    }
    constexpr Self When(bool (*condition)()) const {
        Self field = static_cast<const Self&>(*this);
        field.trace.when = condition;
        return field;
    }

private:
    template <Trace kAs>
    constexpr auto Mark(const char* key, uint32_t rows) const {
        const Self& self = static_cast<const Self&>(*this);
        using Marked = typename Self::template As<kAs>;
        return Marked(self.name, self.Source(), {key ? key : self.name, rows, self.trace.when});
    }
};

template <class S, class M, Show kShow, Trace kTrace = Trace::Off>
struct MemberField : TraceMarks<MemberField<S, M, kShow, kTrace>> {
    template <Trace kAs>
    using As = MemberField<S, M, kShow, kAs>;

    constexpr MemberField(const char* n, M S::*m, TraceMark t = {})
        : name(n), member(m), trace(t) {}
    constexpr M S::*Source() const { return member; }

    const char* name;
    M S::*member;
    TraceMark trace;
};

// kTraceOnly: a view the trace line alone shows (a summary such as "in the air"); the digest,
// the dump and the member walks pass it over.
template <class S, class F, Trace kTrace = Trace::Off, bool kTraceOnly = false>
struct ComputedField : TraceMarks<ComputedField<S, F, kTrace, kTraceOnly>> {
    template <Trace kAs>
    using As = ComputedField<S, F, kAs, kTraceOnly>;

    constexpr ComputedField(const char* n, F g, TraceMark t = {}) : name(n), get(g), trace(t) {}
    constexpr F Source() const { return get; }

    const char* name;
    F get;
    TraceMark trace;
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
constexpr MemberField<S, M, Show::Shared> Shared(const char* name, M S::*member) {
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
// A view only the trace line shows, under `name`: what `get` returns for the block.
template <class S, class F>
constexpr ComputedField<S, F, Trace::Listed, true> TraceView(const char* name, F get) {
    return {name, get, {name}};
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
template <class S, class B, class M, Show kShow, Trace kTrace>
void WalkField(Visitor& visitor, const S& block, const MemberField<B, M, kShow, kTrace>& field) {
    const M& value = block.*field.member;
    if constexpr (IsSkip(kShow))
        return;
    else if constexpr (kShow == Show::Hex)
        visitor.Hex(field.name, value, static_cast<int>(sizeof(M) * 2));
    else if constexpr (kShow == Show::NonZero)
        WalkNonZero(visitor, field.name, value);
    else
        WalkValue(visitor, field.name, value);
}

template <class S, class B, class F, Trace kTrace, bool kTraceOnly>
void WalkField(Visitor& visitor, const S& block,
               const ComputedField<B, F, kTrace, kTraceOnly>& field) {
    if constexpr (!kTraceOnly) WalkValue(visitor, field.name, field.get(block));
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
template <class S, class B, class M, Show kShow, Trace kTrace, class Fn>
void VisitMember(S& block, const MemberField<B, M, kShow, kTrace>& field, Fn& fn) {
    if constexpr (!IsSkip(kShow)) fn(field.name, block.*field.member);
}
template <class S, class B, class G, Trace kTrace, bool kTraceOnly, class Fn>
void VisitMember(S&, const ComputedField<B, G, kTrace, kTraceOnly>&, Fn&) {}

template <class S, class Fn>
void ForEachMember(S& block, Fn&& fn) {
    std::apply([&](const auto&... field) { (VisitMember(block, field, fn), ...); },
               std::remove_const_t<S>::Fields());
}

// As ForEachMember, and the computed views too, with the value they compute.
template <class S, class B, class M, Show kShow, Trace kTrace, class Fn>
void VisitValue(const S& block, const MemberField<B, M, kShow, kTrace>& field, Fn& fn) {
    if constexpr (!IsSkip(kShow)) fn(field.name, block.*field.member);
}
template <class S, class B, class G, Trace kTrace, bool kTraceOnly, class Fn>
void VisitValue(const S& block, const ComputedField<B, G, kTrace, kTraceOnly>& field, Fn& fn) {
    if constexpr (!kTraceOnly) fn(field.name, field.get(block));
}

template <class S, class Fn>
void ForEachValue(const S& block, Fn&& fn) {
    std::apply([&](const auto&... field) { (VisitValue(block, field, fn), ...); }, S::Fields());
}

// ---- The trace line: the marked fields only ----

template <class T, class = void>
struct TraceRowOf {
    static constexpr uint32_t Of(uint32_t holder) { return holder; }
};
template <class T>
struct TraceRowOf<T, std::void_t<decltype(T::kTraceRow)>> {
    static constexpr uint32_t Of(uint32_t) { return T::kTraceRow; }
};

template <class S>
void WalkTraced(Visitor& visitor, const S& block, uint32_t row = kEveryRow);

// The marked fields of a block or of the block a pointer or an optional holds (none when
// empty), into the visitor's current object.
template <class T>
void WalkTracedInline(Visitor& visitor, const T& value, uint32_t row) {
    if constexpr (kIsOptional<T> || std::is_pointer_v<T> || kIsSmartPointer<T>) {
        if (value) WalkTracedInline(visitor, *value, row);
    } else {
        WalkTraced(visitor, value, TraceRowOf<T>::Of(row));
    }
}

// One value under `key`: a block as an object of its marked fields, a range as an array.
template <class T>
void WalkTracedValue(Visitor& visitor, std::string_view key, const T& value, uint32_t row) {
    if constexpr (Described<T>) {
        visitor.BeginObject(key);
        WalkTraced(visitor, value, TraceRowOf<T>::Of(row));
        visitor.EndObject();
    } else if constexpr (kIsOptional<T> || std::is_pointer_v<T> || kIsSmartPointer<T>) {
        if (value)
            WalkTracedValue(visitor, key, *value, row);
        else
            visitor.Null(key);
    } else if constexpr (Range<T> && !std::is_convertible_v<const T&, std::string_view>) {
        visitor.BeginArray(key);
        for (const auto& element : value) WalkTracedValue(visitor, {}, element, row);
        visitor.EndArray();
    } else {
        WalkValue(visitor, key, value);
    }
}

template <Trace kAs, class T>
void ShowTraced(Visitor& visitor, const TraceMark& mark, const T& value, uint32_t row) {
    if constexpr (kAs == Trace::Inline) {
        WalkTracedInline(visitor, value, row);
    } else if constexpr (kAs == Trace::Hex) {
        static_assert(std::is_unsigned_v<T>, "a hexadecimal field is an unsigned number");
        visitor.Hex(mark.key, value, static_cast<int>(sizeof(T) * 2));
    } else if constexpr (kAs == Trace::NonZero) {
        WalkNonZero(visitor, mark.key, value);
    } else {
        WalkTracedValue(visitor, mark.key, value, row);
    }
}

// A field marked Listed shows as its list shows it.
template <Trace kTrace, Show kShow>
inline constexpr Trace kTraceAs = kTrace != Trace::Listed  ? kTrace
                                  : kShow == Show::Hex     ? Trace::Hex
                                  : kShow == Show::NonZero ? Trace::NonZero
                                                           : Trace::Listed;

template <class S, class B, class M, Show kShow, Trace kTrace>
void TraceField(Visitor& visitor, const S& block, const MemberField<B, M, kShow, kTrace>& field,
                uint32_t row) {
    if constexpr (kTrace != Trace::Off) {
        if (field.trace.Shows(row))
            ShowTraced<kTraceAs<kTrace, kShow>>(visitor, field.trace, block.*field.member, row);
    }
}
template <class S, class B, class F, Trace kTrace, bool kTraceOnly>
void TraceField(Visitor& visitor, const S& block,
                const ComputedField<B, F, kTrace, kTraceOnly>& field, uint32_t row) {
    if constexpr (kTrace != Trace::Off) {
        if (field.trace.Shows(row)) ShowTraced<kTrace>(visitor, field.trace, field.get(block), row);
    }
}

// The fields of `block` marked for the trace line, in list order, into the visitor's current
// object; nested blocks marked inline are flattened into it. `row` is the kind of row being
// written (a block's own kTraceRow takes over inside it).
template <class S>
void WalkTraced(Visitor& visitor, const S& block, uint32_t row) {
    static_assert(Described<S>, "a state block lists its fields in a static Fields()");
    const uint32_t own = TraceRowOf<S>::Of(row);
    std::apply([&](const auto&... field) { (TraceField(visitor, block, field, own), ...); },
               S::Fields());
}

template <class T>
inline constexpr bool kIsMemberField = false;
template <class S, class M, Show kShow, Trace kTrace>
inline constexpr bool kIsMemberField<MemberField<S, M, kShow, kTrace>> = true;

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
