#pragma once
// The name the program's own lines on stderr begin with: "quorvex", or the tool that runs the
// player's start-up and frames inside it (qvplay), so that a complaint names the command the
// user typed.
const char* ProgramName();
// Returns the name it replaces; null puts "quorvex" back.
const char* SetProgramName(const char* name);
