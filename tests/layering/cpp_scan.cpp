#include "cpp_scan.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace quorvex::test {

namespace {

bool IsDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Comments become spaces; literal contents become spaces too when `blankLiterals`.
std::string Blank(const std::string& text, bool blankLiterals) {
    std::string out = text;
    const auto blank = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && i < out.size(); ++i)
            if (out[i] != '\n') out[i] = ' ';
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const size_t end = text.find('\n', i);
            const size_t stop = end == std::string::npos ? text.size() : end;
            blank(i, stop);
            i = stop;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 || !IsIdentifierChar(text[i - 1]))) {
            const size_t open = text.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const size_t end = text.find(close, open);
            const size_t stop = end == std::string::npos ? text.size() : end + close.size();
            if (blankLiterals) blank(i + 2, stop - 1);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && IsDigit(text[i - 1]) &&
                                               i + 1 < text.size() && IsDigit(text[i + 1])))) {
            size_t j = i + 1;
            while (j < text.size() && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            if (blankLiterals) blank(i + 1, std::min(j, text.size()));
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::string Squeezed(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// What a `{` opens, from the text between the previous `;`, `{` or `}` and it.
}  // namespace

ScopeKind ClassifyBlock(const std::string& rawHead) {
    const std::string head = Squeezed(rawHead);
    static const std::regex ns(R"((^|\s)namespace(\s|$)|^extern ")");
    static const std::regex scopedEnum(R"(\benum (class|struct)\b)");
    static const std::regex plainEnum(R"(\benum\b)");
    static const std::regex record(
        R"(\b(class|struct|union)( \w+(<[^{};]*>)?( final)?( ?:[^(){};]*)?)?$)");
    static const std::regex function(
        R"((\)|\]|\belse|\bdo|\btry)( ?(const|override|final|noexcept|mutable|-> ?[\w:<>,*& ]+))*$)");
    if (head.empty()) return ScopeKind::Function;
    const auto has = [&](const char* word) { return head.find(word) != std::string::npos; };
    if ((has("namespace") || has("extern \"")) && std::regex_search(head, ns))
        return ScopeKind::Namespace;
    if (has("enum")) {
        if (std::regex_search(head, scopedEnum)) return ScopeKind::ScopedEnum;
        if (std::regex_search(head, plainEnum)) return ScopeKind::Enum;
    }
    if ((has("class") || has("struct") || has("union")) && std::regex_search(head, record))
        return ScopeKind::Class;
    const char last = head.back();
    if (last == ')' || last == ']') return ScopeKind::Function;
    if (IsIdentifierChar(last) || last == '>') {
        if (std::regex_search(head, function)) return ScopeKind::Function;
    }
    return ScopeKind::Initializer;
}

namespace {

// A statement that defines a named constant: `[static|inline|extern] const[expr] T kName = v`.
void ReadConstantStatement(const std::string& code, const std::string& plain, size_t from,
                           size_t to, bool member, std::vector<ConstantDefinition>& out) {
    const std::string statement = code.substr(from, to - from);
    if (statement.find("const") == std::string::npos) return;
    static const std::regex definition(
        R"(^\s*(template\s*<[^>]*>\s*)?((static|inline|extern|thread_local)\s+)*)"
        R"((constexpr|const)\b[^=(;]*?\b(k[A-Z]\w*|[A-Z][A-Z0-9_]*[A-Z0-9])\s*(\[[^\]]*\]\s*)?(=|\{))");
    std::smatch match;
    if (!std::regex_search(statement, match, definition)) return;
    const size_t valueAt = from + static_cast<size_t>(match.position(7)) + 1;
    ConstantDefinition d;
    d.name = match[5].str();
    std::string value = plain.substr(valueAt, to - valueAt);
    if (match[7].str() == "{") value = "{" + value;
    d.value = Squeezed(value);
    d.line = LineOf(code, from + static_cast<size_t>(match.position(5)));
    d.member = member;
    out.push_back(d);
}

// The enumerators of an enum body (between its braces).
void ReadEnumerators(const std::string& code, const std::string& plain, size_t open, size_t close,
                     bool member, std::vector<ConstantDefinition>& out) {
    size_t start = open + 1;
    std::string last;
    int implicit = 0;
    int depth = 0;
    for (size_t i = open + 1; i <= close; ++i) {
        const char c = code[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if ((c == ')' || c == '}' || c == ']') && i != close) --depth;
        if (!(i == close || (c == ',' && depth == 0))) continue;
        const std::string item = code.substr(start, i - start);
        const size_t nameAt = item.find_first_not_of(" \t\r\n");
        start = i + 1;
        if (nameAt == std::string::npos) continue;
        size_t nameEnd = nameAt;
        while (nameEnd < item.size() && IsIdentifierChar(item[nameEnd])) ++nameEnd;
        ConstantDefinition d;
        d.name = item.substr(nameAt, nameEnd - nameAt);
        const size_t equals = item.find('=', nameEnd);
        if (equals != std::string::npos) {
            const size_t itemAt = i - item.size();
            d.value = Squeezed(plain.substr(itemAt + equals + 1, item.size() - equals - 1));
            last = d.value;
            implicit = 0;
        } else {
            d.value = (last.empty() ? "0" : last) + "+" +
                      std::to_string(implicit++ + (last.empty() ? 0 : 1));
        }
        d.line = LineOf(code, i - item.size() + nameAt);
        d.member = member;
        if (!d.name.empty()) out.push_back(d);
    }
}

}  // namespace

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        if (!IsIdentifierChar(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

int LineOf(const std::string& text, size_t offset) {
    return 1 +
           static_cast<int>(std::count(
               text.begin(),
               text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n'));
}

std::string CodeOnly(const std::string& text) {
    return Blank(text, true);
}

std::string WithoutComments(const std::string& text) {
    return Blank(text, false);
}

size_t MatchingClose(const std::string& code, size_t open) {
    if (open >= code.size()) return std::string::npos;
    const char o = code[open];
    const char c = o == '(' ? ')' : o == '{' ? '}' : o == '[' ? ']' : '\0';
    if (c == '\0') return std::string::npos;
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == o) ++depth;
        if (code[i] == c && --depth == 0) return i;
    }
    return std::string::npos;
}

// Preprocessor lines are left out of the heads: they end with no `;`.
static std::string HeadText(const std::string& code, size_t from, size_t to) {
    std::string head;
    std::istringstream lines(code.substr(from, to - from));
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '#') continue;
        head += line + "\n";
    }
    return head;
}

std::vector<ScopeKind> ScopesOf(const std::string& code) {
    std::vector<ScopeKind> kinds(code.size(), ScopeKind::File);
    std::vector<ScopeKind> stack{ScopeKind::File};
    size_t headStart = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '{') {
            ScopeKind kind = ClassifyBlock(HeadText(code, headStart, i));
            const ScopeKind outer = stack.back();
            if (outer == ScopeKind::Initializer && kind == ScopeKind::Function) {
                // a lambda inside an initialiser
            } else if (outer == ScopeKind::Initializer || outer == ScopeKind::Enum ||
                       outer == ScopeKind::ScopedEnum) {
                kind = ScopeKind::Initializer;
            }
            stack.push_back(kind);
            headStart = i + 1;
        } else if (c == '}') {
            if (stack.size() > 1) stack.pop_back();
            headStart = i + 1;
        } else if (c == ';') {
            headStart = i + 1;
        }
        kinds[i] = stack.back();
    }
    return kinds;
}

std::vector<ConstantDefinition> DefinedConstants(const std::string& text) {
    const std::string code = CodeOnly(text);
    const std::string plain = WithoutComments(text);
    std::vector<ConstantDefinition> found;
    // #define NAME value (object-like, with a value).
    {
        static const std::regex define(R"(^[ \t]*#[ \t]*define[ \t]+(\w+)([ \t]+([^\n]*))?$)");
        std::istringstream lines(plain);
        int number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            std::smatch match;
            if (!std::regex_match(line, match, define)) continue;
            const std::string value = Squeezed(match[3].str());
            if (value.empty()) continue;
            found.push_back({match[1].str(), value, number, false});
        }
    }
    std::vector<ScopeKind> stack{ScopeKind::File};
    std::vector<size_t> opens{0};
    size_t statementStart = 0;
    const auto inClass = [&] { return stack.back() == ScopeKind::Class; };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '#') {  // a preprocessor line is no statement
            const size_t lineStart = code.rfind('\n', i);
            if (code.find_first_not_of(" \t", lineStart == std::string::npos ? 0 : lineStart + 1) ==
                i) {
                const size_t end = code.find('\n', i);
                i = end == std::string::npos ? code.size() : end;
                statementStart = i + 1;
                continue;
            }
        }
        if (c == '{') {
            ScopeKind kind = ClassifyBlock(HeadText(code, statementStart, i));
            if (stack.back() == ScopeKind::Enum || stack.back() == ScopeKind::ScopedEnum ||
                kind == ScopeKind::Initializer) {
                // An initialiser belongs to its statement: skip over it.
                const size_t close = MatchingClose(code, i);
                if (close == std::string::npos) break;
                i = close;
                continue;
            }
            if (kind == ScopeKind::Function || kind == ScopeKind::Class)
                ReadConstantStatement(code, plain, statementStart, i, inClass(), found);
            stack.push_back(kind);
            opens.push_back(i);
            statementStart = i + 1;
        } else if (c == '}') {
            if (stack.size() > 1) {
                if (stack.back() == ScopeKind::Enum) {
                    const bool member = stack[stack.size() - 2] == ScopeKind::Class;
                    ReadEnumerators(code, plain, opens.back(), i, member, found);
                }
                stack.pop_back();
                opens.pop_back();
            }
            statementStart = i + 1;
        } else if (c == ';') {
            if (stack.back() != ScopeKind::Enum && stack.back() != ScopeKind::ScopedEnum)
                ReadConstantStatement(code, plain, statementStart, i, inClass(), found);
            statementStart = i + 1;
        }
    }
    return found;
}

}  // namespace quorvex::test
