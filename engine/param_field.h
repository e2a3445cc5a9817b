#pragma once
// One parameter of a command that an arrange command may change: its label, its inclusive
// range and where it lives in the command record (a field of the movement or shot record, or an
// integer parameter), with a getter and a narrowing setter. The rows of these make the
// arrangement columns of the command table.
#include <cstdint>
#include <type_traits>

#include "data/behaviour/flow.h"

struct ParamField {
    enum Source : uint8_t { kMove, kShot, kInt };

    const char* label;  // UTF-8
    int32_t min;
    int32_t max;
    Source source;
    int8_t intIndex;   // kInt: the integer parameter's index
    int8_t formValue;  // a formation-specific shot value (0..2) whose range the formation gives
    int8_t trajValue;  // a trajectory-specific shot value (0..2) whose range the trajectory gives
    int32_t (*get)(const cEdCommand&);
    void (*set)(cEdCommand&, int32_t);
};

namespace param_field_detail {

// Shot fields of one byte hold signed values; the record keeps some of them unsigned.
template <class T>
int32_t Widen(T value) {
    if constexpr (sizeof(T) == 1) return static_cast<int8_t>(value);
    return static_cast<int32_t>(value);
}

template <auto Member>
int32_t GetMove(const cEdCommand& c) {
    return c.move ? Widen((*c.move).*Member) : 0;
}
template <auto Member>
void SetMove(cEdCommand& c, int32_t v) {
    using T = std::remove_reference_t<decltype((*c.move).*Member)>;
    if (c.move) (*c.move).*Member = static_cast<T>(v);
}
template <auto Member>
int32_t GetShot(const cEdCommand& c) {
    return c.shot ? Widen((*c.shot).*Member) : 0;
}
template <auto Member>
void SetShot(cEdCommand& c, int32_t v) {
    using T = std::remove_reference_t<decltype((*c.shot).*Member)>;
    if (c.shot) (*c.shot).*Member = static_cast<T>(v);
}
template <int J>
int32_t GetForm(const cEdCommand& c) {
    return c.shot ? c.shot->formValues[J] : 0;
}
template <int J>
void SetForm(cEdCommand& c, int32_t v) {
    if (c.shot) c.shot->formValues[J] = static_cast<int16_t>(v);
}
template <int J>
int32_t GetTraj(const cEdCommand& c) {
    return c.shot ? c.shot->trajValues[J] : 0;
}
template <int J>
void SetTraj(cEdCommand& c, int32_t v) {
    if (c.shot) c.shot->trajValues[J] = static_cast<int16_t>(v);
}
template <int I>
int32_t GetInt(const cEdCommand& c) {
    return c.Param(I);
}
template <int I>
void SetInt(cEdCommand& c, int32_t v) {
    if (static_cast<size_t>(I) < c.params.size()) c.params[I] = v;
}

}  // namespace param_field_detail

template <auto Member>
constexpr ParamField MoveField(const char* label, int32_t min, int32_t max) {
    return {label,
            min,
            max,
            ParamField::kMove,
            -1,
            -1,
            -1,
            param_field_detail::GetMove<Member>,
            param_field_detail::SetMove<Member>};
}
template <auto Member>
constexpr ParamField ShotField(const char* label, int32_t min, int32_t max) {
    return {label,
            min,
            max,
            ParamField::kShot,
            -1,
            -1,
            -1,
            param_field_detail::GetShot<Member>,
            param_field_detail::SetShot<Member>};
}
template <int J>
constexpr ParamField FormField(const char* label) {
    return {label,
            0,
            2147483647,
            ParamField::kShot,
            -1,
            J,
            -1,
            param_field_detail::GetForm<J>,
            param_field_detail::SetForm<J>};
}
template <int J>
constexpr ParamField TrajField(const char* label) {
    return {label,
            0,
            2147483647,
            ParamField::kShot,
            -1,
            -1,
            J,
            param_field_detail::GetTraj<J>,
            param_field_detail::SetTraj<J>};
}
template <int I>
constexpr ParamField IntField(const char* label, int32_t min, int32_t max) {
    return {label,
            min,
            max,
            ParamField::kInt,
            I,
            -1,
            -1,
            param_field_detail::GetInt<I>,
            param_field_detail::SetInt<I>};
}
