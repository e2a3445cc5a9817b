#include "engine/code/code_tables.h"

const CodePropName CodePropNames[CODE_PROP_COUNT + 1] = {
    {"v1", CODE_WIDTH_INT, -999999, 999999},
    {"v2", CODE_WIDTH_INT, -999999, 999999},
    {"v3", CODE_WIDTH_INT, -999999, 999999},
    {"v4", CODE_WIDTH_INT, -999999, 999999},
    {"v5", CODE_WIDTH_INT, -999999, 999999},
    {"v6", CODE_WIDTH_INT, -999999, 999999},
    {"v7", CODE_WIDTH_INT, -999999, 999999},
    {"v8", CODE_WIDTH_INT, -999999, 999999},
    {"hp", CODE_WIDTH_INT, 0, 999999},
    {"sp", CODE_WIDTH_INT, 0, 999999},
    {"mhp", CODE_WIDTH_INT, 1, 999999},
    {"msp", CODE_WIDTH_INT, 1, 999999},
    {"cid", CODE_WIDTH_BYTE, 0, 99},
    {"z", CODE_WIDTH_BYTE, 0, 7},
    {"mark", CODE_WIDTH_SHORT, 0, 119},
    {"sight", CODE_WIDTH_BYTE, 0, 40},
    {"power", CODE_WIDTH_INT, -999999, 999999},
    {"imp", CODE_WIDTH_BYTE, -20, 20},
    {"def", CODE_WIDTH_INT, 0, 999999},
    {"impd", CODE_WIDTH_BYTE, 0, 20},
    {"stop", CODE_WIDTH_SHORT, 0, 200},
    {"getsc", CODE_WIDTH_INT, -999999, 999999},
    {"", CODE_WIDTH_INT, 0, 0},
};

const CodeSysName CodeSysNames[CODE_SYS_COUNT + 1] = {
    {"time", 0, 999},     {"scrlx", -480, 480}, {"scrly", -480, 480},
    {"score", 0, 999999}, {"life", 0, 99},      {"", 0, 0},
};

int FindCodeName(const char* const* names, std::string_view name) {
    for (int i = 0; names[i][0] != '\0'; ++i) {
        if (name == names[i]) return i;
    }
    return -1;
}

int FindCodePropName(std::string_view name) {
    for (int i = 0; i < CODE_PROP_COUNT; ++i) {
        if (name == CodePropNames[i].name) return i;
    }
    return -1;
}

int FindCodeSysName(std::string_view name) {
    for (int i = 0; i < CODE_SYS_COUNT; ++i) {
        if (name == CodeSysNames[i].name) return i;
    }
    return -1;
}
