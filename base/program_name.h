#pragma once
// The name the program's own lines on stderr begin with: "quorvex", or the tool that runs the
// player's start-up and frames inside it (qvplay), so that a complaint names the command the
// user typed.
#include <string>

std::string ProgramName();
// Returns the name it replaces; an empty name puts "quorvex" back.
std::string SetProgramName(std::string name);
