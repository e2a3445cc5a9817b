#pragma once
// The program's test hooks, switched on by environment variables; while they are unset nothing
// changes. They let tests and tools play the real program without a person and compare runs:
//   QUORVEX_INPUT_SCRIPT=FILE   keys from an input script (input_script.h); real keys ignored
//   QUORVEX_INPUT_RECORD=FILE   the live keys written as an input script
//   QUORVEX_FRAME_CLOCK=fast|paced   the millisecond clock reads frames x 1000 / 60
//   QUORVEX_TRACE=FILE          one JSON line per presented frame (frame_trace.h); "-": the
//                               standard output descriptor itself
//   QUORVEX_TRACE_PIX=0         the lines' pixel hash left at 0 (long runs compare states)
//   QUORVEX_SHOT_DIR=DIR        where the script's "shot NAME" writes NAME.png (default ".")
//   QUORVEX_PNG_DIR=DIR         every presented frame chosen below as DIR/frame_NNNNN.png:
//   QUORVEX_PNG_EVERY=N         every N-th frame (default 1), or
//   QUORVEX_PNG_FRAMES=A,B,...  just these frames (1 = the first presented); not both, and
//                               neither without QUORVEX_PNG_DIR
//   QUORVEX_MODE=DD8|DD16|DD32|D3D16|D3D32   the drawing mode, whatever System.ini says
// Every frame loop, the main one and the nested ones, polls input through
// cSceneManager::PollInput and shows its frame through cSceneManager::PresentFrame; those two
// call the frame hooks below, so a loop built that way is scripted and traced by itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct TestHookSettings {
    std::string strInputScript;
    std::string strInputRecord;
    std::string strFrameClock;
    std::string strTrace;
    std::string strTracePix;
    std::string strShotDir;
    std::string strPngDir;
    std::string strPngEvery;
    std::string strPngFrames;
    std::string strMode;
};

// The drawing mode a hook forces: Direct3D or not and the colour depth.
struct ForcedDrawingMode {
    int nDirect3D = 0;
    int nBpp = 32;
};
std::optional<ForcedDrawingMode> ParseDrawingMode(const std::string& name);
// The mode QUORVEX_MODE asks for (none when unset).
std::optional<ForcedDrawingMode> TestHooksDrawingMode();

TestHookSettings TestHookSettingsFromEnvironment();

// Starts the hooks the settings name. False, with "what: why" in `error`, when one cannot be
// used (an unreadable or malformed script, an unknown clock, a trace that cannot be written).
bool StartTestHooks(const TestHookSettings& settings, std::string* error);
// The run ends: the recorder's last line, the trace's last line ({"done":"closed"} unless the
// script ended it), the system clock and keyboard back. Once per start: a second call does
// nothing.
void StopTestHooks();

// The frame hooks (game thread): before the pad is read, and after the frame was shown.
void TestHooksOnInputPoll();
void TestHooksOnFramePresented();

// Keys an input script presses reach the window as real presses would (Esc asks to quit): the
// handler gets every key a script frame presses that the frame before did not hold. It runs on
// the thread that polls. A box drawn in the window takes the presses for itself while it runs.
using ScriptKeyPressHandler = std::function<void(int virtualKey)>;
ScriptKeyPressHandler SetScriptKeyPressHandler(ScriptKeyPressHandler handler);  // the previous
// Keys come from an input script.
bool TestHooksKeysScripted();
// The script has no line left: nobody will press a key any more.
bool TestHooksScriptFinished();
// The run's end was asked for by a hook (the script's quit, a wait past its limit).
bool TestHooksRunEnded();

// A headless run's bound on the frames presented, counting the frames of every loop, nested
// ones too (0, the default after a start: none). After the last one the run ends: the trace's
// last line says "frames", and a wait open then is told to end. When that wait is one only the
// decide key ends and no key will come (no script, or its lines all played) the run was held
// in it: exit code 3, as for a script's wait that timed out. Without a window a headless run
// has no other way out of such a wait. A wait of so many frames is no hold: it would end by
// itself, and the run ends there as anywhere else.
void SetRunFrameLimit(uint64_t frames);
// The run presented its last frame: its loop stops.
bool TestHooksFrameLimitReached();
// The frames the run presented up to its end (also after StopTestHooks).
uint64_t TestHooksRunFrames();

// What the run was held in when its frames ran out (exit code 3): "a message", "a picture",
// "the ranking list" waiting for the decide key; empty otherwise.
std::string TestHooksHeldIn();

// A file a hook writes (the trace, a frame's picture, a shot, the recording, the dialog script's
// transcript) that did not take its bytes: the first such failure of the run. The run ends at that
// frame with exit code 1, the trace's last line (when the trace is not the file that failed) saying
// "failed".
struct TestHookOutputFailure {
    std::string hook;  // the variable that asked for the file: "QUORVEX_TRACE"
    std::string path;  // the file ("-": standard output)
    std::string why;   // "No space left on device"
};
std::optional<TestHookOutputFailure> TestHooksOutputFailure();
// The frames of QUORVEX_PNG_FRAMES or QUORVEX_PNG_EVERY written as pictures.
uint64_t TestHooksPngFramesWritten();

// The exit code a hook asks for: 3 when a script's wait ran past its limit, or the run's
// frames ran out in a wait only a key ends; 1 when a file a hook writes failed.
std::optional<int> TestHooksExitCode();
