#include "seam_scan.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <unordered_map>

#include "cpp_scan.h"

namespace quorvex::test {

namespace {

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "const AudioProjectData* data" -> "AudioProjectData*"; "bool on" -> "bool".
std::string TypeOf(std::string text, bool hasName) {
    const size_t equals = text.find('=');
    if (equals != std::string::npos) text = text.substr(0, equals);
    text = Trim(text);
    if (hasName) {
        size_t end = text.size();
        while (end > 0 && IsIdentifierChar(text[end - 1])) --end;
        if (end > 0) text = text.substr(0, end);
    }
    std::string type;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (word == "const" || word == "static" || word == "inline" || word == "extern") continue;
        type += word;
    }
    type.erase(std::remove(type.begin(), type.end(), '&'), type.end());
    return type;
}

// The parameters of a parameter list, split at the commas outside brackets.
std::vector<std::string> SplitParameters(const std::string& params) {
    std::vector<std::string> parts;
    std::string current;
    int nested = 0;
    for (char c : params) {
        if (c == '(' || c == '<' || c == '{' || c == '[') ++nested;
        if (c == ')' || c == '>' || c == '}' || c == ']') --nested;
        if (c == ',' && nested == 0) {
            parts.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (!Trim(current).empty()) parts.push_back(Trim(current));
    return parts;
}

// The member statements of a class body at its own level: data members and declarations,
// with the bodies of inline functions left out.
struct ClassBody {
    std::vector<std::string> members;
    bool hasFunctions = false;
    bool hasVirtual = false;
    bool hasData = false;  // a member that is no function, type or static
};

ClassBody ReadClassBody(const std::string& code, size_t open, size_t close) {
    ClassBody body;
    std::string statement;
    for (size_t i = open + 1; i < close; ++i) {
        const char c = code[i];
        if (c == '{') {
            const size_t end = MatchingClose(code, i);
            if (end == std::string::npos || end > close) break;
            const bool function = statement.find('(') != std::string::npos;
            i = end;
            if (function) {
                body.members.push_back(Trim(statement));
                statement.clear();
            } else {
                statement += "{}";
            }
            continue;
        }
        if (c == ';') {
            body.members.push_back(Trim(statement));
            statement.clear();
            continue;
        }
        statement += c;
    }
    static const std::regex access(R"(^(public|private|protected)\s*:\s*)");
    static const std::regex functionPointer(R"(\(\s*\*\s*\w+\s*\)\s*\()");
    for (std::string& member : body.members) {
        member = std::regex_replace(member, access, "");
        if (member.find("virtual") != std::string::npos) body.hasVirtual = true;
        const bool call = member.find('(') != std::string::npos &&
                          !std::regex_search(member, functionPointer) &&
                          member.rfind("using", 0) != 0 && member.rfind("static_assert", 0) != 0;
        // A data member's parenthesised initialiser is rare here; a '(' means a function.
        if (call && member.find('=') == std::string::npos) body.hasFunctions = true;
        static const std::regex notData(
            R"(^(using|typedef|friend|static|enum|struct|class|template)\b)");
        if (!call && !member.empty() && !std::regex_search(member, notData)) body.hasData = true;
    }
    return body;
}

bool MentionsAny(const std::string& text, const std::set<std::string>& names) {
    for (const std::string& word : Words(text))
        if (names.count(word) != 0) return true;
    return false;
}

bool HasFunctionOrPointer(const std::string& text) {
    static const std::regex functionPointer(R"(\(\s*\*\s*\w*\s*\)\s*\()");
    return text.find("std::function") != std::string::npos ||
           std::regex_search(text, functionPointer);
}

// One variable definition outside classes.
struct Variable {
    std::string name;
    std::string type;
    std::string initialiser;
    std::string accessor;  // the function a `static` local belongs to
    int line = 0;
};

// A statement `[static] Type name [= init | {init}]` as a variable, when it is one.
bool ReadVariable(const std::string& statement, Variable& out) {
    std::string s = Trim(statement);
    static const std::regex leading(
        R"(^(using|typedef|return|template|friend|struct|class|enum|namespace|static_assert|)"
        R"(extern|goto|case|default|break|continue|throw|delete|public|private|protected)\b)");
    if (s.empty() || std::regex_search(s, leading)) return false;
    size_t cut = s.size();
    const size_t equals = s.find('=');
    const size_t brace = s.find('{');
    cut = std::min({cut, equals, brace});
    std::string declarator = Trim(s.substr(0, cut));
    // `R (*name)(params)`: a function pointer.
    static const std::regex functionPointer(R"(^(.*?)\(\s*\*\s*(\w+)\s*\)\s*\((.*)\)$)");
    std::smatch pointer;
    if (std::regex_match(declarator, pointer, functionPointer) &&
        pointer[1].str().find('(') == std::string::npos) {
        out.name = pointer[2].str();
        out.type = Trim(pointer[1].str()) + " (*)(" + pointer[3].str() + ")";
        out.initialiser = cut < s.size() ? Trim(s.substr(cut + (s[cut] == '=' ? 1 : 0))) : "";
        return true;
    }
    // Parentheses outside template arguments: a function, a call or a cast, not a definition.
    int angle = 0;
    for (char c : declarator) {
        if (c == '<') ++angle;
        if (c == '>') --angle;
        if (c == '(' && angle == 0) return false;
    }
    size_t nameEnd = declarator.size();
    if (!declarator.empty() && declarator.back() == ']') {
        const size_t open = declarator.rfind('[');
        if (open == std::string::npos) return false;
        nameEnd = open;
        while (nameEnd > 0 && declarator[nameEnd - 1] == ' ') --nameEnd;
    }
    size_t nameStart = nameEnd;
    while (nameStart > 0 && IsIdentifierChar(declarator[nameStart - 1])) --nameStart;
    if (nameStart == nameEnd || nameStart == 0) return false;
    const std::string type = Trim(declarator.substr(0, nameStart));
    if (type.empty() || type.back() == ':' || type.back() == '.' ||
        (type.back() == '>' && type.find('<') == std::string::npos))
        return false;
    static const std::regex constant(R"(^(static\s+|inline\s+)*(constexpr|const)\b)");
    if (type.find("constexpr") != std::string::npos) return false;
    // `const T*` is a pointer that may change; `const T` or `T* const` may not.
    if (std::regex_search(type, constant) && type.find('*') == std::string::npos) return false;
    if (type.find("* const") != std::string::npos || type.find("*const") != std::string::npos)
        return false;
    out.name = declarator.substr(nameStart, nameEnd - nameStart);
    out.type = type;
    out.initialiser = cut < s.size() ? Trim(s.substr(cut + (s[cut] == '=' ? 1 : 0))) : "";
    return true;
}

std::string FunctionName(const std::string& head) {
    const size_t paren = head.find('(');
    if (paren == std::string::npos) return "";
    size_t end = paren;
    while (end > 0 && head[end - 1] == ' ') --end;
    size_t start = end;
    while (start > 0 &&
           (IsIdentifierChar(head[start - 1]) || head[start - 1] == ':' || head[start - 1] == '~'))
        --start;
    return head.substr(start, end - start);
}

// Walks the statements of a text: variables outside classes (and `static` ones inside
// functions), and the bodies of functions defined outside functions.
struct Walk {
    std::vector<Variable> variables;
    std::map<std::string, std::string> bodies;
};

Walk Walked(const std::string& text);

// The checks read the same files many times: each text is walked once.
const Walk& WalkText(const std::string& text) {
    static std::unordered_map<std::string, Walk> walked;
    auto it = walked.find(text);
    if (it == walked.end()) it = walked.emplace(text, Walked(text)).first;
    return it->second;
}

Walk Walked(const std::string& text) {
    const std::string code = CodeOnly(text);
    Walk walk;
    std::vector<ScopeKind> stack{ScopeKind::File};
    std::vector<std::string> functions{""};
    size_t start = 0;
    const auto statementText = [&](size_t from, size_t to) {
        std::string s;
        std::istringstream lines(code.substr(from, to - from));
        for (std::string line; std::getline(lines, line);) {
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line[first] == '#') continue;
            s += line + " ";
        }
        return s;
    };
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '{') {
            const std::string head = statementText(start, i);
            ScopeKind kind = ClassifyBlock(head);
            if (stack.back() == ScopeKind::Enum || stack.back() == ScopeKind::ScopedEnum)
                kind = ScopeKind::Initializer;
            if (kind == ScopeKind::Initializer) {
                const size_t close = MatchingClose(code, i);
                if (close == std::string::npos) break;
                i = close;
                continue;
            }
            if (kind == ScopeKind::Function &&
                (stack.back() == ScopeKind::File || stack.back() == ScopeKind::Namespace ||
                 stack.back() == ScopeKind::Class)) {
                const std::string name = FunctionName(head);
                const size_t close = MatchingClose(code, i);
                if (!name.empty() && close != std::string::npos && stack.back() != ScopeKind::Class)
                    walk.bodies[name] = code.substr(i, close - i + 1);
                functions.push_back(name);
            } else {
                functions.push_back(functions.back());
            }
            stack.push_back(kind);
            start = i + 1;
        } else if (c == '}') {
            if (stack.size() > 1) {
                stack.pop_back();
                functions.pop_back();
            }
            start = i + 1;
        } else if (c == ';') {
            const ScopeKind scope = stack.back();
            const std::string s = statementText(start, i);
            Variable v;
            if ((scope == ScopeKind::File || scope == ScopeKind::Namespace) && ReadVariable(s, v)) {
                v.line = LineOf(code, start + code.substr(start).find_first_not_of(" \t\r\n"));
                walk.variables.push_back(v);
            } else if (scope == ScopeKind::Function && Trim(s).rfind("static ", 0) == 0 &&
                       ReadVariable(Trim(s).substr(7), v)) {
                v.accessor = functions.back();
                v.line = LineOf(code, start + code.substr(start).find_first_not_of(" \t\r\n"));
                walk.variables.push_back(v);
            }
            start = i + 1;
        }
    }
    return walk;
}

}  // namespace

std::string LastPart(const std::string& name) {
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool IsInstallerName(const std::string& qualified) {
    const std::string name = LastPart(qualified);
    for (const char* verb : {"Set", "Install", "Register"}) {
        const std::string v = verb;
        for (size_t at = name.find(v); at != std::string::npos; at = name.find(v, at + 1)) {
            if (at + v.size() < name.size() &&
                std::isupper(static_cast<unsigned char>(name[at + v.size()])))
                return true;
        }
    }
    return false;
}

HookTypes ReadHookTypes(const std::vector<std::string>& texts) {
    HookTypes types;
    static const std::regex functionAlias(R"(\busing\s+(\w+)\s*=\s*std::function\s*<)");
    static const std::regex pointerAlias(R"(\busing\s+(\w+)\s*=[^;]*\(\s*\*\s*\)\s*\()");
    static const std::regex pointerTypedef(R"(\btypedef[^;]*\(\s*\*\s*(\w+)\s*\)\s*\()");
    static const std::regex plainAlias(R"(\busing\s+(\w+)\s*=\s*([\w:]+)\s*;)");
    static const std::regex record(R"(\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^{;()]*)?\{)");
    std::vector<std::pair<std::string, std::string>> aliases;
    std::vector<std::pair<std::string, ClassBody>> classes;
    for (const std::string& text : texts) {
        const std::string code = CodeOnly(text);
        for (const std::regex* r : {&functionAlias, &pointerAlias, &pointerTypedef})
            for (auto it = std::sregex_iterator(code.begin(), code.end(), *r);
                 it != std::sregex_iterator(); ++it)
                types.callables.insert((*it)[1].str());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), plainAlias);
             it != std::sregex_iterator(); ++it)
            aliases.emplace_back((*it)[1].str(), LastPart((*it)[2].str()));
        for (auto it = std::sregex_iterator(code.begin(), code.end(), record);
             it != std::sregex_iterator(); ++it) {
            const size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
            const size_t close = MatchingClose(code, open);
            if (close == std::string::npos) continue;
            classes.emplace_back((*it)[2].str(), ReadClassBody(code, open, close));
        }
    }
    for (const auto& [name, body] : classes)
        if (body.hasVirtual && !body.hasData) types.interfaces.insert(name);
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, target] : aliases) {
            if (types.callables.count(target) && types.callables.insert(name).second) grew = true;
            if (types.hookStructs.count(target) && types.hookStructs.insert(name).second)
                grew = true;
        }
        for (const auto& [name, body] : classes) {
            if (body.hasFunctions || body.hasVirtual || types.hookStructs.count(name)) continue;
            for (const std::string& member : body.members) {
                if (!HasFunctionOrPointer(member) && !MentionsAny(member, types.callables) &&
                    !MentionsAny(member, types.hookStructs))
                    continue;
                types.hookStructs.insert(name);
                grew = true;
                break;
            }
        }
    }
    return types;
}

bool CarriesACallable(const std::string& type, const HookTypes& types) {
    if (HasFunctionOrPointer(type)) return true;
    if (MentionsAny(type, types.callables) || MentionsAny(type, types.hookStructs)) return true;
    const bool pointer = type.find('*') != std::string::npos ||
                         type.find("unique_ptr<") != std::string::npos ||
                         type.find("shared_ptr<") != std::string::npos;
    return pointer && MentionsAny(type, types.interfaces);
}

std::vector<SetterDeclaration> SetterDeclarations(const std::string& header) {
    const std::string text = CodeOnly(header);
    std::vector<SetterDeclaration> found;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsIdentifierChar(text[at]) || (at > 0 && IsIdentifierChar(text[at - 1]))) continue;
        size_t end = at;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        const std::string name = text.substr(at, end - at);
        size_t open = end;
        while (open < text.size() && text[open] == ' ') ++open;
        if (!IsInstallerName(name) || open >= text.size() || text[open] != '(') {
            at = end;
            continue;
        }
        const size_t close = MatchingClose(text, open);
        size_t after = close == std::string::npos ? text.size() : close + 1;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\n')) ++after;
        const size_t statementStart = text.find_last_of(";{}#\n", at);
        std::string prefix = text.substr(statementStart + 1, at - statementStart - 1);
        at = end;
        if (close == std::string::npos || after >= text.size() || text[after] != ';') continue;
        if (prefix.find_first_of("(=,") != std::string::npos) continue;
        const bool indented = !prefix.empty() && (prefix[0] == ' ' || prefix[0] == '\t');
        prefix = Trim(prefix);
        if (prefix.empty() || prefix.rfind("virtual", 0) == 0 || prefix.rfind("return", 0) == 0)
            continue;
        SetterDeclaration declaration;
        declaration.name = name;
        declaration.returns = TypeOf(prefix, false);
        declaration.parameters = SplitParameters(text.substr(open + 1, close - open - 1));
        declaration.takes =
            declaration.parameters.empty() ? "" : TypeOf(declaration.parameters.back(), true);
        declaration.member = indented && prefix.rfind("static", 0) != 0;
        found.push_back(declaration);
    }
    return found;
}

std::vector<std::string> RegistrationClasses(const std::string& header, const HookTypes& types) {
    const std::string code = CodeOnly(header);
    static const std::regex record(R"(\b(class|struct)\s+(\w+)(\s+final)?\s*(:[^{;()]*)?\{)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), record);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2].str();
        const size_t open = static_cast<size_t>(it->position(0) + it->length(0) - 1);
        const size_t close = MatchingClose(code, open);
        if (close == std::string::npos) continue;
        const std::string body = code.substr(open, close - open);
        const std::regex constructor("(^|[^~\\w])" + name + R"(\s*\()");
        bool takesCallable = false;
        for (auto c = std::sregex_iterator(body.begin(), body.end(), constructor);
             c != std::sregex_iterator(); ++c) {
            const size_t paren = static_cast<size_t>(c->position(0) + c->length(0) - 1);
            const size_t end = MatchingClose(body, paren);
            if (end == std::string::npos) continue;
            HookTypes functions = types;
            functions.interfaces.clear();
            for (const std::string& p : SplitParameters(body.substr(paren + 1, end - paren - 1)))
                if (CarriesACallable(p, functions)) takesCallable = true;
        }
        if (takesCallable && body.find("~" + name + "(") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

std::vector<std::string> ExternHooks(const std::string& header, const HookTypes& types) {
    const std::string code = CodeOnly(header);
    static const std::regex declaration(R"((^|\n)\s*extern\s+([^;]+?)\s+(\w+)\s*;)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), declaration);
         it != std::sregex_iterator(); ++it) {
        const std::string type = (*it)[2].str();
        const bool fixed = type.rfind("const", 0) == 0 && type.find('*') == std::string::npos;
        if (!fixed && CarriesACallable(type, types)) found.push_back((*it)[3].str());
    }
    return found;
}

std::vector<HookHolder> HookHolders(const std::string& text, const HookTypes& types) {
    std::vector<HookHolder> found;
    for (const Variable& v : WalkText(text).variables)
        if (CarriesACallable(v.type, types))
            found.push_back({v.name, v.type, v.accessor, v.initialiser, v.line});
    return found;
}

std::vector<HookHolder> AllVariables(const std::string& text) {
    std::vector<HookHolder> found;
    for (const Variable& v : WalkText(text).variables)
        found.push_back({v.name, v.type, v.accessor, v.initialiser, v.line});
    return found;
}

std::map<std::string, std::string> FunctionBodies(const std::string& text) {
    return WalkText(text).bodies;
}

}  // namespace quorvex::test
