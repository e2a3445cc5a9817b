#include "app/dialog_launcher.h"

#include "base/close_request.h"
#include "base/message_box.h"
#include "base/path_table.h"
#include "base/report_log.h"
#include "platform/text_encoding.h"

namespace {

DialogTemplate LauncherLayout() {
    DialogTemplate layout;
    layout.szScriptName = kLauncherDialogWord;
    layout.nWidth = 333;
    layout.nHeight = 232;
    layout.nCancelId = IDC_LAUNCH_CANCEL;
    layout.items = {
        {IDC_LAUNCH_GROUP, DialogItemType::GroupBox, SJ("描画モード"), 14, 10, 305, 84},
        {IDC_LAUNCH_D3D, DialogItemType::Radio, "Direct3D", 34, 34, 200, 20, "d3d"},
        {IDC_LAUNCH_DDRAW, DialogItemType::Radio, "DirectDraw", 34, 60, 200, 20, "ddraw"},
        {IDC_LAUNCH_NOTE, DialogItemType::Static,
         SJ("詳細な設定は環境設定ファイル「System.ini」で行って下さい。"), 14, 104, 305, 34},
        {IDC_LAUNCH_NO_ASK, DialogItemType::Check, SJ("次回からこのダイアログを表示しない"), 14,
         144, 305, 20, "noask"},
        {IDC_LAUNCH_START, DialogItemType::DefaultButton, SJ("ゲーム開始"), 44, 186, 110, 28,
         "start"},
        {IDC_LAUNCH_CANCEL, DialogItemType::Button, SJ("ゲーム中止"), 179, 186, 110, 28, "cancel"},
        {1075, DialogItemType::Picture, "", 0, 0, 0, 0},
    };
    return layout;
}

}  // namespace

cLauncherDialog::cLauncherDialog(cLauncherSettings* settings, const std::string& title,
                                 bool english)
    : cDialog(103, LauncherLayout()),
      m_pSettings(settings),
      m_strTitle(title),
      m_bEnglish(english) {
    m_RadioBindings.push_back(
        std::make_unique<cRadioControl>(this, IDC_LAUNCH_D3D, &settings->m_nDrawMode, 1));
    m_RadioBindings.push_back(
        std::make_unique<cRadioControl>(this, IDC_LAUNCH_DDRAW, &settings->m_nDrawMode, 0));
    m_CheckBindings.push_back(
        std::make_unique<cCheckControl>(this, IDC_LAUNCH_NO_ASK, &settings->m_bNoAsk));
    m_PlainControls.push_back(std::make_unique<cControl>(this, IDC_LAUNCH_NOTE));
    // The main window's corner plus (320 - 187, 240 - 136): near the middle of the game screen.
    m_nX = 133;
    m_nY = 104;
}

void cLauncherDialog::OnInit() {
    m_strCaption = m_strTitle;
    for (auto& radio : m_RadioBindings) m_Controls.push_back(radio.get());
    for (auto& check : m_CheckBindings) m_Controls.push_back(check.get());
    for (auto& plain : m_PlainControls) m_Controls.push_back(plain.get());
    RefreshControls();
    if (m_bEnglish) {
        Item(IDC_LAUNCH_GROUP).strText = "Drawing mode";
        Item(IDC_LAUNCH_START).strText = "Start";
        Item(IDC_LAUNCH_CANCEL).strText = "Cancel";
        cControl* note = ::FindControl(m_PlainControls, IDC_LAUNCH_NOTE);
        cControl* check = ::FindControl(m_CheckBindings, IDC_LAUNCH_NO_ASK);
        if (!note || !check) {
            DebugBoxF(SJ("コントロールID 【%u】 が見つかりません！").c_str(),
                      !note ? IDC_LAUNCH_NOTE : IDC_LAUNCH_NO_ASK);
            RequestAppCloseForFailure();
            return;
        }
        note->SetText("Configure the detail settings at \"System.ini\".");
        check->SetText("Do not ask this dialog again");
    }
    m_nFocusId = IDC_LAUNCH_START;
    m_bFocusRedirect = true;
}

void cLauncherDialog::OnCommand(uint16_t id, int /*notify*/) {
    if (id == IDC_LAUNCH_START) {
        StoreControls();
        std::string error;
        // Not saved: the choice still holds for this run.
        if (!m_pSettings->SaveToFile(PathTable[PATH_BOOT], &error))
            WriteReport("%s", error.c_str());
        Close(1);
    } else if (id == IDC_LAUNCH_CANCEL) {
        Close(0);
    }
}

std::optional<int> RunLauncherStep(const std::string& gameTitle, bool english) {
    // Missing, damaged or newer: the values in memory stand.
    LauncherSettings.LoadFromFile(PathTable[PATH_BOOT]);
    if (LauncherSettings.m_bNoAsk == 0) {
        cLauncherDialog dialog(&LauncherSettings, gameTitle, english);
        // Nobody answered (a close, no way to show it): nothing was chosen or written, and the
        // start goes on with the mode held (a close then ends it at its next step).
        const DialogOutcome outcome = dialog.DoModal(0);
        if (outcome.Is(0)) return std::nullopt;
    }
    return LauncherSettings.m_nDrawMode == 1 ? 1 : 0;
}
