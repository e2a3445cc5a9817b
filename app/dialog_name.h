#pragma once
// The name-entry dialog: the three-character name of a ranking entry, either the option
// screen's default name or the name of a new entry at the end of a stage.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialog_framework.h"

constexpr uint16_t IDC_NAME_LABEL = 1007;
constexpr uint16_t IDC_NAME_EDIT = 1003;
constexpr uint16_t IDC_NAME_OK = 1000;
constexpr uint16_t IDC_NAME_CLOSE = 1001;

// Three characters, a double-byte one counting as one; at most 7 bytes.
constexpr cEditLimits kNameLimits{4, 3, 1, true};

class cNameDialog : public cDialog {
public:
    // `bound` is the string OK stores into; null shows an empty box that stores nothing.
    cNameDialog(std::string* bound, bool english);

    std::vector<std::unique_ptr<cEditControl>> m_EditBindings;

protected:
    void OnInit() override;
    void OnCommand(uint16_t id, int notify) override;

private:
    bool m_bEnglish;
};

// The string the dialog starts from: the option record's fixed name when the last title choice was
// the option item (5), else the new ranking entry of a running play scene, else none.
std::string* ChooseNameBinding(int titleChoice, std::string* optionFixedName,
                               std::string* playEntryName);

// The strings the dialog may start from: the option record's fixed name, and the play scene's
// new ranking entry (asked while a play scene exists). Null members: no string.
struct RankingNameTargets {
    std::string* optionFixedName = nullptr;
    std::function<std::string*()> playEntryName;
};
// Installs `targets` and returns the previous ones.
RankingNameTargets SetRankingNameTargets(RankingNameTargets targets);

// Window thread: runs the dialog starting from the current binding's name; the name entered
// with OK, or nothing when the dialog was closed. The binding itself is not written: the
// scene that asked stores the answer.
std::optional<std::string> RunRankingNameDialog();
