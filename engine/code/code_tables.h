#pragma once
// The words of the code language. Each list ends with an empty entry, as the language scans them.
#include <cstdint>
#include <string_view>

#include "engine/code/code_world.h"

// Functions: "rand" (two arguments, inclusive, bounds in either order).
inline constexpr const char* CodeFuncNames[] = {"rand", ""};

// Operators by index, with the level at which each is applied: level 0 first, then 1, then 2.
enum CodeOperator : int32_t {
    CODE_OP_ASSIGN = 0,
    CODE_OP_ADD,
    CODE_OP_SUB,
    CODE_OP_MUL,
    CODE_OP_DIV,
    CODE_OP_MOD,
};
inline constexpr const char* CodeOperators[] = {"=", "+", "-", "*", "/", "%", ""};
inline constexpr int32_t CodeOperatorLevels[] = {2, 1, 1, 0, 0, 0};
inline constexpr int kCodeOperatorLevelCount = 3;

// Objects a token may name before a ".": the executing character, its targets, the hero, or no
// object at all (system values).
enum CodeObject : int32_t {
    CODE_OBJ_MY = 0,
    CODE_OBJ_TG,  // target 1
    CODE_OBJ_TG1,
    CODE_OBJ_TG2,
    CODE_OBJ_TG3,
    CODE_OBJ_TG4,
    CODE_OBJ_PL,
    CODE_OBJ_SYS,
};
inline constexpr const char* CodeObjectNames[] = {"my",  "tg", "tg1", "tg2", "tg3",
                                                  "tg4", "pl", "sys", ""};

// A token starting with one of these is a common ("C") or stage ("S") variable; the rest of the
// token is its number.
inline constexpr const char* CodeVarPrefixes[] = {"C", "S", ""};

// Character properties: stored width and the range an assignment clamps to. HP and SP clamp to
// the character's own maximum, read when the token is read.
enum CodeProp : int32_t {
    CODE_PROP_V1 = 0,
    CODE_PROP_V8 = 7,
    CODE_PROP_HP = 8,
    CODE_PROP_SP,
    CODE_PROP_MHP,
    CODE_PROP_MSP,
    CODE_PROP_CID,
    CODE_PROP_Z,
    CODE_PROP_MARK,
    CODE_PROP_SIGHT,
    CODE_PROP_POWER,
    CODE_PROP_IMP,
    CODE_PROP_DEF,
    CODE_PROP_IMPD,
    CODE_PROP_STOP,
    CODE_PROP_GETSC,
    CODE_PROP_COUNT
};
struct CodePropName {
    const char* name;
    int32_t nWidth;
    int32_t nMin;
    int32_t nMax;  // for HP and SP: replaced by the maximum property
};
extern const CodePropName CodePropNames[CODE_PROP_COUNT + 1];

// "v1".."v8" are the character's variables 1..8 (variable 0 is only reached by conditions and
// status operations, which number from 0); games written for the language rely on it.
constexpr int CodeCharaVarOfProp(int prop) {
    return prop + 1;
}

enum CodeSys : int32_t {
    CODE_SYS_TIME = 0,
    CODE_SYS_SCRLX,
    CODE_SYS_SCRLY,
    CODE_SYS_SCORE,
    CODE_SYS_LIFE,
    CODE_SYS_COUNT
};
struct CodeSysName {
    const char* name;
    int32_t nMin;
    int32_t nMax;
};
extern const CodeSysName CodeSysNames[CODE_SYS_COUNT + 1];

// Index of name in a list closed by an empty entry, or -1.
int FindCodeName(const char* const* names, std::string_view name);
int FindCodePropName(std::string_view name);
int FindCodeSysName(std::string_view name);
