#include "app/test_hooks.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/frame_clock.h"
#include "app/frame_trace.h"
#include "app/input_recorder.h"
#include "app/input_script.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "base/close_request.h"
#include "base/format_string.h"
#include "base/program_name.h"
#include "base/report_log.h"
#include "platform/dialog_script.h"
#include "platform/error_text.h"
#include "platform/input_devices.h"
#include "platform/png_file.h"
#include "platform/video/video.h"

namespace {

struct Hooks {
    bool bActive = false;
    std::unique_ptr<InputScriptPlayer> pScript;
    std::unique_ptr<InputRecorder> pRecorder;
    FILE* pRecordFile = nullptr;
    std::string strShotDir = ".";
    std::vector<std::string> pendingShots;
    std::string strPngDir;
    uint64_t nPngEvery = 0;
    std::vector<uint64_t> pngFrames;
    bool bHashPixels = true;           // the trace's "pix" of every frame
    uint64_t nFrames = 0;              // frames presented
    uint64_t nFrameLimit = 0;          // a headless run's bound on the frames presented (0 none)
    uint64_t nRunFrames = 0;           // frames presented up to the run's end
    const char* pEndReason = nullptr;  // the script ends the run after this frame
    bool bEnded = false;
    std::optional<int> exitCode;
    ScriptKeys nHeldKeys = 0;  // the script's keys of the last poll
    bool bFrameLimitReached = false;
    std::string strHeldIn;  // what held the run when its frames ran out
    std::string strTracePath;
    std::string strRecordPath;
    std::optional<TestHookOutputFailure> outputFailure;
    uint64_t nPngWritten = 0;
    bool bStopped = false;
};

Hooks g_hooks;

// Kept apart from the hooks: the program installs it once, before the hooks start.
std::mutex g_keyPressMutex;
ScriptKeyPressHandler g_keyPressHandler;

void PressScriptKeys(ScriptKeys pressed) {
    if (pressed == 0) return;
    ScriptKeyPressHandler handler;
    {
        std::lock_guard lock(g_keyPressMutex);
        handler = g_keyPressHandler;
    }
    if (!handler) return;
    for (int virtualKey : ScriptVirtualKeys(pressed)) handler(virtualKey);
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

ScriptView CurrentView() {
    ScriptView view;
    view.scene = SceneManager.m_nKind.load();
    if (const cScene* scene = SceneManager.Scene(view.scene)) view.state = scene->m_nState;
    return view;
}

// A file of a hook did not take its bytes: the run ends at this frame, failed.
void FailOutput(const char* hook, const std::string& path, const std::string& why) {
    if (g_hooks.outputFailure) return;
    g_hooks.outputFailure = TestHookOutputFailure{hook, path, why};
    WriteReport("Test hooks : %s %s: %s", hook, path.c_str(), why.c_str());
    if (!g_hooks.exitCode) g_hooks.exitCode = 1;
    if (!g_hooks.pEndReason && !g_hooks.bEnded) g_hooks.pEndReason = "failed";
}

// The files written beside the frames: the trace, and the transcript of the dialog script.
void CheckWrites() {
    const std::string& why = GetFrameTrace().Failure();
    if (!why.empty()) FailOutput("QUORVEX_TRACE", g_hooks.strTracePath, why);
    if (platform::DialogScript* script = platform::DialogScript::Active()) {
        const std::string failure = script->TranscriptFailure();
        if (!failure.empty())
            FailOutput("QUORVEX_DIALOG_SCRIPT", script->TranscriptPath(), failure);
    }
}

// One line of the input recording, or the failure of the file that takes it.
void RecordLine(const std::string& line) {
    if (!g_hooks.pRecordFile) return;
    errno = 0;
    if (std::fprintf(g_hooks.pRecordFile, "%s\n", line.c_str()) < 0 ||
        std::fflush(g_hooks.pRecordFile) != 0) {
        FailOutput("QUORVEX_INPUT_RECORD", g_hooks.strRecordPath,
                   errno != 0 ? platform::ErrorText(errno) : "the write failed");
        std::fclose(g_hooks.pRecordFile);
        g_hooks.pRecordFile = nullptr;
    }
}

// NAME.png in `folder` (made when missing); false when it could not be written.
bool TakeShot(const char* hook, const std::string& folder, const std::string& name,
              const std::vector<uint32_t>& pixels, int width, int height) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
    std::string error;
    if (platform::WritePngFile(path, pixels, width, height, &error)) return true;
    // The writer's text starts with the path.
    if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    FailOutput(hook, path, error);
    return false;
}

// The last frame a headless run may present was presented. Inside a wait no key will close
// (no script, or a script with no line left) the run was held there: it ends as a script's
// timeout does, with exit code 3 and a line that says so.
void EndAtFrameLimit() {
    g_hooks.bFrameLimitReached = true;
    const bool keysToCome = g_hooks.pScript && !g_hooks.pScript->Finished();
    const char* keyFor = ModalLoopRunning() ? ModalLoopDecideKeyFor() : nullptr;
    if (!keyFor || keysToCome) {
        g_hooks.pEndReason = "frames";
        return;
    }
    const auto frames = static_cast<unsigned long long>(g_hooks.nFrameLimit);
    const std::string line = StringPrintf(
        "the run's %llu frames ran out while %s waited for the decide key, and no "
        "key was to come",
        frames, keyFor);
    WriteReport("Input script : %s", line.c_str());
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), line.c_str());
    g_hooks.strHeldIn = keyFor;
    g_hooks.exitCode = 3;
    g_hooks.pEndReason = "timeout";
}

}  // namespace

TestHookSettings TestHookSettingsFromEnvironment() {
    TestHookSettings settings;
    settings.strInputScript = Env("QUORVEX_INPUT_SCRIPT");
    settings.strInputRecord = Env("QUORVEX_INPUT_RECORD");
    settings.strFrameClock = Env("QUORVEX_FRAME_CLOCK");
    settings.strTrace = Env("QUORVEX_TRACE");
    settings.strTracePix = Env("QUORVEX_TRACE_PIX");
    settings.strShotDir = Env("QUORVEX_SHOT_DIR");
    settings.strPngDir = Env("QUORVEX_PNG_DIR");
    settings.strPngEvery = Env("QUORVEX_PNG_EVERY");
    settings.strPngFrames = Env("QUORVEX_PNG_FRAMES");
    settings.strMode = Env("QUORVEX_MODE");
    return settings;
}

namespace {

// A frame number of the picture hooks: 1 or more, in plain digits.
std::optional<uint64_t> PngFrameNumber(std::string_view text) {
    uint64_t value = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failed != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

// Which presented frames become pictures: every N-th, or those listed, never both at once (one
// would be dropped without a word). Empty when taken, else why not.
std::string PngFrameChoice(const TestHookSettings& settings) {
    g_hooks.strPngDir = settings.strPngDir;
    if (!settings.strPngEvery.empty() && !settings.strPngFrames.empty())
        return "QUORVEX_PNG_EVERY and QUORVEX_PNG_FRAMES exclude each other: set one";
    g_hooks.nPngEvery = 1;
    if (!settings.strPngEvery.empty()) {
        const std::optional<uint64_t> every = PngFrameNumber(settings.strPngEvery);
        if (!every)
            return "QUORVEX_PNG_EVERY: \"" + settings.strPngEvery +
                   "\" is no frame count (1 or more)";
        g_hooks.nPngEvery = *every;
    }
    const std::string& list = settings.strPngFrames;
    for (size_t at = 0; !list.empty() && at <= list.size();) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::optional<uint64_t> frame =
            PngFrameNumber(std::string_view(list).substr(at, comma - at));
        if (!frame)
            return "QUORVEX_PNG_FRAMES: \"" + list +
                   "\" is no list of frames (A,B,..., each 1 or more)";
        g_hooks.pngFrames.push_back(*frame);
        g_hooks.nPngEvery = 0;
        at = comma + 1;
    }
    return {};
}

}  // namespace

bool StartTestHooks(const TestHookSettings& settings, std::string* error) {
    g_hooks = Hooks{};
    if (!settings.strFrameClock.empty()) {
        const std::optional<FrameClockMode> mode = ParseFrameClockMode(settings.strFrameClock);
        if (!mode) {
            if (error)
                *error = "QUORVEX_FRAME_CLOCK: \"" + settings.strFrameClock +
                         "\" is neither fast nor paced";
            return false;
        }
        SetFrameClockMode(*mode);
        g_hooks.bActive = true;
    }
    if (!settings.strInputScript.empty()) {
        std::optional<InputScript> script = LoadInputScript(settings.strInputScript, error);
        if (!script) return false;
        g_hooks.pScript = std::make_unique<InputScriptPlayer>(std::move(*script));
        platform::SetScriptedKeyboard(true);
        g_hooks.bActive = true;
    }
    if (!settings.strShotDir.empty()) g_hooks.strShotDir = settings.strShotDir;
    if (!settings.strMode.empty() && !ParseDrawingMode(settings.strMode)) {
        if (error) *error = "QUORVEX_MODE: \"" + settings.strMode + "\" is no drawing mode";
        return false;
    }
    if (!settings.strPngDir.empty()) {
        if (std::string why = PngFrameChoice(settings); !why.empty()) {
            if (error) *error = why;
            return false;
        }
        g_hooks.bActive = true;
    } else if (!settings.strPngEvery.empty() || !settings.strPngFrames.empty()) {
        if (error)
            *error = std::string(settings.strPngEvery.empty() ? "QUORVEX_PNG_FRAMES"
                                                              : "QUORVEX_PNG_EVERY") +
                     " needs QUORVEX_PNG_DIR";
        return false;
    }
    if (!settings.strInputRecord.empty()) {
        errno = 0;
        g_hooks.pRecordFile = std::fopen(settings.strInputRecord.c_str(), "w");
        if (!g_hooks.pRecordFile) {
            if (error)
                *error = "QUORVEX_INPUT_RECORD: " + settings.strInputRecord +
                         ": cannot be written: " +
                         (errno != 0 ? platform::ErrorText(errno) : "the open failed");
            return false;
        }
        g_hooks.strRecordPath = settings.strInputRecord;
        g_hooks.pRecorder = std::make_unique<InputRecorder>(&RecordLine);
        g_hooks.bActive = true;
    }
    if (!settings.strTrace.empty()) {
        g_hooks.strTracePath = settings.strTrace;
        std::string why;
        if (!GetFrameTrace().Open(settings.strTrace, &why)) {
            if (error) *error = "QUORVEX_TRACE: " + why;
            return false;
        }
        g_hooks.bActive = true;
    }
    g_hooks.bHashPixels = settings.strTracePix != "0";
    return true;
}

void StopTestHooks() {
    if (g_hooks.bStopped) return;
    if (g_hooks.pRecorder) g_hooks.pRecorder->Finish();
    if (g_hooks.pRecordFile) {
        errno = 0;
        if (std::fclose(g_hooks.pRecordFile) != 0)
            FailOutput("QUORVEX_INPUT_RECORD", g_hooks.strRecordPath,
                       errno != 0 ? platform::ErrorText(errno) : "the write failed");
    }
    g_hooks.pRecordFile = nullptr;
    g_hooks.pRecorder.reset();
    GetFrameTrace().Close(g_hooks.outputFailure ? "failed" : "closed", g_hooks.nFrames);
    CheckWrites();
    if (g_hooks.pScript) platform::SetScriptedKeyboard(false);
    if (GetFrameClockMode() != FrameClockMode::Off) SetFrameClockMode(FrameClockMode::Off);
    // What the run's caller asks afterwards stays.
    Hooks ended;
    ended.exitCode = g_hooks.exitCode;
    ended.nRunFrames = g_hooks.bEnded ? g_hooks.nRunFrames : g_hooks.nFrames;
    ended.strHeldIn = std::move(g_hooks.strHeldIn);
    ended.outputFailure = std::move(g_hooks.outputFailure);
    ended.nPngWritten = g_hooks.nPngWritten;
    ended.bStopped = true;
    g_hooks = std::move(ended);
}

void TestHooksOnInputPoll() {
    if (!g_hooks.bActive) return;
    if (g_hooks.pRecorder) {
        // The state as this poll sees it (-1 before the scene's object exists): a playback
        // waiting for it resumes its keys at the very frame the live ones went on.
        const ScriptView view = CurrentView();
        g_hooks.pRecorder->SetScene(view.scene, view.state);
        g_hooks.pRecorder->AddFrame(InputRecorder::LiveKeys());
    }
    if (!g_hooks.pScript) return;
    if (g_hooks.bEnded || g_hooks.pEndReason) {
        platform::SetScriptedKeys(nullptr, 0);
        return;
    }
    const ScriptFrame frame = g_hooks.pScript->NextFrame(CurrentView());
    const std::vector<int> keys = ScriptVirtualKeys(frame.keys);
    platform::SetScriptedKeys(keys.data(), static_cast<int>(keys.size()));
    const ScriptKeys pressed = frame.keys & ~g_hooks.nHeldKeys;
    g_hooks.nHeldKeys = frame.keys;
    PressScriptKeys(pressed);
    for (const std::string& shot : frame.shots) g_hooks.pendingShots.push_back(shot);
    if (frame.quit) g_hooks.pEndReason = "quit";
    if (!frame.failure.empty()) {
        WriteReport("Input script : %s", frame.failure.c_str());
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), frame.failure.c_str());
        g_hooks.exitCode = 3;
        g_hooks.pEndReason = "timeout";
    }
}

void TestHooksOnFramePresented() {
    if (!g_hooks.bActive) return;
    AdvanceFrameClock();
    ++g_hooks.nFrames;
    if (g_hooks.bEnded) {
        // A wait the rest of the ended frame opens is not shown: it ends at its first frame.
        if (ModalLoopRunning()) RequestModalLoopQuit();
        return;
    }
    CheckWrites();
    if (g_hooks.nFrameLimit > 0 && g_hooks.nFrames >= g_hooks.nFrameLimit && !g_hooks.pEndReason)
        EndAtFrameLimit();
    FrameTrace& trace = GetFrameTrace();
    const uint64_t n = g_hooks.nFrames;
    const bool png = !g_hooks.strPngDir.empty() &&
                     ((g_hooks.nPngEvery > 0 && n % g_hooks.nPngEvery == 0) ||
                      std::find(g_hooks.pngFrames.begin(), g_hooks.pngFrames.end(), n) !=
                          g_hooks.pngFrames.end());
    if (trace.IsOpen() || !g_hooks.pendingShots.empty() || png) {
        int width = 0, height = 0;
        // Hashing every pixel of every frame is most of a long headless run's time.
        const bool pixelsWanted = g_hooks.bHashPixels || !g_hooks.pendingShots.empty() || png;
        const std::vector<uint32_t> pixels =
            pixelsWanted ? platform::video::LastFrame(&width, &height) : std::vector<uint32_t>();
        TraceFrameHeader header;
        header.frame = g_hooks.nFrames;
        const ScriptView view = CurrentView();
        header.scene = view.scene;
        header.state = view.state;
        header.modal = ModalLoopDepth();
        trace.WriteFrame(header, g_hooks.bHashPixels ? HashFramePixels(pixels) : 0);
        CheckWrites();
        for (const std::string& shot : g_hooks.pendingShots)
            TakeShot("QUORVEX_SHOT_DIR", g_hooks.strShotDir, shot, pixels, width, height);
        if (png) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%05llu", static_cast<unsigned long long>(n));
            if (TakeShot("QUORVEX_PNG_DIR", g_hooks.strPngDir, name, pixels, width, height))
                ++g_hooks.nPngWritten;
        }
        g_hooks.pendingShots.clear();
    }
    if (g_hooks.pEndReason) {
        // What follows the end (the frames until the close path stops the game thread) depends
        // on thread timing: none of it is traced, so two runs stay byte-identical.
        trace.Close(g_hooks.pEndReason, g_hooks.nFrames);
        g_hooks.bEnded = true;
        g_hooks.nRunFrames = g_hooks.nFrames;
        // The frame count running out ends a headless run where it stands: its loop stops
        // after this frame, with no close path.
        if (!g_hooks.bFrameLimitReached) RequestAppClose(CloseReason::InternalError);
        // A window would end a running wait on the close; a headless run has no window pumping
        // inside the wait, so the wait is told here.
        if (ModalLoopRunning()) RequestModalLoopQuit();
    }
}

std::optional<ForcedDrawingMode> ParseDrawingMode(const std::string& name) {
    static const struct {
        const char* name;
        ForcedDrawingMode mode;
    } kModes[] = {{"DD8", {0, 8}},
                  {"DD16", {0, 16}},
                  {"DD32", {0, 32}},
                  {"D3D16", {1, 16}},
                  {"D3D32", {1, 32}}};
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

std::optional<ForcedDrawingMode> TestHooksDrawingMode() {
    const std::string name = Env("QUORVEX_MODE");
    if (name.empty()) return std::nullopt;
    return ParseDrawingMode(name);
}

ScriptKeyPressHandler SetScriptKeyPressHandler(ScriptKeyPressHandler handler) {
    std::lock_guard lock(g_keyPressMutex);
    std::swap(g_keyPressHandler, handler);
    return handler;
}

bool TestHooksKeysScripted() {
    return g_hooks.pScript != nullptr;
}

bool TestHooksScriptFinished() {
    return g_hooks.pScript && g_hooks.pScript->Finished();
}

bool TestHooksRunEnded() {
    return g_hooks.bEnded || g_hooks.pEndReason != nullptr;
}

void SetRunFrameLimit(uint64_t frames) {
    g_hooks.nFrameLimit = frames;
    if (frames > 0) g_hooks.bActive = true;
}

bool TestHooksFrameLimitReached() {
    return g_hooks.bFrameLimitReached;
}

uint64_t TestHooksRunFrames() {
    return g_hooks.bEnded ? g_hooks.nRunFrames : std::max(g_hooks.nFrames, g_hooks.nRunFrames);
}

std::string TestHooksHeldIn() {
    return g_hooks.strHeldIn;
}

std::optional<TestHookOutputFailure> TestHooksOutputFailure() {
    return g_hooks.outputFailure;
}

uint64_t TestHooksPngFramesWritten() {
    return g_hooks.nPngWritten;
}

std::optional<int> TestHooksExitCode() {
    return g_hooks.exitCode;
}
