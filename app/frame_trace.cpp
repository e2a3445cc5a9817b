#include "app/frame_trace.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/fnv_hash.h"
#include "base/format_string.h"
#include "base/report_log.h"
#include "base/state_visitors.h"
#include "platform/error_text.h"
#include "platform/text_encoding.h"

namespace {

// The game-log lines and events one frame line holds; past them the frame only counts what
// came. A frame of a stage made by hand has a few dozen; a stage set-up whose start flows start
// each other on hundreds of characters once fed millions, held in memory until the frame ended.
constexpr size_t kFeedsPerFrame = 20000;

// What the frame being made has fed in so far.
struct Feeds {
    std::vector<int> sounds;
    std::vector<std::pair<int, int>> bgm;
    std::vector<std::string> log;
    std::vector<std::string> events;  // each a JSON object
    uint64_t logHeld = 0;             // lines past kFeedsPerFrame
    uint64_t eventsHeld = 0;          // events past kFeedsPerFrame
};

struct TraceState {
    std::mutex mutex;  // feeds and providers
    Feeds feeds;
    std::vector<std::pair<uint64_t, TraceFieldProvider>> providers;
    uint64_t nextProviderId = 1;
};

TraceState& Trace() {
    static TraceState* state = new TraceState;  // feeds may come while statics are destroyed
    return *state;
}

std::atomic<bool> g_traceOn{false};

void TapGameLog(const std::string& line) {
    TraceLogLine(line);
}

}  // namespace

namespace {

std::atomic<uint64_t> g_lineFrame{0};

std::string ComposeLine(const TraceFrameHeader& header, uint64_t pix, const Feeds& feeds) {
    g_lineFrame.store(header.frame);
    state::JsonWriter json;
    json.BeginObject({});
    json.UInt("frame", header.frame);
    json.Int("scene", header.scene);
    json.Int("state", header.state);
    json.Int("modal", header.modal);
    WalkTraceFields(json);
    json.BeginArray("events");
    for (const std::string& event : feeds.events) json.Raw({}, event);
    if (feeds.eventsHeld > 0) {
        json.BeginObject({});
        json.Text("kind", "more");
        json.UInt("count", feeds.eventsHeld);
        json.EndObject();
    }
    json.EndArray();
    json.BeginArray("sounds");
    for (int id : feeds.sounds) json.Int({}, id);
    json.EndArray();
    json.BeginArray("bgm");
    for (const auto& [slot, bgm] : feeds.bgm) {
        json.BeginArray({});
        json.Int({}, slot);
        json.Int({}, bgm);
        json.EndArray();
    }
    json.EndArray();
    json.BeginArray("log");
    for (const std::string& line : feeds.log) json.Text({}, line);
    if (feeds.logHeld > 0)
        json.Text({}, StringPrintf(SJ("…ほか %llu 行").c_str(),
                                   static_cast<unsigned long long>(feeds.logHeld)));
    json.EndArray();
    json.Hex("pix", pix, 16);
    json.EndObject();
    return json.Take();
}

}  // namespace

uint64_t TraceLineFrame() {
    return g_lineFrame.load();
}

bool TraceOn() {
    return g_traceOn.load(std::memory_order_relaxed);
}

void TraceSound(int id) {
    if (!TraceOn()) return;
    std::lock_guard lock(Trace().mutex);
    Trace().feeds.sounds.push_back(id);
}

void TraceBgm(int slot, int bgm) {
    if (!TraceOn()) return;
    std::lock_guard lock(Trace().mutex);
    Trace().feeds.bgm.emplace_back(slot, bgm);
}

void TraceLogLine(const std::string& line) {
    if (!TraceOn()) return;
    std::lock_guard lock(Trace().mutex);
    Feeds& feeds = Trace().feeds;
    if (feeds.log.size() < kFeedsPerFrame)
        feeds.log.push_back(line);
    else
        ++feeds.logHeld;
}

void TraceEvent(std::string_view kind, std::initializer_list<TraceArg> args,
                std::string_view text) {
    if (!TraceOn()) return;
    {
        std::lock_guard lock(Trace().mutex);
        Feeds& feeds = Trace().feeds;
        if (feeds.events.size() >= kFeedsPerFrame) {
            ++feeds.eventsHeld;
            return;
        }
    }
    state::JsonWriter json;
    json.BeginObject({});
    json.Text("kind", kind);
    for (const TraceArg& arg : args) json.Int(arg.name, arg.value);
    if (!text.empty()) json.Text("text", text);
    json.EndObject();
    std::lock_guard lock(Trace().mutex);
    Trace().feeds.events.push_back(json.Take());
}

TraceFields::TraceFields(TraceFieldProvider provider) {
    std::lock_guard lock(Trace().mutex);
    m_nId = Trace().nextProviderId++;
    Trace().providers.emplace_back(m_nId, std::move(provider));
}

TraceFields::~TraceFields() {
    std::lock_guard lock(Trace().mutex);
    auto& providers = Trace().providers;
    for (auto it = providers.begin(); it != providers.end(); ++it) {
        if (it->first != m_nId) continue;
        providers.erase(it);
        return;
    }
}

void WalkTraceFields(state::Visitor& visitor) {
    // Copied out: a provider may feed events, which takes the lock.
    std::vector<std::pair<uint64_t, TraceFieldProvider>> providers;
    {
        std::lock_guard lock(Trace().mutex);
        providers = Trace().providers;
    }
    for (const auto& entry : providers) entry.second(visitor);
}

uint64_t HashFramePixels(const std::vector<uint32_t>& pixels) {
    uint64_t hash = kFnv1a64Basis;
    for (uint32_t pixel : pixels) hash = Fnv1a64Le(pixel & 0xFFFFFFu, 4, hash);
    return hash;
}

FrameTrace::~FrameTrace() {
    if (m_pFile) std::fclose(static_cast<FILE*>(m_pFile));
}

bool FrameTrace::Open(const std::string& path, std::string* error) {
    errno = 0;
    FILE* file = nullptr;
    if (path == kTraceToStandardOutput) {
        // A copy of the descriptor: closing the trace leaves the process's own output open.
        const int fd = ::dup(STDOUT_FILENO);
        file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
        if (!file && fd >= 0) ::close(fd);
    } else {
        file = std::fopen(path.c_str(), "w");
    }
    if (!file) {
        const char* name = path == kTraceToStandardOutput ? "standard output" : path.c_str();
        if (error)
            *error = std::string(name) + ": cannot be written" +
                     (errno != 0 ? std::string(": ") + platform::ErrorText(errno) : std::string());
        return false;
    }
    if (m_pFile) std::fclose(static_cast<FILE*>(m_pFile));
    m_pFile = file;
    m_strFailure.clear();
    {
        std::lock_guard lock(Trace().mutex);
        Trace().feeds = Feeds{};
    }
    SetGameLogTap(TapGameLog);
    g_traceOn.store(true);
    return true;
}

bool FrameTrace::IsOpen() const {
    return m_pFile != nullptr;
}

void FrameTrace::Fail(int error) {
    if (m_strFailure.empty())
        m_strFailure = error != 0 ? platform::ErrorText(error) : "the write failed";
    if (!m_pFile) return;
    g_traceOn.store(false);
    SetGameLogTap(nullptr);
    std::fclose(static_cast<FILE*>(m_pFile));
    m_pFile = nullptr;
}

bool FrameTrace::Put(std::string_view bytes) {
    FILE* file = static_cast<FILE*>(m_pFile);
    errno = 0;
    // Each line reaches the file at once: a run that crashes keeps its trace up to the crash,
    // and a file that does not take it (a full disk) is known at that line.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fflush(file) != 0) {
        Fail(errno);
        return false;
    }
    return true;
}

std::string FrameTrace::FrameLine(const TraceFrameHeader& header, uint64_t pix) const {
    Feeds feeds;
    {
        std::lock_guard lock(Trace().mutex);
        feeds = Trace().feeds;
    }
    return ComposeLine(header, pix, feeds);
}

void FrameTrace::WriteFrame(const TraceFrameHeader& header, uint64_t pix) {
    if (!m_pFile) return;
    Feeds feeds;
    {
        std::lock_guard lock(Trace().mutex);
        feeds.sounds.swap(Trace().feeds.sounds);
        feeds.bgm.swap(Trace().feeds.bgm);
        feeds.log.swap(Trace().feeds.log);
        feeds.events.swap(Trace().feeds.events);
        feeds.logHeld = std::exchange(Trace().feeds.logHeld, 0);
        feeds.eventsHeld = std::exchange(Trace().feeds.eventsHeld, 0);
    }
    Put(ComposeLine(header, pix, feeds) + "\n");
}

void FrameTrace::WriteLine(std::string_view line) {
    if (!m_pFile) return;
    Put(std::string(line) + "\n");
}

void FrameTrace::Close(std::string_view reason, uint64_t frames) {
    if (!m_pFile) return;
    state::JsonWriter json;
    json.BeginObject({});
    json.Text("done", reason);
    json.UInt("frames", frames);
    json.EndObject();
    if (!Put(json.Take() + "\n")) return;
    g_traceOn.store(false);
    SetGameLogTap(nullptr);
    FILE* file = static_cast<FILE*>(m_pFile);
    m_pFile = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail(errno);
}

FrameTrace& GetFrameTrace() {
    static FrameTrace trace;
    return trace;
}
