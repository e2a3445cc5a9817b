#pragma once
// The two command-kind lists: per kind its name (CP932) and its number of integer parameters.
// They are views of the command table and of the records' parameter counts.
#include <cstdint>
#include <string>
#include <vector>

struct cLabelEntry {
    std::string name;
    int32_t value = 0;  // in the kind lists: the kind's integer-parameter count
};

void BuildCharaCmdKinds(std::vector<cLabelEntry>& kinds);
void BuildItemCmdKinds(std::vector<cLabelEntry>& kinds);

// Built once, on first use.
const std::vector<cLabelEntry>& CharaCmdKinds();
const std::vector<cLabelEntry>& ItemCmdKinds();

// Name and parameter count of a kind of a set; an empty name and -1 outside the tables.
const std::string& CmdKindName(int cmdSet, int kind);
int CmdKindParamCount(int cmdSet, int kind);
