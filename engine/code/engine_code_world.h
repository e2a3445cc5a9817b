#pragma once
// The code language's world inside a stage: the characters are the stage's own, the variables,
// system values and sight mask those of the play scene through the engine's host, and errors
// are boxed once per command per stage and only logged after that.
#include <array>
#include <string>

#include "engine/code/code_world.h"

class cCharaBase;
class EngineHost;
struct cEdCommand;

// A stage character as the language sees it.
class EngineCodeChara final : public CodeChara {
public:
    cCharaBase* pChara = nullptr;

    CodeStorage Prop(int prop) override;
    bool IsPlayerOperated() const override;
    void StartHpGauge(int32_t amount) override;
    void StartSpGauge(int32_t amount) override;
};

class EngineCodeWorld final : public CodeWorld {
public:
    // cmd is the command whose text runs (null: every error is boxed).
    EngineCodeWorld(cCharaBase& self, EngineHost& host, const cEdCommand* cmd);

    CodeChara& Self() override { return m_charas[0]; }
    CodeChara* Target(int slot) override;
    CodeChara* Hero() override;
    int32_t& CommonVar(int number) override;
    int32_t& StageVar(int number) override;
    CodeStorage SysValue(int sys) override;
    void SysAssigned(int sys, int32_t value) override;
    void SetSightRadius(CodeChara& chara, int32_t dots) override;
    void NoteDefeatByCommand() override;
    bool CompatCodeLegacy() const override;
    bool CompatUnlimitedLives() const override;
    void CodeError(const std::string& text) override;

private:
    // One object per character: self first, then whoever the text names.
    CodeChara* CharaFor(cCharaBase* chara);

    EngineHost& m_host;
    const cEdCommand* m_cmd;
    std::array<EngineCodeChara, 6> m_charas;
    int m_charaCount = 1;
    // The system values as last read, so an operand can point at them.
    std::array<int32_t, 5> m_sys{};
};
