#pragma once
// JSON a tool is given in a file, on standard input or on its command line: parsed, or what is
// wrong with it in words a user can act on ("is empty", "is not JSON: line 3, column 7: ..."),
// so a message names the input and the place, never only the parser's own text.
#include <nlohmann/json.hpp>

#include <string>

namespace tools {

// Parses `text` into `out` (an nlohmann JSON type); the problem (to follow the input's name), empty
// when it parsed. With `comments`, // and /* */ comments are taken as the record sources write
// them.
template <class Json>
std::string JsonTextProblem(const std::string& text, Json& out, bool comments = false) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "is empty";
    try {
        out = Json::parse(text, nullptr, true, comments);
    } catch (const nlohmann::detail::parse_error& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        std::string why = error.what();
        const std::string at = "parse error at ";
        const size_t from = why.find(at);
        if (from != std::string::npos) why = why.substr(from + at.size());
        return "is not JSON: " + why;
    }
    return {};
}

}  // namespace tools
