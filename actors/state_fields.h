#pragma once
// The field list of an actor's state block: one entry per member, name and pointer, so that a
// trace line, a state digest and a debug dump walk the same list and a new field cannot be
// forgotten by one of them. A block lists its fields in `static constexpr auto Fields()`.
#include <cstddef>
#include <tuple>
#include <utility>

namespace sf {

template <class S, class M>
struct Field {
    const char* name;
    M S::*member;
};

template <class S, class M>
constexpr Field<S, M> F(const char* name, M S::*member) {
    return Field<S, M>{name, member};
}

// Calls fn(name, value) for every field of a block, in list order.
template <class Block, class Fn>
void ForEachField(Block& block, Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field.name, block.*(field.member)), ...); },
               std::remove_const_t<Block>::Fields());
}

template <class Block>
constexpr size_t FieldCount() {
    return std::tuple_size_v<decltype(Block::Fields())>;
}

}  // namespace sf
