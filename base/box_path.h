#pragma once
// How a message box names a file. The game's own boxes name files as its data does: relative to
// the game folder, with '\' between folders ("data\stg4\Meadow.stg4_000"). Every box names a
// file inside the game folder that way, whether the path came from the data, from a dialog or
// from this machine's file system, so that the player sees one file under one name.
#include <string>

// `path` (CP932; '\' or '/' between folders; relative to the game folder or full) as a box
// shows it. A full path inside the game folder becomes relative to it; a full path outside it
// is shown as given ("/home/me/Outside.stg4_000": a "..\..\" form would name nothing the player
// typed). A relative path ("./data/stg4/x", "data/../data/stg4/x") loses its "." and
// "folder/.." steps.
std::string BoxPath(std::string path);
