#pragma once
// A small reader of C++ sources for the layering tests: the code without its comments and
// literals, the scopes its braces open, and the named constants it defines. It reads this
// code base's style (clang-format), not all of C++.
#include <string>
#include <vector>

namespace quorvex::test {

// The text with every comment and the inside of every string and character literal turned
// into spaces (the quotes and the line breaks stay), so that what is left is code only.
std::string CodeOnly(const std::string& text);

// The text with the comments turned into spaces; literals stay.
std::string WithoutComments(const std::string& text);

enum class ScopeKind { File, Namespace, Class, Enum, ScopedEnum, Function, Initializer };

// A named constant: `constexpr`/`const` objects named kName or NAME, enumerators of an
// unscoped enum and object-like #defines.
struct ConstantDefinition {
    std::string name;
    std::string value;  // the initialiser, spaces squeezed ("" for an enumerator counted on)
    int line = 0;
    bool member = false;  // defined inside a class (a static member or a class's enum)
};

std::vector<ConstantDefinition> DefinedConstants(const std::string& text);

// What a `{` opens, from the code between the previous `;`, `{` or `}` and it.
ScopeKind ClassifyBlock(const std::string& head);

// The scope each offset of `code` (CodeOnly text) is in: the innermost kind per byte.
std::vector<ScopeKind> ScopesOf(const std::string& code);

// The matching close bracket of the one at `open` ('(' , '{', '[' or '<' is not handled), or
// npos.
size_t MatchingClose(const std::string& code, size_t open);

bool IsIdentifierChar(char c);

// The identifiers of the text, in order, repeats kept.
std::vector<std::string> Words(const std::string& text);

// 1-based line of an offset.
int LineOf(const std::string& text, size_t offset);

}  // namespace quorvex::test
