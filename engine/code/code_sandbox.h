#pragma once
// A world of its own for code texts run off-stage: variables, a character with its targets and
// the hero, and the system values, all held by value and starting as a fresh stage starts. The
// code tool runs texts on it; it records what a stage would have been asked to do.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/code/code_world.h"

// A character's properties in the widths the characters store them.
struct CodeSandboxChara final : CodeChara {
    std::array<int32_t, 9> vars{};
    int32_t nHp = 10;
    int32_t nSp = 0;
    int32_t nMaxHp = 10;
    int32_t nMaxSp = 0;
    uint8_t nCharaId = 0;
    uint8_t nZ = 3;
    int16_t nMark = 0;
    uint8_t nSightRange = 0;
    int32_t nBodyPower = 0;
    int8_t nBodyImpact = 0;
    int32_t nDefence = 0;
    int8_t nImpactResist = 0;
    int16_t nStopEase = 10;
    int32_t nScore = 0;
    int32_t nOperator = 1;  // 0 player-operated, 1 computer-operated
    // Written by the world: the sight radius in dots and the gauges started, in order.
    int32_t nSightRadius = 0;
    std::vector<int32_t> hpGauges;
    std::vector<int32_t> spGauges;

    CodeStorage Prop(int prop) override;
    bool IsPlayerOperated() const override { return nOperator == 0; }
    void StartHpGauge(int32_t amount) override { hpGauges.push_back(amount); }
    void StartSpGauge(int32_t amount) override { spGauges.push_back(amount); }
};

class CodeSandbox final : public CodeWorld {
public:
    // The variable lists are as long as the stage's: numbers 0..1000.
    static constexpr int kVarCount = 1001;

    CodeSandbox();

    CodeSandboxChara self;
    std::array<std::optional<CodeSandboxChara>, 4> targets;
    std::optional<CodeSandboxChara> hero;
    bool bSelfIsHero = false;  // the hero runs the text: "pl" is "my"

    std::vector<int32_t> commonVars;
    std::vector<int32_t> stageVars;
    int32_t nTime = 0;
    int32_t nScrollX = 0;
    int32_t nScrollY = 0;
    int32_t nScore = 0;
    int32_t nLives = 5;
    bool bLegacyCode = false;
    bool bUnlimitedLivesRule = false;

    // What the stage was asked to do.
    std::optional<int32_t> autoScrollX;
    std::optional<int32_t> autoScrollY;
    bool bDefeatByCommand = false;
    std::vector<std::string> errors;  // CP932
    int nRandCalls = 0;

    CodeChara& Self() override { return self; }
    CodeChara* Target(int slot) override;
    CodeChara* Hero() override;
    int32_t& CommonVar(int number) override;
    int32_t& StageVar(int number) override;
    CodeStorage SysValue(int sys) override;
    void SysAssigned(int sys, int32_t value) override;
    void SetSightRadius(CodeChara& chara, int32_t dots) override;
    void NoteDefeatByCommand() override { bDefeatByCommand = true; }
    bool CompatCodeLegacy() const override { return bLegacyCode; }
    bool CompatUnlimitedLives() const override { return bUnlimitedLivesRule; }
    void CodeError(const std::string& text) override { errors.push_back(text); }
    int32_t Rand(int32_t a, int32_t b) override;
};
