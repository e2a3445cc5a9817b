#pragma once
// Every element access of the program's vectors and lists goes through these. An index
// outside the container is a program error: the access writes "err V[i] ( n , size )" (or
// "err L[...]") to both logs, asks the program to close with that line (the close shows it in
// a box and the program ends with a failure status), and still gives the caller an element
// so its current work can finish before the close. The error element of a failed access is
// element 0 of a non-empty vector, otherwise a fresh value-initialised element (per type and
// thread, renewed at every failed access, so nothing written into it leaks to the next one).
#include <cstddef>
#include <iterator>
#include <list>
#include <vector>

// Logs the failed access and requests the close (shared by both accessors).
void ReportGuardedAccessError(char kind, int index, size_t count, size_t elementSize);

namespace guarded_detail {
template <class T>
T& FreshFallback() {
    thread_local T fallback{};
    fallback = T{};
    return fallback;
}
}  // namespace guarded_detail

struct cVector {
    template <class T, class A>
    static T& At(std::vector<T, A>& vector, int index) {
        if (index >= 0 && static_cast<size_t>(index) < vector.size())
            return vector[static_cast<size_t>(index)];
        ReportGuardedAccessError('V', index, vector.size(), sizeof(T));
        if (!vector.empty()) return vector[0];
        return guarded_detail::FreshFallback<T>();
    }
    template <class T, class A>
    static const T& At(const std::vector<T, A>& vector, int index) {
        return At(const_cast<std::vector<T, A>&>(vector), index);
    }
    template <class T, class A>
    static void Fill(std::vector<T, A>& vector, const T& value) {
        for (size_t i = 0; i < vector.size(); ++i) At(vector, static_cast<int>(i)) = value;
    }
};

struct cList {
    template <class T, class A>
    static T& At(std::list<T, A>& list, int index) {
        if (index >= 0 && static_cast<size_t>(index) < list.size()) {
            return *std::next(list.begin(), index);
        }
        ReportGuardedAccessError('L', index, list.size(), sizeof(T));
        return guarded_detail::FreshFallback<T>();
    }
    template <class T, class A>
    static const T& At(const std::list<T, A>& list, int index) {
        return At(const_cast<std::list<T, A>&>(list), index);
    }
};
