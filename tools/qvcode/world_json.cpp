#include "tools/qvcode/world_json.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/text_encoding.h"
#include "tools/checked_number.h"

namespace qvcode {
namespace {

using nlohmann::json;
using tools::WholeRange;

constexpr WholeRange kVarRange = tools::RangeOf<int32_t>();

// A wrong value as a complaint shows it: quoted once, and a text said to be one, so that "5"
// given for a number does not read as the number.
std::string Shown(const json& value) {
    return value.is_string() ? "the text " + value.dump() : tools::Quoted(value.dump());
}

// A whole number the field's type holds; anything else is refused with the field's name.
int64_t WholeNumber(const json& value, const std::string& name, WholeRange range) {
    std::optional<int64_t> whole;
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number <= static_cast<uint64_t>(INT64_MAX)) whole = static_cast<int64_t>(number);
    } else if (value.is_number_integer()) {
        whole = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // 1e3 is a whole number written as JSON may write one.
        const double number = value.get<double>();
        if (std::trunc(number) == number && std::fabs(number) < 0x1p62)
            whole = static_cast<int64_t>(number);
    }
    if (!whole || !tools::InRange(*whole, range))
        throw std::runtime_error(tools::WholeNumberComplaintShown(name, range, Shown(value)));
    return *whole;
}

// "an array", "a number", "null": what a value is, for a complaint.
std::string KindOf(const json& value) {
    if (value.is_null()) return "null";
    const std::string name = value.type_name();
    return (name == "array" || name == "object" ? "an " : "a ") + name;
}

// true or false, and nothing the JSON library would read as one.
bool Flag(const json& value, const std::string& name) {
    if (!value.is_boolean())
        throw std::runtime_error(name + " takes true or false, not " + Shown(value));
    return value.get<bool>();
}

template <class T>
void ReadNumber(const json& in, const char* key, T& field) {
    if (in.contains(key)) field = static_cast<T>(WholeNumber(in.at(key), key, tools::RangeOf<T>()));
}

void ReadFlag(const json& in, const char* key, bool& field) {
    if (in.contains(key)) field = Flag(in.at(key), key);
}

// A number field of a character: its name in the JSON form, the range it takes (the width the
// characters store it in, or the values it has a meaning for), and its member.
struct CharaField {
    const char* name;
    WholeRange range;
    void (*store)(CodeSandboxChara&, int64_t);
    int64_t (*load)(const CodeSandboxChara&);
};

template <auto kMember>
constexpr CharaField Field(const char* name) {
    using T = std::remove_reference_t<decltype(std::declval<CodeSandboxChara&>().*kMember)>;
    return {name, tools::RangeOf<T>(),
            [](CodeSandboxChara& chara, int64_t value) { chara.*kMember = static_cast<T>(value); },
            [](const CodeSandboxChara& chara) { return static_cast<int64_t>(chara.*kMember); }};
}

template <auto kMember>
constexpr CharaField Field(const char* name, WholeRange meaning) {
    CharaField field = Field<kMember>(name);
    field.range = meaning;
    return field;
}

using C = CodeSandboxChara;
const CharaField kCharaFields[] = {
    Field<&C::nHp>("hp"),
    Field<&C::nSp>("sp"),
    Field<&C::nMaxHp>("mhp"),
    Field<&C::nMaxSp>("msp"),
    Field<&C::nCharaId>("cid"),
    Field<&C::nZ>("z"),
    Field<&C::nMark>("mark"),
    Field<&C::nSightRange>("sight"),
    Field<&C::nBodyPower>("power"),
    Field<&C::nBodyImpact>("imp"),
    Field<&C::nDefence>("def"),
    Field<&C::nImpactResist>("impd"),
    Field<&C::nStopEase>("stop"),
    Field<&C::nScore>("getsc"),
    // Only 0 and 1 mean something: a 2 would be read as computer-operated and written back
    // as a number no character has.
    Field<&C::nOperator>("operator", {0, 1}),
    Field<&C::nSightRadius>("sightRadius"),
};

json WriteChara(const CodeSandboxChara& chara);

// Every field of `in` is one the written form has: a misspelt field would otherwise be left out
// without a word and the text run on a world other than the one meant.
void RefuseUnknownFields(const json& in, const json& written, const std::string& where) {
    for (const auto& item : in.items()) {
        if (!written.contains(item.key()))
            throw std::runtime_error(where + "unknown field \"" + item.key() + "\"");
    }
}

void ReadChara(const json& in, CodeSandboxChara& chara, const std::string& where) {
    if (!in.is_object()) throw std::runtime_error(where + "a character must be an object");
    RefuseUnknownFields(in, WriteChara(CodeSandboxChara()), where);
    if (in.contains("vars")) {
        const json& vars = in.at("vars");
        if (!vars.is_array() || vars.size() > chara.vars.size())
            throw std::runtime_error(where + "vars must be an array of at most 9 numbers");
        for (size_t i = 0; i < vars.size(); ++i) {
            const std::string name = where + "vars[" + std::to_string(i) + "]";
            chara.vars[i] = static_cast<int32_t>(WholeNumber(vars[i], name, kVarRange));
        }
    }
    for (const CharaField& field : kCharaFields) {
        if (in.contains(field.name))
            field.store(chara, WholeNumber(in.at(field.name), where + field.name, field.range));
    }
    // The gauges a text started: checked as written, then left for the text to start anew.
    for (const char* gauges : {"hpGauges", "spGauges"}) {
        if (!in.contains(gauges)) continue;
        const json& list = in.at(gauges);
        if (!list.is_array())
            throw std::runtime_error(where + gauges + " must be an array of numbers");
        for (size_t i = 0; i < list.size(); ++i)
            WholeNumber(list[i], where + gauges + "[" + std::to_string(i) + "]", kVarRange);
    }
}

json WriteChara(const CodeSandboxChara& chara) {
    json out = json::object();
    out["vars"] = chara.vars;
    for (const CharaField& field : kCharaFields) out[field.name] = field.load(chara);
    out["hpGauges"] = chara.hpGauges;
    out["spGauges"] = chara.spGauges;
    return out;
}

// The number a variable key names, written as the written form writes it: plain digits with
// no sign, space or leading zero ("01" and " 5" name no variable).
std::optional<size_t> VarNumber(const std::string& key, size_t count) {
    const std::optional<int64_t> number =
        tools::ParseWhole(key, {0, static_cast<int64_t>(count) - 1});
    if (!number || std::to_string(*number) != key) return std::nullopt;
    return static_cast<size_t>(*number);
}

// Sparse variables: {"number": value}; numbers outside the list are refused here (inside a
// text they take the program's guarded access).
void ReadVars(const json& in, const char* key, std::vector<int32_t>& vars) {
    if (!in.contains(key)) return;
    const json& object = in.at(key);
    if (!object.is_object())
        throw std::runtime_error(std::string(key) + " must be an object of {\"number\": value}");
    for (const auto& [number, value] : object.items()) {
        const std::optional<size_t> index = VarNumber(number, vars.size());
        if (!index) {
            throw std::runtime_error(std::string(key) + ": no variable \"" + number +
                                     "\" (the numbers are 0 to " + std::to_string(vars.size() - 1) +
                                     ", in plain digits)");
        }
        const std::string name = std::string(key) + "[" + number + "]";
        vars[*index] = static_cast<int32_t>(WholeNumber(value, name, kVarRange));
    }
}

json WriteVars(const std::vector<int32_t>& vars) {
    json object = json::object();
    for (size_t i = 0; i < vars.size(); ++i) {
        if (vars[i] != 0) object[std::to_string(i)] = vars[i];
    }
    return object;
}

}  // namespace

void ReadWorld(const json& in, CodeSandbox& world, uint32_t& seed) {
    if (!in.is_object())
        throw std::runtime_error("the world must be a JSON object ({...}), not " + KindOf(in));
    RefuseUnknownFields(in, WriteWorld(CodeSandbox(), 0), "");
    ReadNumber(in, "seed", seed);
    ReadFlag(in, "compatCodeLegacy", world.bLegacyCode);
    ReadFlag(in, "compatUnlimitedLives", world.bUnlimitedLivesRule);
    ReadVars(in, "common", world.commonVars);
    ReadVars(in, "stage", world.stageVars);
    ReadNumber(in, "time", world.nTime);
    ReadNumber(in, "scrollX", world.nScrollX);
    ReadNumber(in, "scrollY", world.nScrollY);
    ReadNumber(in, "score", world.nScore);
    ReadNumber(in, "lives", world.nLives);
    if (in.contains("self")) ReadChara(in.at("self"), world.self, "self: ");
    if (in.contains("targets")) {
        const json& targets = in.at("targets");
        if (!targets.is_array() || targets.size() > world.targets.size())
            throw std::runtime_error("targets must be an array of at most 4 entries");
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].is_null()) continue;
            world.targets[i].emplace();
            ReadChara(targets[i], *world.targets[i], "targets[" + std::to_string(i) + "]: ");
        }
    }
    if (in.contains("hero")) {
        if (in.at("hero").is_null()) {
            world.hero.reset();
        } else {
            ReadChara(in.at("hero"), *world.hero, "hero: ");
        }
    }
    ReadFlag(in, "selfIsHero", world.bSelfIsHero);
}

json WriteWorld(const CodeSandbox& world, uint32_t seed) {
    json targets = json::array();
    for (const auto& target : world.targets)
        targets.push_back(target ? WriteChara(*target) : json());
    return json{
        {"seed", seed},
        {"compatCodeLegacy", world.bLegacyCode},
        {"compatUnlimitedLives", world.bUnlimitedLivesRule},
        {"common", WriteVars(world.commonVars)},
        {"stage", WriteVars(world.stageVars)},
        {"time", world.nTime},
        {"scrollX", world.nScrollX},
        {"scrollY", world.nScrollY},
        {"score", world.nScore},
        {"lives", world.nLives},
        {"self", WriteChara(world.self)},
        {"targets", targets},
        {"hero", world.hero ? WriteChara(*world.hero) : json()},
        {"selfIsHero", world.bSelfIsHero},
    };
}

json WriteOutcome(const CodeResult& result, const CodeSandbox& world, uint32_t seed,
                  bool closeRequested) {
    json errors = json::array();
    for (const std::string& error : world.errors) errors.push_back(platform::Cp932ToUtf8(error));
    auto optional = [](const std::optional<int32_t>& value) {
        return value ? json(*value) : json();
    };
    return json{
        {"ok", result.bOk},
        {"value", result.nValue},
        {"errors", errors},
        {"randCalls", world.nRandCalls},
        {"defeatByCommand", world.bDefeatByCommand},
        {"autoScrollX", optional(world.autoScrollX)},
        {"autoScrollY", optional(world.autoScrollY)},
        {"closeRequested", closeRequested},
        {"world", WriteWorld(world, seed)},
    };
}

}  // namespace qvcode
