#pragma once
// The animation frame sequencer of sprites: a set of patterns (one per action), each a list
// of frames shown for a number of ticks and closed by an end record that holds the last
// frame, loops, or continues with another pattern. It only yields frame values (cell
// numbers for its owner); it draws nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/anime_frame_record.h"
#include "base/state_fields.h"

class cAnimePlayer {
public:
    // End codes in the value of a pattern's last record.
    static constexpr int32_t kEndHold = kAnimeEndHold;
    static constexpr int32_t kEndLoop = kAnimeEndLoop;
    static constexpr int32_t kEndContinue = kAnimeEndContinue;

    struct Frame {
        int32_t value;
        int32_t duration;
        int32_t lock;

        bool operator==(const Frame&) const = default;
    };

    // Replaces all patterns from a null-terminated array of rows, each row ended by a record
    // with a negative value. A null table leaves the player unchanged. The current pattern,
    // frame and tick counter stay as they were.
    void SetPatternTable(const AnimeFrameRecord* const* table);
    // The same from rows of known length: a row without a negative record ends in a hold.
    void SetPatternTable(std::span<const std::span<const AnimeFrameRecord>> rows);

    // Makes a pattern current from its first frame; refused (0) while the current frame is
    // locked unless forced.
    int SetPattern(int pattern, int forced);
    // As SetPattern, but a pattern that is already current runs on undisturbed (1).
    int ChangePattern(int pattern, int forced);
    // Advances one tick; the value of the frame now current (0 without patterns).
    int32_t Update();
    int32_t GetFrameValue() const;
    void Clear();

    // Runs `ticks` ticks at once, as that many Update calls would, stopping at the end record
    // of an animation that does not repeat (a command animation that starts late skips its
    // first frames this way).
    void Advance(int ticks);
    // The first frame of a pattern that carries a lock (the action frame of a command
    // animation), or -1.
    int FirstLockedFrame(int pattern) const;
    // Shows one frame of a pattern `ticks` longer; only this player's copy of the frame
    // changes. A frame outside the pattern is left alone.
    void LengthenFrame(int pattern, int frame, int32_t ticks);

    size_t PatternCount() const { return m_patterns.size(); }
    // Whether both players play the same patterns (wherever each stands in them).
    bool SamePatterns(const cAnimePlayer& other) const { return m_patterns == other.m_patterns; }
    int CurrentPattern() const { return m_nPattern; }
    int CurrentFrame() const { return m_nFrame; }
    int TickCount() const { return m_nTick; }

private:
    using Pattern = std::vector<Frame>;
    void AddPattern(std::span<const AnimeFrameRecord> row, bool terminated);
    // Guarded access: an index out of range is reported, asks the program to close and
    // yields the first element.
    const Pattern* PatternAt(int index) const;
    const Frame& FrameAt(int pattern, int frame) const;

    std::vector<Pattern> m_patterns;
    int m_nPattern = 0;
    int m_nFrame = 0;
    int m_nTick = 0;

public:
    // The running place in the patterns. Characters step their animation in the logic step and
    // read its frame there, so it is logic state; the patterns are the database's.
    static constexpr auto Fields() {
        using C = cAnimePlayer;
        return std::tuple{state::Skip("patterns", &C::m_patterns),
                          state::Field("pattern", &C::m_nPattern),
                          state::Field("frame", &C::m_nFrame), state::Field("tick", &C::m_nTick)};
    }
};
