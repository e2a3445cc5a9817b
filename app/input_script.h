#pragma once
// Input scripts: the keys of a run written as text, for tests and tools that play the program
// without a person. One parser reads them; one player steps them frame by frame; the recorder
// writes live keys in the same format.
//
//   # comment (a '#' starts a comment anywhere on a line)
//   30 Right+Z        hold Right and Z for 30 frames ('-' holds nothing)
//   tap X 3           X down 2 frames, up 2 frames, three times
//   wait scene 4 state 1 max 600
//                     no keys until scene kind 4 runs in state 1; past 600 frames the run fails
//   shot title        the next presented frame goes to $QUORVEX_SHOT_DIR/title.png
//   quit              the program ends, as its close button would end it (without asking)
//
// Keys: Left Right Up Down Z X C V A S D F Space F1 F2 F3 Esc, joined by '+'.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A set of script keys, bit i for the i-th key of the key table.
using ScriptKeys = uint32_t;

struct ScriptKeyName {
    const char* name;
    int virtualKey;
};
// The keys a script may hold, in the order their names are written.
extern const ScriptKeyName kScriptKeys[17];

// "Left+Z" for a set, "-" for none.
std::string ScriptKeysText(ScriptKeys keys);
// The set of a "Left+Z" or "-" text; nothing when a name is unknown.
std::optional<ScriptKeys> ParseScriptKeys(std::string_view text);
// The virtual-key codes of a set.
std::vector<int> ScriptVirtualKeys(ScriptKeys keys);

struct ScriptStep {
    enum class Kind { Hold, Wait, Shot, Quit };
    Kind kind = Kind::Hold;
    int line = 0;  // where it stands in its file, for messages
    // Hold
    int64_t frames = 0;
    ScriptKeys keys = 0;
    // Wait
    int scene = 0;
    std::optional<int> state;
    std::optional<int64_t> maxFrames;
    // Shot
    std::string name;
};

struct InputScript {
    std::string file;  // the name messages give
    std::vector<ScriptStep> steps;
};

// Parses a script's text. A malformed line gives "FILE:LINE: what is wrong" in `error`.
std::optional<InputScript> ParseInputScript(std::string_view text, const std::string& file,
                                            std::string* error);
// Reads and parses a script file (a real path).
std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error);

// What the program shows the script at an input poll.
struct ScriptView {
    int scene = 0;   // the current scene kind
    int state = -1;  // its state, -1 when it has no object yet
};

// What one frame gets from the script.
struct ScriptFrame {
    ScriptKeys keys = 0;
    std::vector<std::string> shots;  // names for the frame presented next
    bool quit = false;
    std::string failure;  // a wait ran past its limit: what was waited for, where
};

// Steps a script one frame per call. After its last line: no keys, for ever.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : m_script(std::move(script)) {}
    ScriptFrame NextFrame(const ScriptView& view);
    bool Finished() const { return m_nStep >= m_script.steps.size(); }

private:
    InputScript m_script;
    size_t m_nStep = 0;
    int64_t m_nDone = 0;  // frames the current step has used
};
