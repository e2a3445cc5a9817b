#pragma once
// What the seam check reads from the product's sources: the types that carry a callable, the
// declarations through which another floor installs one, the variables that hold one, and the
// functions that are defined.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvex::test {

// The type names that carry a callable, read from every text given:
//  - aliases of a function pointer or a std::function (`callables`);
//  - plain structs (no member functions) with a data member of such a type (`hookStructs`);
//  - classes with virtual member functions (`interfaces`).
struct HookTypes {
    std::set<std::string> callables;
    std::set<std::string> hookStructs;
    std::set<std::string> interfaces;
};
HookTypes ReadHookTypes(const std::vector<std::string>& texts);

// Whether a type as written ("std::atomic<SoundLoadHook>", "const AudioLinks*") carries a
// callable: a std::function, a function pointer, an alias or hook struct of `types`, or a
// pointer to an interface.
bool CarriesACallable(const std::string& type, const HookTypes& types);

// A declaration by which code installs something: `Ret Name(params);` in a header.
struct SetterDeclaration {
    std::string name;
    std::string returns;                  // without const, references and spaces
    std::string takes;                    // the last parameter's type, likewise
    std::vector<std::string> parameters;  // every parameter's type as written
    bool member = false;                  // an instance member (indented, not static)
};
std::vector<SetterDeclaration> SetterDeclarations(const std::string& header);

// "Set", "Install" or "Register" followed by a capital, anywhere in the name's last part.
bool IsInstallerName(const std::string& name);

// A class of a header whose constructor takes a callable and whose destructor is declared:
// an object that registers its callable for as long as it lives (`TraceFields`).
std::vector<std::string> RegistrationClasses(const std::string& header, const HookTypes& types);

// `extern` variables of a header that carry a callable: anyone may set them.
std::vector<std::string> ExternHooks(const std::string& header, const HookTypes& types);

// A variable that holds a callable: defined outside any class, not const.
struct HookHolder {
    std::string name;
    std::string type;
    std::string accessor;  // the function it is a `static` of, else ""
    std::string initialiser;
    int line = 0;
};
std::vector<HookHolder> HookHolders(const std::string& text, const HookTypes& types);
// Every such variable, whatever it holds.
std::vector<HookHolder> AllVariables(const std::string& text);

// The functions a text defines outside classes and functions, by qualified name, with their
// bodies (code only, literals blanked).
std::map<std::string, std::string> FunctionBodies(const std::string& text);

std::string LastPart(const std::string& name);

}  // namespace quorvex::test
