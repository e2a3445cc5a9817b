#pragma once
// The ids of the characters one attack has already hit, in the order it hit them. Most shots
// hit nobody or a few before they end, and a crowded stage launches hundreds a second, so the
// first entries live inside the attack and only a long piercing run goes to the heap.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class HitIdList {
public:
    static constexpr size_t kInline = 8;

    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    const int32_t* begin() const { return data(); }
    const int32_t* end() const { return data() + m_size; }
    int32_t operator[](size_t i) const { return data()[i]; }

    bool contains(int32_t id) const { return std::find(begin(), end(), id) != end(); }

    void push_back(int32_t id) {
        if (m_size < kInline) {
            m_inline[m_size] = id;
        } else {
            // Past the inline entries the whole list lives on the heap, so it stays contiguous.
            if (m_size == kInline) m_spill.assign(m_inline.begin(), m_inline.end());
            m_spill.push_back(id);
        }
        ++m_size;
    }

    void clear() {
        m_size = 0;
        m_spill.clear();
    }

private:
    const int32_t* data() const { return m_size <= kInline ? m_inline.data() : m_spill.data(); }

    std::array<int32_t, kInline> m_inline{};
    std::vector<int32_t> m_spill;
    size_t m_size = 0;
};
