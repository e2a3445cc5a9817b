#pragma once
// A game folder for running the whole program through its front end: the built default game
// (bitmaps, sounds, System.dat, WorldMap.dat) with its data folder in place, changed and added
// to through the data tool, and a headless run of quorvex in it driven by an input script.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace fronte2e {

struct FrontRun {
    int exitCode = -1;
    std::vector<int> sounds;                 // every sound of the run, in order
    std::vector<std::pair<int, int>> steps;  // (scene, state) each time either changes
    std::vector<nlohmann::json> frames;      // the trace, one object per frame
    std::string stderrText;
    std::string transcript;  // the questions the dialogs were asked, with their answers
    std::string shotDir;     // where the run's `shot` pictures went (kept after the run)

    // Whether the run reached scene `scene` (and state `state` when not -1).
    bool Reached(int scene, int state = -1) const;
    // Whether `expected` occurs in the run's sounds in order (other sounds may come between).
    bool SoundsInOrder(const std::vector<int>& expected) const;
};

class FrontProject {
public:
    FrontProject();

    const quorvex::test::TempDir& Dir() const { return game_; }
    std::string ReadFile(const std::string& relative) const { return game_.ReadFile(relative); }
    bool Exists(const std::string& relative) const { return game_.Exists(relative); }

    // Changes a data file of the game (path relative to the game folder) through the data
    // tool: dumped to JSON, `change` applied to its record, built again.
    void Edit(const std::string& relative, const std::function<void(nlohmann::json&)>& change);
    // Builds a data file from a record source of tests/e2e/front_project (its stage maps
    // expanded first) after `change` has been applied to its record.
    void Build(const std::string& source, const std::string& relative,
               const std::function<void(nlohmann::json&)>& change = nullptr);

    // The world map's start cell holds one stage entry of `stageFile` (stage number 1).
    void PutEntryOnStartCell(const std::string& stageFile, bool needsButton);

    // Plays `script` (input-script lines) with the dialog answers `answers` (one a line).
    FrontRun Play(const std::string& script, const std::string& answers = "") const;

private:
    quorvex::test::TempDir game_{false};
};

// The data tool's program beside the tests in the build folder.
std::string DataToolBinary();
std::string PlayerBinary();

}  // namespace fronte2e
