#pragma once
// The frame trace: one JSON line per presented frame, in every scene, written by this one
// writer. Every subsystem feeds it instead of keeping a trace of its own:
//   - anything, from any thread: sounds and BGM requested, game-log lines, engine and contact
//     events (TraceSound, TraceBgm, TraceEvent; the game log arrives by itself);
//   - a subsystem with state (the play scene) registers a field provider for as long as it
//     lives (TraceFields); it walks its state blocks into the line (state_fields.h).
// Line: {"frame","scene","state","modal", <provided fields>, "events","sounds","bgm","log","pix"};
// the last line {"done":REASON,"frames":N}. Feeds cost one atomic load while no trace is open.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/state_fields.h"

struct TraceArg {
    std::string_view name;
    int64_t value;
};

bool TraceOn();
// A sound effect (id) or BGM (slot, number) requested during the frame.
void TraceSound(int id);
void TraceBgm(int slot, int bgm);
// A game-log line (CP932).
void TraceLogLine(const std::string& line);
// {"kind":KIND, args..., "text":TEXT}: "attackCreated", "flowStarted", "codeError"...
void TraceEvent(std::string_view kind, std::initializer_list<TraceArg> args = {},
                std::string_view text = {});

// Adds fields to every line while it lives. The provider runs on the thread that presents
// frames (the game thread), in the order providers were registered, and must not register
// or remove providers itself.
using TraceFieldProvider = std::function<void(state::Visitor&)>;
class TraceFields {
public:
    explicit TraceFields(TraceFieldProvider provider);
    ~TraceFields();
    TraceFields(const TraceFields&) = delete;
    TraceFields& operator=(const TraceFields&) = delete;

private:
    uint64_t m_nId;
};
// Every registered provider's fields, in order (the trace line's middle part).
void WalkTraceFields(state::Visitor& visitor);
// The frame of the line being composed (0 before the first), for providers that act on one.
uint64_t TraceLineFrame();

struct TraceFrameHeader {
    uint64_t frame = 0;  // presented frames, counted from 1
    int scene = 0;
    int state = -1;
    int modal = 0;  // nested frame loops running
};

// FNV-1a 64 of a frame as 0x00RRGGBB per pixel, 4 bytes little-endian, row by row.
uint64_t HashFramePixels(const std::vector<uint32_t>& pixels);

// The path that stands for the standard output descriptor, written to as it is: a descriptor
// the process was given may be one it could not open again by a name (/dev/stdout of a pipe
// or a socket made before a change of user).
inline constexpr const char* kTraceToStandardOutput = "-";

// The writer. Opened by the test hooks from QUORVEX_TRACE; tests open their own. Every write is
// checked: why the first that failed did ("No space left on device") is kept, and nothing more
// is written.
class FrameTrace {
public:
    ~FrameTrace();
    bool Open(const std::string& path, std::string* error);
    bool IsOpen() const;
    // The first failed write or close since Open, empty while every one succeeded.
    const std::string& Failure() const { return m_strFailure; }
    // The line of the frame just presented; the frame's feeds start empty again.
    void WriteFrame(const TraceFrameHeader& header, uint64_t pix);
    // The line WriteFrame writes, without writing it or clearing the feeds.
    std::string FrameLine(const TraceFrameHeader& header, uint64_t pix) const;
    // A line of the caller's own ahead of the frames (a tool's header), newline added.
    void WriteLine(std::string_view line);
    // The closing line; nothing is written afterwards.
    void Close(std::string_view reason, uint64_t frames);

private:
    // Writes `bytes` and flushes them; false (and the failure kept, the file closed) when the
    // file did not take them.
    bool Put(std::string_view bytes);
    void Fail(int error);

    void* m_pFile = nullptr;  // FILE*
    std::string m_strFailure;
};

// The program's trace (open or not).
FrameTrace& GetFrameTrace();
