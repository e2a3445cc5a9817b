#pragma once
// Installs a seam for one scope: calls a setter that returns the previous value and puts that
// value back when the scope ends, on every exit (a failed ASSERT included).
//
//   ScopedOverride backend(SetFrameBackend, &fake);
//   ScopedOverride title(SetSceneCreator, SCENE_TITLE, CreateCountingTitle);
//   ScopedOverrides seams_;  seams_.Add(SetFrameBackend, &fake);  seams_.Restore();
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvex::test {

class ScopedOverride {
public:
    template <class T>
    ScopedOverride(T (*set)(T), std::type_identity_t<T> value) {
        T previous = set(value);
        m_restore = [set, previous] { set(previous); };
    }
    // A setter of one entry of a table: set(key, value) returns the entry's previous value.
    template <class K, class T>
    ScopedOverride(T (*set)(K, T), std::type_identity_t<K> key, std::type_identity_t<T> value) {
        T previous = set(key, value);
        m_restore = [set, key, previous] { set(key, previous); };
    }
    ~ScopedOverride() { m_restore(); }

    ScopedOverride(const ScopedOverride&) = delete;
    ScopedOverride& operator=(const ScopedOverride&) = delete;

private:
    std::function<void()> m_restore;
};

// Several overrides of a fixture, installed in SetUp and put back in reverse order by Restore
// (or at the fixture's end).
class ScopedOverrides {
public:
    template <class... Args>
    void Add(Args&&... args) {
        m_list.push_back(std::make_unique<ScopedOverride>(std::forward<Args>(args)...));
    }
    void Restore() {
        while (!m_list.empty()) m_list.pop_back();
    }
    ~ScopedOverrides() { Restore(); }

private:
    std::vector<std::unique_ptr<ScopedOverride>> m_list;
};

}  // namespace quorvex::test
