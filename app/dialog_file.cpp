#include "app/dialog_file.h"

#include "base/format_string.h"
#include "base/system_ini.h"
#include "data/record/data_version.h"
#include "platform/text_encoding.h"

FileDialogSpec FileSelectSpec(int mode, bool english, const std::string& proposed) {
    FileDialogSpec spec;
    spec.bEnglish = english;
    switch (mode) {
        case FILE_SELECT_STAGE:
            spec.strTitle = english ? "load stage file" : SJ("ステージファイルの読み込み");
            spec.strInitialDir = "data\\stg4\\";
            spec.strFilterName = "StageFile ( *.stg4_*;*.rpl4_* )";
            spec.strPatterns = "*.stg4_*;*.rpl4_*";
            spec.strDefaultExt = "stg4_*;rpl4_*";
            break;
        case FILE_SELECT_REPLAY:
            spec.strTitle = english ? "load replay file" : SJ("リプレイファイルの読み込み");
            spec.strInitialDir = "user_data\\rpl4";
            spec.strFilterName = "ReplayFile ( *.rpl4_* )";
            spec.strPatterns = "*.rpl4_*";
            spec.strDefaultExt = "rpl4_*";
            break;
        default: {
            const std::string ext = StringPrintf("rpl4_%d", DATA_VERSION);
            spec.bSave = true;
            spec.bMustExist = false;
            spec.bOverwritePrompt = true;
            spec.strTitle = english ? "save replay file" : SJ("リプレイファイルの保存");
            spec.strInitialDir = "user_data\\rpl4\\";
            spec.strFilterName = StringPrintf("ReplayFile ( *.%s )", ext.c_str());
            spec.strPatterns = "*." + ext;
            spec.strDefaultExt = ext;
            spec.strProposed = proposed;
            break;
        }
    }
    return spec;
}

namespace {
DialogTemplate FileHostLayout() {
    DialogTemplate layout;
    layout.szScriptName = kFileDialogWord;
    layout.nWidth = 80;
    layout.nHeight = 52;
    layout.items = {{1075, DialogItemType::Picture, "", 0, 0, 0, 0}};
    return layout;
}
}  // namespace

cFileSelectDialog::cFileSelectDialog(std::string* result, int mode, bool english)
    : cDialog(104, FileHostLayout()), m_pResult(result), m_nMode(mode), m_bEnglish(english) {
    m_strCaption = SJ("ファイルの選択");
}

void cFileSelectDialog::OnInit() {
    RefreshControls();
    const FileDialogSpec spec = FileSelectSpec(m_nMode, m_bEnglish, *m_pResult);
    const std::optional<std::string> chosen = Backend()->ChooseFile(spec);
    // A cancelled open leaves the empty buffer, a cancelled save the proposed name.
    *m_pResult = chosen ? *chosen : (spec.bSave ? spec.strProposed : std::string());
    Close(chosen ? 1 : 0);
    m_bFocusRedirect = true;
}

std::optional<std::string> RunFileSelectDialog(int mode, const std::string& proposed) {
    std::string result = proposed;
    cFileSelectDialog dialog(&result, mode, SystemSettings.nEnglish != 0);
    if (!dialog.DoModal(0).Is(1)) return std::nullopt;
    return result;
}
