#include "app/dialog_framework.h"

#include <algorithm>

#include "app/dialog_backend.h"
#include "platform/text/cp932_chars.h"
#include "platform/virtual_keys.h"

namespace {

bool g_anyDialogOpen = false;  // window thread only

// Bytes of the first `count` characters (or bytes) of `line`.
size_t OffsetOfLength(const std::string& line, int count, bool countChars) {
    if (!countChars) return std::min(line.size(), static_cast<size_t>(count));
    size_t pos = 0;
    for (int n = 0; n < count && pos < line.size(); ++n)
        pos += platform::Cp932CharLength(line, pos);
    return pos;
}

// The text cut to at most `maxBytes` bytes, never inside a double-byte character.
std::string CutToBytes(const std::string& text, size_t maxBytes) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t len = platform::Cp932CharLength(text, pos);
        if (pos + len > maxBytes) break;
        pos += len;
    }
    return text.substr(0, pos);
}

// The text without its last character.
std::string DropLastChar(const std::string& text) {
    size_t pos = 0, last = 0;
    while (pos < text.size()) {
        last = pos;
        pos += platform::Cp932CharLength(text, pos);
    }
    return text.substr(0, last);
}

int CountLines(const std::string& text) {
    int lines = 1;
    for (size_t pos = text.find("\r\n"); pos != std::string::npos; pos = text.find("\r\n", pos + 2))
        ++lines;
    return lines;
}

void ClampSelection(EditText& edit) {
    const int size = static_cast<int>(edit.strText.size());
    edit.nSelStart = std::clamp(edit.nSelStart, 0, size);
    edit.nSelEnd = std::clamp(edit.nSelEnd, 0, size);
}

// Lines longer than the limit are broken where they reach it; the break that ended such a
// line goes, so the overflow runs on into the next line.
void FlowLines(EditText& edit, const cEditLimits& limits) {
    const int limit = std::max(1, limits.nLineLimit);
    std::string& text = edit.strText;
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find("\r\n", pos);
        const size_t lineEnd = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(pos, lineEnd - pos);
        if (EditLineLength(line, limits.bCountChars) > limit) {
            const size_t cut = pos + OffsetOfLength(line, limit, limits.bCountChars);
            text.insert(cut, "\r\n");
            for (int* sel : {&edit.nSelStart, &edit.nSelEnd})
                if (*sel > static_cast<int>(cut)) *sel += 2;
            if (end != std::string::npos) {
                const size_t oldBreak = end + 2;
                text.erase(oldBreak, 2);
                for (int* sel : {&edit.nSelStart, &edit.nSelEnd}) {
                    if (*sel >= static_cast<int>(oldBreak) + 2)
                        *sel -= 2;
                    else if (*sel > static_cast<int>(oldBreak))
                        *sel = static_cast<int>(oldBreak);
                }
            }
            pos = cut + 2;
            continue;
        }
        if (end == std::string::npos) break;
        pos = end + 2;
    }
}

}  // namespace

int EditLineLength(const std::string& line, bool countChars) {
    if (!countChars) return static_cast<int>(line.size());
    int count = 0;
    for (size_t pos = 0; pos < line.size(); pos += platform::Cp932CharLength(line, pos)) ++count;
    return count;
}

int EditByteLimit(const cEditLimits& limits) {
    return limits.bCountChars ? 2 * limits.nSize - 1 : limits.nSize;
}

EditText LimitEditText(const EditText& changed, const EditText& previous, const cEditLimits& limits,
                       bool attaching, bool backspaceDown) {
    EditText edit = changed;
    edit.strText =
        CutToBytes(edit.strText, static_cast<size_t>(std::max(0, EditByteLimit(limits))));
    ClampSelection(edit);

    if (!attaching && backspaceDown && edit.nSelStart == edit.nSelEnd &&
        edit.strText.size() + 2 == previous.strText.size() &&
        CountLines(edit.strText) < CountLines(previous.strText)) {
        const size_t lineStart = [&] {
            const size_t brk = edit.strText.rfind("\r\n", edit.nSelEnd == 0 ? 0 : edit.nSelEnd - 1);
            return brk == std::string::npos || brk + 2 > static_cast<size_t>(edit.nSelEnd)
                       ? 0
                       : brk + 2;
        }();
        const std::string before = edit.strText.substr(lineStart, edit.nSelEnd - lineStart);
        if (EditLineLength(before, limits.bCountChars) >= limits.nLineLimit) return previous;
    }

    FlowLines(edit, limits);
    if (CountLines(edit.strText) > limits.nMaxLines) {
        if (attaching) {
            std::string cut = previous.strText;
            for (;;) {
                EditText trial{cut, 0, 0};
                FlowLines(trial, limits);
                if (CountLines(trial.strText) <= limits.nMaxLines || cut.empty()) {
                    edit = trial;
                    break;
                }
                cut = DropLastChar(cut);
            }
        } else {
            edit.strText = previous.strText;
            edit.nSelStart = edit.nSelEnd = changed.nSelEnd;
        }
    }
    ClampSelection(edit);
    const std::string& text = edit.strText;
    if (edit.nSelEnd > 0 && edit.nSelEnd < static_cast<int>(text.size()) &&
        text[edit.nSelEnd] == '\n' && text[edit.nSelEnd - 1] == '\r')
        ++edit.nSelEnd;
    return edit;
}

// ---- controls -------------------------------------------------------------------------------

cControl::cControl(cDialog* dialog, uint16_t id, int32_t kind)
    : m_pDialog(dialog), m_nId(id), m_nKind(kind) {}

void cControl::SetText(const std::string& text) {
    State().strText = text;
}
DialogItemState& cControl::State() {
    return m_pDialog->Item(m_nId);
}
bool cControl::Refreshing() const {
    return m_pDialog->m_bRefreshing;
}

cEditControl::cEditControl(cDialog* dialog, uint16_t id, std::string* value,
                           const cEditLimits& limits)
    : cControl(dialog, id, CONTROL_EDIT), m_pValue(value), m_Limits(limits) {}

void cEditControl::Attach() {
    State().strText = m_pValue ? *m_pValue : std::string();
    m_Previous = EditText{State().strText, 0, 0};
    Limit(true);
}

void cEditControl::Refresh() {
    State().strText = m_pValue ? *m_pValue : std::string();
}

void cEditControl::Store() {
    if (Refreshing() || !m_pValue) return;
    *m_pValue =
        CutToBytes(State().strText, static_cast<size_t>(std::max(0, EditByteLimit(m_Limits))));
}

void cEditControl::OnChange() {
    if (Refreshing()) return;
    Limit(false);
}

void cEditControl::Limit(bool attaching) {
    if (m_bRunning) return;
    m_bRunning = true;
    DialogItemState& state = State();
    const EditText changed{state.strText, state.nSelStart, state.nSelEnd};
    const EditText kept = LimitEditText(changed, m_Previous, m_Limits, attaching, m_bBackspaceDown);
    state.strText = kept.strText;
    if (!attaching) {
        state.nSelStart = kept.nSelStart;
        state.nSelEnd = kept.nSelEnd;
    }
    m_Previous = kept;
    m_bRunning = false;
}

cCheckControl::cCheckControl(cDialog* dialog, uint16_t id, int32_t* value)
    : cControl(dialog, id, CONTROL_CHECK), m_pValue(value) {}

void cCheckControl::Refresh() {
    State().nChecked = *m_pValue ? 1 : 0;
}

void cCheckControl::Store() {
    if (!Refreshing()) *m_pValue = State().nChecked ? 1 : 0;
}

cRadioControl::cRadioControl(cDialog* dialog, uint16_t id, int32_t* value, int32_t onValue)
    : cControl(dialog, id, CONTROL_RADIO), m_pValue(value), m_nValue(onValue) {}

void cRadioControl::Refresh() {
    State().nChecked = *m_pValue == m_nValue ? 1 : 0;
}

void cRadioControl::Store() {
    if (!Refreshing() && State().nChecked) *m_pValue = m_nValue;
}

// ---- dialog ---------------------------------------------------------------------------------

cDialog::cDialog(int resourceId, DialogTemplate layout)
    : m_nResourceId(resourceId), m_Layout(std::move(layout)), m_Items(m_Layout.items.size()) {
    for (size_t i = 0; i < m_Layout.items.size(); ++i)
        m_Items[i].strText = m_Layout.items[i].strText;
}

cDialog::~cDialog() {
    if (m_bOpen) EndUnanswered();
}

bool cDialog::AnyOpen() {
    return g_anyDialogOpen;
}

DialogOutcome cDialog::DoModal(int /*options*/, DialogBackend* backend) {
    if (m_bOpen || g_anyDialogOpen) return DialogOutcome::Unanswered();
    EndUnanswered();
    m_bOpen = true;
    g_anyDialogOpen = true;
    m_pBackend = backend ? backend : &ActiveDialogBackend();
    Init();
    if (m_bOpen) m_pBackend->RunDialog(*this);
    if (m_bOpen) EndUnanswered();  // the back end could not show it: nobody saw it
    return m_Outcome;
}

void cDialog::Close(int result) {
    m_Outcome = DialogOutcome::Answer(result);
    m_Controls.clear();
    if (m_bOpen) g_anyDialogOpen = false;
    m_bOpen = false;
}

void cDialog::EndUnanswered() {
    Close(0);
    m_Outcome = DialogOutcome::Unanswered();
}

void cDialog::Init() {
    m_Controls.clear();
    OnInit();
}

bool cDialog::Command(uint16_t id, int notify) {
    if (m_bCommandBusy) return false;
    m_bCommandBusy = true;
    for (cControl* control : std::vector<cControl*>(m_Controls)) {
        if (control->m_nId != id || control->m_nKind != CONTROL_EDIT) continue;
        if (notify == DN_EDIT_UPDATE) control->OnChange();
        if (notify == DN_EDIT_KILLFOCUS) control->OnKillFocus();
    }
    OnCommand(id, notify);
    m_bCommandBusy = false;
    return true;
}

void cDialog::RefreshControls() {
    m_bRefreshing = true;
    for (cControl* control : m_Controls) control->Refresh();
    m_bRefreshing = false;
}

void cDialog::StoreControls() {
    for (cControl* control : m_Controls) control->Store();
}

const DialogItem* cDialog::FindItem(uint16_t id) const {
    for (const DialogItem& item : m_Layout.items)
        if (item.nId == id) return &item;
    return nullptr;
}

DialogItemState& cDialog::Item(uint16_t id) {
    for (size_t i = 0; i < m_Layout.items.size(); ++i)
        if (m_Layout.items[i].nId == id) return m_Items[i];
    m_Missing = DialogItemState{};
    return m_Missing;
}

const DialogItemState& cDialog::Item(uint16_t id) const {
    return const_cast<cDialog*>(this)->Item(id);
}

cControl* cDialog::FindControl(uint16_t id) {
    for (cControl* control : m_Controls)
        if (control->m_nId == id) return control;
    return nullptr;
}

std::vector<uint16_t> cDialog::RadioGroup(uint16_t id) const {
    std::vector<uint16_t> run;
    bool found = false;
    for (const DialogItem& item : m_Layout.items) {
        if (item.type != DialogItemType::Radio) {
            if (found) break;
            run.clear();
            continue;
        }
        run.push_back(item.nId);
        if (item.nId == id) found = true;
    }
    return found ? run : std::vector<uint16_t>{};
}

void cDialog::ClickCheckable(uint16_t id) {
    const DialogItem* item = FindItem(id);
    if (!item || !Item(id).bEnabled) return;
    if (item->type == DialogItemType::Check) {
        Item(id).nChecked = Item(id).nChecked ? 0 : 1;
    } else if (item->type == DialogItemType::Radio) {
        for (uint16_t other : RadioGroup(id)) Item(other).nChecked = other == id ? 1 : 0;
    } else {
        return;
    }
    Command(id, DN_CLICKED);
}

uint16_t cDialog::DefaultButton() const {
    for (const DialogItem& item : m_Layout.items)
        if (item.type == DialogItemType::DefaultButton) return item.nId;
    return 0;
}

void ClampDialogToWorkArea(int* x, int* y, int width, int height, int areaX, int areaY,
                           int areaWidth, int areaHeight) {
    if (*x < areaX) *x = areaX;
    if (*y < areaY) *y = areaY;
    if (*x + width > areaX + areaWidth) *x = std::max(areaX, areaX + areaWidth - width);
    if (*y + height > areaY + areaHeight) *y = std::max(areaY, areaY + areaHeight - height);
}

DialogKey DialogKeyOf(int virtualKey, bool composing) {
    if (composing) return DialogKey::Other;
    if (virtualKey == vk::kEscape) return DialogKey::Cancel;
    if (virtualKey == vk::kReturn) return DialogKey::Default;
    return DialogKey::Other;
}

HookAction KeyboardHookRule(const HookEvent& event, bool* controlHeld) {
    const int vk = event.nVirtualKey;
    // A window without the hook (the file chooser) takes its keys itself, Esc as its Cancel.
    if (!event.bWindowHasHook) return HookAction::PassOn;
    if (!event.bHookedWindowActive) return HookAction::PassOn;
    if (!event.bPress) {
        if (vk == vk::kControl) *controlHeld = false;
        return HookAction::PostKeyUp;
    }
    if (vk == vk::kReturn && event.bComposing)
        return HookAction::PassOn;  // the IME commits with it
    if (vk == vk::kTab) return HookAction::PassOn;
    if (event.bControlMode && *controlHeld) return HookAction::PassOn;
    const bool navigation = vk == vk::kSpace || (vk >= vk::kLeft && vk <= vk::kDown) ||
                            vk == vk::kDelete || (vk >= vk::kF1 && vk <= vk::kF8);
    if (!event.bComposing && navigation) return HookAction::PostDialogKey;
    if (vk == vk::kControl) *controlHeld = true;
    return HookAction::PostKeyDown;
}
