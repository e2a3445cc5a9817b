#include "app/input_script.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "platform/file_io.h"
#include "platform/virtual_keys.h"

const ScriptKeyName kScriptKeys[17] = {
    {"Left", vk::kLeft},
    {"Right", vk::kRight},
    {"Up", vk::kUp},
    {"Down", vk::kDown},
    {"Z", 'Z'},
    {"X", 'X'},
    {"C", 'C'},
    {"V", 'V'},
    {"A", 'A'},
    {"S", 'S'},
    {"D", 'D'},
    {"F", 'F'},
    {"Space", vk::kSpace},
    {"F1", vk::kF1},
    {"F2", vk::kF1 + 1},
    {"F3", vk::kF1 + 2},
    {"Esc", vk::kEscape},
};

namespace {

constexpr int kKeyCount = static_cast<int>(sizeof kScriptKeys / sizeof kScriptKeys[0]);
// Longer holds and waits than a run could ever reach are typing mistakes.
constexpr int64_t kMaxFrames = 1000000000;
constexpr int64_t kMaxTaps = 1000000;

// Scene kinds by name, in kind order.
constexpr const char* kSceneNames[] = {"title",     "worldmap", "mapmenu",
                                       "challenge", "play",     "option"};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<int64_t> ParseNumber(std::string_view text, int64_t low, int64_t high) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ValidShotName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

std::string KeyList() {
    std::string list;
    for (const ScriptKeyName& key : kScriptKeys)
        list += std::string(list.empty() ? "" : " ") + key.name;
    return list;
}

// One line's steps; an error text when it is malformed.
std::string ParseLine(std::string_view line, int number, std::vector<ScriptStep>& steps) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) return {};
    const std::string_view verb = words[0];
    const auto keysOf = [](std::string_view text, ScriptKeys& keys) -> std::string {
        const std::optional<ScriptKeys> parsed = ParseScriptKeys(text);
        if (!parsed)
            return "unknown key in \"" + std::string(text) + "\" (keys: " + KeyList() + ")";
        keys = *parsed;
        return {};
    };

    if (std::isdigit(static_cast<unsigned char>(verb[0])) || verb[0] == '-' || verb[0] == '+') {
        if (words.size() != 2) return "a hold is \"N KEYS\"";
        const std::optional<int64_t> frames = ParseNumber(verb, 1, kMaxFrames);
        if (!frames) return "\"" + std::string(verb) + "\" is no frame count (1 or more)";
        ScriptStep step;
        step.line = number;
        step.frames = *frames;
        if (std::string error = keysOf(words[1], step.keys); !error.empty()) return error;
        steps.push_back(step);
        return {};
    }
    if (verb == "tap") {
        if (words.size() < 2 || words.size() > 3) return "a tap is \"tap KEY [n]\"";
        ScriptStep down;
        down.line = number;
        down.frames = 2;
        if (std::string error = keysOf(words[1], down.keys); !error.empty()) return error;
        if (down.keys == 0) return "a tap needs a key";
        int64_t times = 1;
        if (words.size() == 3) {
            const std::optional<int64_t> n = ParseNumber(words[2], 1, kMaxTaps);
            if (!n) return "\"" + std::string(words[2]) + "\" is no tap count (1 or more)";
            times = *n;
        }
        ScriptStep up = down;
        up.keys = 0;
        for (int64_t i = 0; i < times; ++i) {
            steps.push_back(down);
            steps.push_back(up);
        }
        return {};
    }
    if (verb == "wait") {
        if (words.size() < 3 || words[1] != "scene")
            return "a wait is \"wait scene K [state S] [max N]\"";
        ScriptStep step;
        step.kind = ScriptStep::Kind::Wait;
        step.line = number;
        std::optional<int64_t> scene = ParseNumber(words[2], 0, 5);
        for (int kind = 0; !scene && kind < 6; ++kind)
            if (words[2] == kSceneNames[kind]) scene = kind;
        if (!scene) return "\"" + std::string(words[2]) + "\" is no scene kind (0..5 or a name)";
        step.scene = static_cast<int>(*scene);
        for (size_t i = 3; i < words.size(); i += 2) {
            if (i + 1 >= words.size()) return "\"" + std::string(words[i]) + "\" needs a number";
            if (words[i] == "state" && !step.state) {
                const std::optional<int64_t> state = ParseNumber(words[i + 1], -1, INT32_MAX);
                if (!state) return "\"" + std::string(words[i + 1]) + "\" is no scene state";
                step.state = static_cast<int>(*state);
            } else if (words[i] == "max" && !step.maxFrames) {
                step.maxFrames = ParseNumber(words[i + 1], 1, kMaxFrames);
                if (!step.maxFrames)
                    return "\"" + std::string(words[i + 1]) + "\" is no frame count (1 or more)";
            } else {
                return "unexpected \"" + std::string(words[i]) + "\" in a wait";
            }
        }
        steps.push_back(step);
        return {};
    }
    if (verb == "shot") {
        if (words.size() != 2 || !ValidShotName(words[1]))
            return "a shot is \"shot NAME\" (letters, digits, '_', '-', '.')";
        ScriptStep step;
        step.kind = ScriptStep::Kind::Shot;
        step.line = number;
        step.name = std::string(words[1]);
        steps.push_back(step);
        return {};
    }
    if (verb == "quit") {
        if (words.size() != 1) return "a quit stands alone";
        ScriptStep step;
        step.kind = ScriptStep::Kind::Quit;
        step.line = number;
        steps.push_back(step);
        return {};
    }
    return "unknown line \"" + std::string(verb) + "\"";
}

}  // namespace

std::string ScriptKeysText(ScriptKeys keys) {
    std::string text;
    for (int i = 0; i < kKeyCount; ++i) {
        if (!(keys & (ScriptKeys{1} << i))) continue;
        if (!text.empty()) text += '+';
        text += kScriptKeys[i].name;
    }
    return text.empty() ? "-" : text;
}

std::optional<ScriptKeys> ParseScriptKeys(std::string_view text) {
    if (text == "-") return ScriptKeys{0};
    ScriptKeys keys = 0;
    size_t start = 0;
    for (;;) {
        const size_t plus = text.find('+', start);
        const std::string_view name = text.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        int found = -1;
        for (int i = 0; i < kKeyCount && found < 0; ++i)
            if (SameName(name, kScriptKeys[i].name)) found = i;
        if (found < 0) return std::nullopt;
        keys |= ScriptKeys{1} << found;
        if (plus == std::string_view::npos) return keys;
        start = plus + 1;
    }
}

std::vector<int> ScriptVirtualKeys(ScriptKeys keys) {
    std::vector<int> codes;
    for (int i = 0; i < kKeyCount; ++i)
        if (keys & (ScriptKeys{1} << i)) codes.push_back(kScriptKeys[i].virtualKey);
    return codes;
}

std::optional<InputScript> ParseInputScript(std::string_view text, const std::string& file,
                                            std::string* error) {
    InputScript script;
    script.file = file;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::string problem = ParseLine(line, number, script.steps);
        if (!problem.empty()) {
            if (error) *error = file + ":" + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> LoadInputScript(const std::string& path, std::string* error) {
    // Regular files only: a pipe with no writer would hold the start for ever.
    std::vector<uint8_t> bytes;
    std::string why;
    if (!platform::ReadWholeFile(path, bytes, &why)) {
        // "keys: cannot be read: a pipe, not a file"; an I/O error keeps the system's words.
        const std::string problem = platform::FileReadProblem(path);
        if (error) *error = problem.empty() ? why : path + ": cannot be read: " + problem;
        return std::nullopt;
    }
    return ParseInputScript(std::string(bytes.begin(), bytes.end()), path, error);
}

ScriptFrame InputScriptPlayer::NextFrame(const ScriptView& view) {
    ScriptFrame frame;
    while (m_nStep < m_script.steps.size()) {
        const ScriptStep& step = m_script.steps[m_nStep];
        switch (step.kind) {
            case ScriptStep::Kind::Hold:
                frame.keys = step.keys;
                if (++m_nDone >= step.frames) {
                    ++m_nStep;
                    m_nDone = 0;
                }
                return frame;
            case ScriptStep::Kind::Wait: {
                const bool reached =
                    view.scene == step.scene && (!step.state || *step.state == view.state);
                if (reached) {
                    ++m_nStep;
                    m_nDone = 0;
                    continue;
                }
                ++m_nDone;
                if (step.maxFrames && m_nDone > *step.maxFrames) {
                    frame.failure = m_script.file + ":" + std::to_string(step.line) +
                                    ": wait scene " + std::to_string(step.scene) +
                                    (step.state ? " state " + std::to_string(*step.state) : "") +
                                    " not reached in " + std::to_string(*step.maxFrames) +
                                    " frames (scene " + std::to_string(view.scene) + ", state " +
                                    std::to_string(view.state) + ")";
                    m_nStep = m_script.steps.size();
                }
                return frame;
            }
            case ScriptStep::Kind::Shot:
                frame.shots.push_back(step.name);
                ++m_nStep;
                continue;
            case ScriptStep::Kind::Quit:
                frame.quit = true;
                ++m_nStep;
                return frame;
        }
    }
    return frame;
}
