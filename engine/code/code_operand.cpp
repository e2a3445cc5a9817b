#include "engine/code/code_operand.h"

#include "data/user/user_data.h"
#include "engine/code/code_arith.h"
#include "engine/code/code_tables.h"
#include "engine/status_op_fields.h"

namespace {

// The character the object index names. `found` is false after an error or a missing character.
CodeChara* ResolveObject(int object, CodeRun& run, bool& found) {
    found = true;
    switch (object) {
        case CODE_OBJ_MY:
            return &run.world.Self();
        case CODE_OBJ_TG:
        case CODE_OBJ_TG1:
        case CODE_OBJ_TG2:
        case CODE_OBJ_TG3:
        case CODE_OBJ_TG4: {
            const int slot = object == CODE_OBJ_TG ? 1 : object - CODE_OBJ_TG1 + 1;
            CodeChara* target = run.world.Target(slot);
            // An empty slot abandons the text without a word: the target may simply be gone.
            if (!target) {
                found = false;
                run.FailSilently();
            }
            return target;
        }
        case CODE_OBJ_PL: {
            CodeChara* hero = run.world.Hero();
            if (!hero) {
                found = false;
                run.FailSilently();
            }
            return hero;
        }
        case CODE_OBJ_SYS:
            return nullptr;
        default:
            found = false;
            run.Fail(CodeTextObjectError());
            return nullptr;
    }
}

void ReadVariable(std::string_view token, CodeRun& run, cCodeOperand& out) {
    const int number = ReadCodeNumber(token.substr(1));
    int32_t& stored = token[0] == 'C' ? run.world.CommonVar(number) : run.world.StageVar(number);
    out.nKind = CODE_VARIABLE;
    out.storage = {&stored, CODE_WIDTH_INT};
    out.nValue = stored;
}

void ReadProperty(int prop, CodeChara& chara, cCodeOperand& out) {
    const CodePropName& row = CodePropNames[prop];
    out.nKind = CODE_PROPERTY;
    out.nProp = prop;
    out.pObject = &chara;
    out.storage = chara.Prop(prop);
    out.nValue = ReadCodeStorage(out.storage);
    out.nMin = row.nMin;
    out.nMax = row.nMax;
    if (prop == CODE_PROP_HP) out.nMax = ReadCodeStorage(chara.Prop(CODE_PROP_MHP));
    if (prop == CODE_PROP_SP) out.nMax = ReadCodeStorage(chara.Prop(CODE_PROP_MSP));
}

void ReadSystem(int sys, CodeRun& run, cCodeOperand& out) {
    const CodeSysName& row = CodeSysNames[sys];
    out.nKind = CODE_SYSTEM;
    out.nSys = sys;
    out.storage = run.world.SysValue(sys);
    out.nValue = ReadCodeStorage(out.storage);
    out.nMin = row.nMin;
    out.nMax = row.nMax;
    if (sys == CODE_SYS_LIFE && out.nValue == UNLIMITED_LIVES) {
        // Unlimited lives show as 100 (0 in old projects) and stay unlimited when assigned.
        out.nValue = run.world.CompatUnlimitedLives() ? 0 : kUnlimitedLivesRead;
        out.nMin = UNLIMITED_LIVES;
        out.nMax = UNLIMITED_LIVES;
    }
}

}  // namespace

bool ReadCodeOperand(std::string_view token, int object, CodeRun& run, cCodeOperand& out) {
    out = cCodeOperand{};
    const int op = FindCodeName(CodeOperators, token);
    if (op >= 0) {
        out.nKind = CODE_OPERATOR;
        out.nOp = op;
        return true;
    }
    bool found = false;
    CodeChara* chara = ResolveObject(object, run, found);
    if (!found) return false;

    if (FindCodeName(CodeVarPrefixes, token.substr(0, 1)) >= 0) {
        ReadVariable(token, run, out);
        return true;
    }
    const int prop = FindCodePropName(token);
    if (prop >= 0) {
        // "sys" names no character: its properties have nothing to read.
        if (!chara) {
            run.Fail(CodeTextObjectError());
            return false;
        }
        ReadProperty(prop, *chara, out);
        return true;
    }
    const int sys = FindCodeSysName(token);
    if (sys >= 0) {
        ReadSystem(sys, run, out);
        return true;
    }
    out.nValue = ReadCodeNumber(token);
    return true;
}
