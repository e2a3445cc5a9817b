#pragma once
// What a record holds on the heap, derived from its layout (record_layout.h) by the state
// walker's rules (base/state_bytes.h): its texts, its lists and values by their capacity, its
// optional and inline records by what they hold in turn. Scalars and fixed arrays lie inside
// the record. A list shared with the copies of the record is held by the one it was read with.
#include <cstdint>
#include <type_traits>

#include "base/state_bytes.h"
#include "data/record/record_walk.h"

namespace rec {

template <class R, class M>
int64_t FieldHeapBytes(const R&, const NumField<R, M>&) {
    return 0;
}
template <class R, class T, size_t N>
int64_t FieldHeapBytes(const R&, const ElemField<R, T, N>&) {
    return 0;
}
template <class R, class T, size_t N>
int64_t FieldHeapBytes(const R&, const SkipField<T, N>&) {
    return 0;
}
template <class R, class M>
int64_t FieldHeapBytes(const R&, const RawField<R, M>&) {
    return 0;
}
template <class R, class M>
int64_t FieldHeapBytes(const R& r, const TextField<R, M>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R>
int64_t FieldHeapBytes(const R& r, const RawTextField<R>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R, class T, class M>
int64_t FieldHeapBytes(const R& r, const ListField<R, T, M>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R, class T>
int64_t FieldHeapBytes(const R& r, const ValuesField<R, T>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R, class T>
int64_t FieldHeapBytes(const R& r, const OptField<R, T>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R, class T>
int64_t FieldHeapBytes(const R& r, const SubField<R, T>& f) {
    return state::HeapBytes(r.*f.member);
}
template <class R, class T, size_t N>
int64_t FieldHeapBytes(const R& r, const RecordsField<R, T, N>& f) {
    return state::HeapBytes(r.*f.member);
}
// What a field read by hand holds is known to its record alone: such records are not run state.
template <class R>
int64_t FieldHeapBytes(const R&, const CustomField<R>&) {
    static_assert(sizeof(R) == 0, "a record with a custom field cannot be counted");
    return 0;
}

template <class R>
int64_t RecordHeapBytes(const R& record) {
    int64_t bytes = 0;
    ForEachField<R>([&](const auto& field) { bytes += FieldHeapBytes(record, field); });
    return bytes;
}

}  // namespace rec
