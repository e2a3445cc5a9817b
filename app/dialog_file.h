#pragma once
// The file-selection dialog: an invisible host of the file chooser that picks a stage file to
// play (mode 0), a replay to play back (1) or where to save a replay (2).
#include <optional>
#include <string>

#include "app/dialog_backend.h"
#include "app/dialog_framework.h"

enum FileSelectMode { FILE_SELECT_STAGE = 0, FILE_SELECT_REPLAY = 1, FILE_SELECT_SAVE_REPLAY = 2 };

// What the chooser of a mode offers; `proposed` is the name a save starts with.
FileDialogSpec FileSelectSpec(int mode, bool english, const std::string& proposed);

class cFileSelectDialog : public cDialog {
public:
    // `result` is the caller's: the proposed name on entry (mode 2), the chosen file after.
    cFileSelectDialog(std::string* result, int mode, bool english);

protected:
    void OnInit() override;

private:
    std::string* m_pResult;
    int m_nMode;
    bool m_bEnglish;
};

// Window thread: the chosen file (program path), or nothing when cancelled.
std::optional<std::string> RunFileSelectDialog(int mode, const std::string& proposed);
