#include "gfx/anime_player.h"

#include <algorithm>
#include <cstdint>

#include "base/guarded_access.h"

void cAnimePlayer::AddPattern(std::span<const AnimeFrameRecord> row, bool terminated) {
    Pattern pattern;
    size_t frames = 0;
    while (frames < row.size() && row[frames].value >= 0) ++frames;
    pattern.reserve(frames + 1);
    for (size_t i = 0; i < frames; ++i)
        pattern.push_back({row[i].value, row[i].duration, row[i].lock & 0xFF});
    if (frames < row.size())
        pattern.push_back({row[frames].value, row[frames].duration, row[frames].lock & 0xFF});
    else if (!terminated)
        pattern.push_back({kEndHold, 0, 0});
    m_patterns.push_back(std::move(pattern));
}

void cAnimePlayer::SetPatternTable(const AnimeFrameRecord* const* table) {
    if (!table) return;
    m_patterns.clear();
    for (size_t r = 0; table[r]; ++r) {
        size_t n = 0;
        while (table[r][n].value >= 0) ++n;
        AddPattern(std::span<const AnimeFrameRecord>(table[r], n + 1), true);
    }
}

void cAnimePlayer::SetPatternTable(std::span<const std::span<const AnimeFrameRecord>> rows) {
    m_patterns.clear();
    for (const auto& row : rows) AddPattern(row, false);
}

const cAnimePlayer::Pattern* cAnimePlayer::PatternAt(int index) const {
    return &cVector::At(m_patterns, index);
}

const cAnimePlayer::Frame& cAnimePlayer::FrameAt(int pattern, int frame) const {
    return cVector::At(*PatternAt(pattern), frame);
}

int cAnimePlayer::SetPattern(int pattern, int forced) {
    if (!forced && !m_patterns.empty() && FrameAt(m_nPattern, m_nFrame).lock) return 0;
    m_nPattern = pattern;
    m_nFrame = 0;
    m_nTick = 0;
    return 1;
}

int cAnimePlayer::ChangePattern(int pattern, int forced) {
    if (pattern == m_nPattern) return 1;
    return SetPattern(pattern, forced);
}

int32_t cAnimePlayer::Update() {
    if (m_patterns.empty()) return 0;
    const Pattern* current = PatternAt(m_nPattern);
    // A pattern of nothing but its end record has no frame to show: it holds at 0.
    if (!current || current->size() < 2) return 0;
    // A player left on an end record that names no next step (a command animation whose
    // skip ran past every frame) stays there: nothing follows it.
    if (const Frame& now = FrameAt(m_nPattern, m_nFrame); now.value < 0) return now.value;
    ++m_nTick;
    if (m_nTick >= FrameAt(m_nPattern, m_nFrame).duration) {
        m_nTick = 0;
        ++m_nFrame;
        const Frame& next = FrameAt(m_nPattern, m_nFrame);
        if (next.value == kEndContinue) {
            m_nPattern = next.duration;
            m_nFrame = 0;
            m_nTick = 0;
            const Pattern* target = PatternAt(m_nPattern);
            if (!target || target->size() < 2) return 0;
        } else if (next.value == kEndLoop) {
            m_nFrame = 0;
        } else if (next.value == kEndHold) {
            --m_nFrame;
        }
    }
    return FrameAt(m_nPattern, m_nFrame).value;
}

int32_t cAnimePlayer::GetFrameValue() const {
    if (m_patterns.empty()) return 0;
    return FrameAt(m_nPattern, m_nFrame).value;
}

void cAnimePlayer::Clear() {
    m_patterns.clear();
    m_nPattern = 0;
    m_nFrame = 0;
    m_nTick = 0;
}

void cAnimePlayer::Advance(int ticks) {
    // An animation that has run out stays on its end record: ticking on would step past it.
    for (int i = 0; i < ticks; ++i)
        if (Update() < 0) break;
}

int cAnimePlayer::FirstLockedFrame(int pattern) const {
    if (pattern < 0 || static_cast<size_t>(pattern) >= m_patterns.size()) return -1;
    const Pattern& frames = m_patterns[static_cast<size_t>(pattern)];
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].value >= 0 && frames[i].lock != 0) return static_cast<int>(i);
    return -1;
}

void cAnimePlayer::LengthenFrame(int pattern, int frame, int32_t ticks) {
    if (pattern < 0 || static_cast<size_t>(pattern) >= m_patterns.size()) return;
    Pattern& frames = m_patterns[static_cast<size_t>(pattern)];
    if (frame < 0 || static_cast<size_t>(frame) >= frames.size()) return;
    const int64_t longer =
        static_cast<int64_t>(frames[static_cast<size_t>(frame)].duration) + ticks;
    frames[static_cast<size_t>(frame)].duration =
        static_cast<int32_t>(std::clamp<int64_t>(longer, 0, INT32_MAX));
}
