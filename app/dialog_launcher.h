#pragma once
// The launcher: before the drawing layer starts, the player may ask which drawing back end to
// use (Direct3D or DirectDraw) and whether to ask again. The answer lives in
// "user_data\Boot.dat".
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/dialog_framework.h"
#include "data/user/launcher_settings.h"

constexpr uint16_t IDC_LAUNCH_START = 1000;
constexpr uint16_t IDC_LAUNCH_CANCEL = 1001;
constexpr uint16_t IDC_LAUNCH_D3D = 1002;
constexpr uint16_t IDC_LAUNCH_DDRAW = 1003;
constexpr uint16_t IDC_LAUNCH_NO_ASK = 1004;
constexpr uint16_t IDC_LAUNCH_NOTE = 1005;
constexpr uint16_t IDC_LAUNCH_GROUP = 1006;

class cLauncherDialog : public cDialog {
public:
    cLauncherDialog(cLauncherSettings* settings, const std::string& title, bool english);

    std::vector<std::unique_ptr<cRadioControl>> m_RadioBindings;
    std::vector<std::unique_ptr<cCheckControl>> m_CheckBindings;
    std::vector<std::unique_ptr<cControl>> m_PlainControls;

protected:
    void OnInit() override;
    void OnCommand(uint16_t id, int notify) override;

private:
    cLauncherSettings* m_pSettings;
    std::string m_strTitle;
    bool m_bEnglish;
};

// The binding of a control id in a binding list, or null.
template <class Binding>
Binding* FindControl(const std::vector<std::unique_ptr<Binding>>& bindings, uint16_t id) {
    for (const auto& binding : bindings)
        if (binding->m_nId == id) return binding.get();
    return nullptr;
}

// Start-up's launcher step: reads Boot.dat, asks unless told not to, and gives the drawing
// mode to use (1 Direct3D, 0 DirectDraw), or nothing when the user cancelled. Only Start
// writes Boot.dat; a dialog nobody answered gives the mode Boot.dat holds.
std::optional<int> RunLauncherStep(const std::string& gameTitle, bool english);
