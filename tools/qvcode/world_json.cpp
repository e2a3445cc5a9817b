#include "tools/qvcode/world_json.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"
#include "tools/checked_number.h"

namespace qvcode {
namespace {

using nlohmann::json;

constexpr tools::WholeRange kVarRange = tools::RangeOf<int32_t>();

// A whole number the field's type holds; anything else is refused with the field's name.
int64_t WholeNumber(const json& value, const std::string& name, tools::WholeRange range) {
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
        throw std::runtime_error(tools::WholeNumberComplaint(name, range, value.dump()));
    return *whole;
}

template <class T>
void ReadNumber(const json& in, const char* key, T& field, const std::string& where = {}) {
    if (in.contains(key))
        field = static_cast<T>(WholeNumber(in.at(key), where + key, tools::RangeOf<T>()));
}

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
    // The gauges are the world's record of what a text started: accepted, and started afresh.
    RefuseUnknownFields(in, WriteChara(CodeSandboxChara()), where);
    if (in.contains("vars")) {
        const json& vars = in.at("vars");
        if (!vars.is_array() || vars.size() > chara.vars.size())
            throw std::runtime_error(where + "\"vars\" must be an array of at most 9 numbers");
        for (size_t i = 0; i < vars.size(); ++i) {
            const std::string name = where + "vars[" + std::to_string(i) + "]";
            chara.vars[i] = static_cast<int32_t>(WholeNumber(vars[i], name, kVarRange));
        }
    }
    ReadNumber(in, "hp", chara.nHp, where);
    ReadNumber(in, "sp", chara.nSp, where);
    ReadNumber(in, "mhp", chara.nMaxHp, where);
    ReadNumber(in, "msp", chara.nMaxSp, where);
    ReadNumber(in, "cid", chara.nCharaId, where);
    ReadNumber(in, "z", chara.nZ, where);
    ReadNumber(in, "mark", chara.nMark, where);
    ReadNumber(in, "sight", chara.nSightRange, where);
    ReadNumber(in, "power", chara.nBodyPower, where);
    ReadNumber(in, "imp", chara.nBodyImpact, where);
    ReadNumber(in, "def", chara.nDefence, where);
    ReadNumber(in, "impd", chara.nImpactResist, where);
    ReadNumber(in, "stop", chara.nStopEase, where);
    ReadNumber(in, "getsc", chara.nScore, where);
    ReadNumber(in, "operator", chara.nOperator, where);
    ReadNumber(in, "sightRadius", chara.nSightRadius, where);
}

json WriteChara(const CodeSandboxChara& chara) {
    return json{
        {"vars", chara.vars},
        {"hp", chara.nHp},
        {"sp", chara.nSp},
        {"mhp", chara.nMaxHp},
        {"msp", chara.nMaxSp},
        {"cid", chara.nCharaId},
        {"z", chara.nZ},
        {"mark", chara.nMark},
        {"sight", chara.nSightRange},
        {"power", chara.nBodyPower},
        {"imp", chara.nBodyImpact},
        {"def", chara.nDefence},
        {"impd", chara.nImpactResist},
        {"stop", chara.nStopEase},
        {"getsc", chara.nScore},
        {"operator", chara.nOperator},
        {"sightRadius", chara.nSightRadius},
        {"hpGauges", chara.hpGauges},
        {"spGauges", chara.spGauges},
    };
}

// Sparse variables: {"number": value}; numbers outside the list are refused here (inside a
// text they take the program's guarded access).
void ReadVars(const json& in, const char* key, std::vector<int32_t>& vars) {
    if (!in.contains(key)) return;
    const json& object = in.at(key);
    if (!object.is_object())
        throw std::runtime_error(std::string("\"") + key + "\" must be an object");
    for (const auto& [number, value] : object.items()) {
        size_t used = 0;
        int index = -1;
        try {
            index = std::stoi(number, &used);
        } catch (const std::exception&) {
        }
        if (used != number.size() || index < 0 || index >= static_cast<int>(vars.size())) {
            throw std::runtime_error(std::string("\"") + key + "\": no variable \"" + number +
                                     "\" (0..1000)");
        }
        const std::string name = std::string(key) + "[" + number + "]";
        vars[static_cast<size_t>(index)] =
            static_cast<int32_t>(WholeNumber(value, name, kVarRange));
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
    if (!in.is_object()) throw std::runtime_error("the world must be a JSON object");
    RefuseUnknownFields(in, WriteWorld(CodeSandbox(), 0), "");
    ReadNumber(in, "seed", seed);
    if (in.contains("compatCodeLegacy")) world.bLegacyCode = in.at("compatCodeLegacy").get<bool>();
    if (in.contains("compatUnlimitedLives"))
        world.bUnlimitedLivesRule = in.at("compatUnlimitedLives").get<bool>();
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
            throw std::runtime_error("\"targets\" must be an array of at most 4 entries");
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
    if (in.contains("selfIsHero")) world.bSelfIsHero = in.at("selfIsHero").get<bool>();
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
