#include <string>
#include <vector>

#include "engine/code/code_eval.h"
#include "engine/code/code_tables.h"

namespace {

// Position of the ")" that closes the "(" at open, counting nested pairs; npos when the text
// ends first.
size_t FindCloseBracket(const std::string& text, size_t open) {
    int depth = 0;
    for (size_t pos = open; pos < text.size(); ++pos) {
        if (text[pos] == '(') ++depth;
        if (text[pos] == ')' && --depth == 0) return pos;
    }
    return std::string::npos;
}

// The arguments between the brackets, split at the commas outside nested brackets.
std::vector<std::string> SplitArguments(const std::string& inner) {
    std::vector<std::string> args;
    int depth = 0;
    size_t start = 0;
    for (size_t pos = 0; pos < inner.size(); ++pos) {
        if (inner[pos] == '(') ++depth;
        if (inner[pos] == ')') --depth;
        if (inner[pos] == ',' && depth == 0) {
            args.push_back(inner.substr(start, pos - start));
            start = pos + 1;
        }
    }
    args.push_back(inner.substr(start));
    return args;
}

// The value of a function call; the arguments are whole texts, evaluated from the left.
bool CallFunction(const std::string& name, const std::string& inner, CodeRun& run, int32_t& value) {
    std::vector<int32_t> values;
    for (const std::string& arg : SplitArguments(inner)) {
        values.push_back(EvalCodeParens(arg, run));
        if (run.bError) return false;
    }
    if (values.size() != 2) {
        run.Fail(CodeTextFuncBadArgs(name));
        return false;
    }
    value = run.world.Rand(values[0], values[1]);
    return true;
}

// Puts value in place of text[from, to] and joins it to the text on both sides.
void Splice(std::string& text, size_t from, size_t to, int32_t value) {
    text.replace(from, to - from + 1, std::to_string(value));
}

struct DepthGuard {
    explicit DepthGuard(CodeRun& run) : run(run) { ++run.nDepth; }
    ~DepthGuard() { --run.nDepth; }
    CodeRun& run;
};

}  // namespace

int32_t EvalCodeParens(std::string text, CodeRun& run) {
    const DepthGuard guard(run);
    if (run.nDepth > kCodeDepthLimit) {
        run.Fail(CodeTextTooDeep());
        return 0;
    }
    // A bracket opens a group only where a token starts; after other text it belongs to a
    // function name, or to the token itself.
    size_t tokenStart = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            tokenStart = ++pos;
            continue;
        }
        if (text[pos] != '(') {
            ++pos;
            continue;
        }
        const size_t close = FindCloseBracket(text, pos);
        const std::string name = text.substr(tokenStart, pos - tokenStart);
        const bool isFunction = pos > tokenStart && FindCodeName(CodeFuncNames, name) >= 0;
        if (close == std::string::npos) {
            run.Fail(isFunction ? CodeTextFuncNoCloseBracket(name) : CodeTextNoCloseBracket());
            return 0;
        }
        const std::string inner = text.substr(pos + 1, close - pos - 1);
        if (pos == tokenStart) {
            const int32_t value = EvalCodeParens(inner, run);
            if (run.bError) return 0;
            Splice(text, tokenStart, close, value);
            pos = tokenStart;
        } else if (isFunction) {
            int32_t value = 0;
            if (!CallFunction(name, inner, run, value)) return 0;
            Splice(text, tokenStart, close, value);
            pos = tokenStart;
        } else {
            ++pos;
        }
    }
    return EvalCodeFlat(text, run);
}
