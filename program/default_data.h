#pragma once
// First start of a project: when "data\" is missing, offers to copy the project's default data
// "default\" to "data\".

// True when "data\" exists or the copy was made. False when there is no "default\", the user
// answers No, or the copy fails. The copy is made under "data.copying" and renamed when whole,
// so "data\" never exists half made; an unfinished copy (a start killed while copying) is
// removed at the next start. The caller shows the start-up error.
bool CreateDefaultData();
