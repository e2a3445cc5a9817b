#include "app/dialog_name.h"

#include <utility>

#include "app/scene_manager.h"
#include "base/system_ini.h"
#include "data/system/system_tables.h"
#include "platform/text_encoding.h"

namespace {

RankingNameTargets g_targets;

DialogTemplate NameLayout() {
    DialogTemplate layout;
    layout.szScriptName = kNameDialogWord;
    layout.bCaption = false;
    layout.nWidth = 165;
    layout.nHeight = 98;
    layout.items = {
        {IDC_NAME_LABEL, DialogItemType::Static, SJ("登録名(3文字まで)"), 12, 10, 141, 16},
        {IDC_NAME_EDIT, DialogItemType::Edit, "", 12, 30, 141, 22},
        {IDC_NAME_OK, DialogItemType::DefaultButton, "OK", 45, 64, 75, 24, "ok"},
        {1075, DialogItemType::Picture, "", 0, 0, 0, 0},
    };
    return layout;
}

}  // namespace

cNameDialog::cNameDialog(std::string* bound, bool english)
    : cDialog(102, NameLayout()), m_bEnglish(english) {
    if (bound)
        m_EditBindings.push_back(
            std::make_unique<cEditControl>(this, IDC_NAME_EDIT, bound, kNameLimits));
    // Beside the main window's corner, inside the game's client area.
    m_nX = 240;
    m_nY = 220;
}

void cNameDialog::OnInit() {
    for (auto& binding : m_EditBindings) m_Controls.push_back(binding.get());
    RefreshControls();
    // Attaching runs the limiter once: a stored name over 3 characters shows cut to 3.
    for (auto& binding : m_EditBindings) binding->Attach();
    m_nFocusId = IDC_NAME_EDIT;
    DialogItemState& edit = Item(IDC_NAME_EDIT);
    edit.nSelStart = 0;
    edit.nSelEnd = static_cast<int>(edit.strText.size());
    if (m_bEnglish) Item(IDC_NAME_LABEL).strText = "     Name";
    m_bFocusRedirect = true;
}

void cNameDialog::OnCommand(uint16_t id, int /*notify*/) {
    if (id == IDC_NAME_OK) {
        StoreControls();
        Close(1);
    } else if (id == IDC_NAME_CLOSE) {
        Close(0);
    }
}

std::string* ChooseNameBinding(int titleChoice, std::string* optionFixedName,
                               std::string* playEntryName) {
    if (titleChoice == TITLE_OPTION) return optionFixedName;
    return playEntryName;
}

RankingNameTargets SetRankingNameTargets(RankingNameTargets targets) {
    std::swap(g_targets, targets);
    return targets;
}

std::optional<std::string> RunRankingNameDialog() {
    std::string* play = SceneManager.PlaySceneExists() && g_targets.playEntryName
                            ? g_targets.playEntryName()
                            : nullptr;
    std::string* bound =
        ChooseNameBinding(SceneManager.m_nTitleChoice, g_targets.optionFixedName, play);
    // The dialog edits a copy of the name it starts from; the scene that asked stores the
    // answer on its own thread.
    std::string name = bound ? *bound : std::string();
    cNameDialog dialog(&name, SystemSettings.nEnglish != 0);
    if (!dialog.DoModal(0).Is(1)) return std::nullopt;
    return name;
}
