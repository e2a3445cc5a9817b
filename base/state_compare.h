#pragma once
// Two states of one block compared, and one made from another, through the block's field list
// (state_fields.h): a member added to the list is compared and carried with no second list to
// keep in step. Numbers compare by their bits (a double's -0 and NaN included), as the replay
// digest sees them; ranges element by element; listed blocks field by field.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/state_fields.h"

namespace state {

template <class S, class M, Show kShow, Trace kTrace>
constexpr bool IsSkipped(const MemberField<S, M, kShow, kTrace>&) {
    return IsSkip(kShow);
}

template <class T>
bool SameValue(const T& a, const T& b);

// Whether every walked member (Skip members and computed views aside) of `a` and `b` is the
// same, those `skip` answers true for excepted.
template <class S, class Skip>
bool SameMembers(const S& a, const S& b, Skip skip) {
    bool same = true;
    std::apply(
        [&](const auto&... field) {
            (
                [&](const auto& f) {
                    using F = std::decay_t<decltype(f)>;
                    if constexpr (kIsMemberField<F>) {
                        if (!same || IsSkipped(f) || skip(std::string_view(f.name))) return;
                        same = SameValue(a.*f.member, b.*f.member);
                    }
                }(field),
                ...);
        },
        S::Fields());
    return same;
}

template <class S>
bool SameMembers(const S& a, const S& b) {
    return SameMembers(a, b, [](std::string_view) { return false; });
}

// Copies into `to` every walked member of `from` that `take` answers true for by name.
template <class S, class Take>
void CopyMembers(S& to, const S& from, Take take) {
    std::apply(
        [&](const auto&... field) {
            (
                [&](const auto& f) {
                    using F = std::decay_t<decltype(f)>;
                    if constexpr (kIsMemberField<F>) {
                        if (!IsSkipped(f) && take(std::string_view(f.name)))
                            to.*f.member = from.*f.member;
                    }
                }(field),
                ...);
        },
        S::Fields());
}

template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::bit_cast<uint64_t>(static_cast<double>(a)) ==
               std::bit_cast<uint64_t>(static_cast<double>(b));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return a == b;
    } else if constexpr (Described<T>) {
        return SameMembers(a, b);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string_view(a) == std::string_view(b);
    } else if constexpr (Range<T>) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto& x, const auto& y) { return SameValue(x, y); });
    } else {
        return a == b;
    }
}

}  // namespace state
