#pragma once
// First start of a project: when "data\" is missing, offers to copy the project's default data
// "default\" to "data\".

// True when "data\" exists or the copy was made. False when there is no "default\", the user
// answers No, or the copy fails (a partly copied "data\" is removed again). The caller shows
// the start-up error.
bool CreateDefaultData();
