#pragma once
// The dialog framework: a dialog owns a layout of items and a list of controls that bind items
// to program values and copy them in (Refresh) and out (Store). How a dialog is shown is the
// business of a dialog back end (dialog_backend.h); the rules of each dialog live here and in
// the dialog classes, so every back end (in-window, message boxes, scripted) obeys them.
//
// Texts are CP932 bytes.
#include <cstdint>
#include <string>
#include <vector>

// Control kinds, as stored in a control.
enum DialogControlKind : int32_t {
    CONTROL_PLAIN = 0,
    CONTROL_EDIT = 3,
    CONTROL_CANVAS = 4,
    CONTROL_CHECK = 5,
    CONTROL_RADIO = 6,
    CONTROL_SCROLL = 11,
};

// Notification codes of a command.
constexpr int DN_CLICKED = 0;          // a button was pressed
constexpr int DN_EDIT_UPDATE = 0x400;  // an edit box's text changed
constexpr int DN_EDIT_KILLFOCUS = 0x200;

enum class DialogItemType { Static, Edit, Button, DefaultButton, Radio, Check, GroupBox, Picture };

// One item of a dialog's layout; position and size in pixels of the dialog's client area.
struct DialogItem {
    uint16_t nId = 0;
    DialogItemType type = DialogItemType::Static;
    std::string strText;  // CP932
    int x = 0, y = 0, w = 0, h = 0;
    const char* szWord = nullptr;  // the word a dialog script names it by
};

// The words dialog scripts name the dialogs by: a line may start with the word of the dialog it
// answers, and a line that starts with another dialog's is no answer to the one asking.
inline constexpr char kNameDialogWord[] = "name";
inline constexpr char kLauncherDialogWord[] = "launcher";
inline constexpr char kFileDialogWord[] = "file";
inline constexpr const char* kDialogWords[] = {kNameDialogWord, kLauncherDialogWord,
                                               kFileDialogWord};

// A dialog's layout: client size and items, plus the word scripts use to name it.
struct DialogTemplate {
    const char* szScriptName = "";
    bool bCaption = true;  // a title bar (with a close box)
    int nWidth = 0, nHeight = 0;
    std::vector<DialogItem> items;
    uint16_t nCancelId = 0;  // the button Esc presses; 0: none (Esc leaves the dialog open)
};

// What an item shows: its text, its check state, its selection (edit boxes).
struct DialogItemState {
    std::string strText;
    int nChecked = 0;
    int nSelStart = 0, nSelEnd = 0;
    bool bEnabled = true;
};

// Limits of an edit box. With bCountChars a double-byte character counts as one, and the
// text may use 2 x nSize - 1 bytes; otherwise every length is in bytes.
struct cEditLimits {
    int nSize = 4096;
    int nLineLimit = 1024;
    int nMaxLines = 32;
    bool bCountChars = false;
};

struct EditText {
    std::string strText;  // lines end with "\r\n"
    int nSelStart = 0, nSelEnd = 0;
};

// The edit limiter: the text an edit box keeps after a change from `previous` to `changed`.
// Lines over the line limit flow into the next line; a change that leaves more lines than
// allowed is undone (the caret stays where the change left it, within the old text). While
// attaching, a value that does not fit is cut at its end instead. `backspaceDown` guards
// against joining a full line by deleting its line break.
EditText LimitEditText(const EditText& changed, const EditText& previous, const cEditLimits& limits,
                       bool attaching, bool backspaceDown);
// Characters (or bytes) of a line of CP932 text.
int EditLineLength(const std::string& line, bool countChars);
// The most bytes the box may hold.
int EditByteLimit(const cEditLimits& limits);

class cDialog;

class cControl {
public:
    cControl(cDialog* dialog, uint16_t id, int32_t kind = CONTROL_PLAIN);
    virtual ~cControl() = default;
    cControl(const cControl&) = delete;
    cControl& operator=(const cControl&) = delete;

    virtual void Refresh() {}  // value into the item
    virtual void Store() {}    // item into the value
    virtual void OnChange() {}
    virtual void OnKillFocus() {}
    virtual void OnKeyDown(int /*virtualKey*/, bool /*controlHeld*/) {}
    void SetText(const std::string& text);

    cDialog* m_pDialog;
    uint16_t m_nId;
    int32_t m_nKind;

protected:
    DialogItemState& State();
    bool Refreshing() const;
};

class cEditControl : public cControl {
public:
    cEditControl(cDialog* dialog, uint16_t id, std::string* value, const cEditLimits& limits);
    // Puts the value in and runs the limiter once in attaching mode (a value too long is cut).
    void Attach();
    void Refresh() override;
    void Store() override;
    void OnChange() override;

    std::string* m_pValue;
    cEditLimits m_Limits;
    EditText m_Previous;
    bool m_bBackspaceDown = false;  // set by the back end while Backspace is held

private:
    void Limit(bool attaching);
    bool m_bRunning = false;
};

class cCheckControl : public cControl {
public:
    cCheckControl(cDialog* dialog, uint16_t id, int32_t* value);
    void Refresh() override;
    void Store() override;
    int32_t* m_pValue;
};

class cRadioControl : public cControl {
public:
    cRadioControl(cDialog* dialog, uint16_t id, int32_t* value, int32_t onValue);
    void Refresh() override;
    void Store() override;
    int32_t* m_pValue;
    int32_t m_nValue;
};

class DialogBackend;

// How a dialog ended. A dialog nobody answered (a close the system asked for, a dialog script
// whose answers ran out, no way of showing it) ran none of its commands: nothing it would store
// or start happened, and a caller that writes on an answer writes nothing. Its own buttons and
// its close box are answers, with the value they close it with.
struct DialogOutcome {
    bool answered = false;
    int result = 0;  // the value it was closed with; 0 when unanswered

    static DialogOutcome Answer(int result) { return {true, result}; }
    static DialogOutcome Unanswered() { return {}; }
    // Answered with `value` (1: the dialog's OK).
    bool Is(int value) const { return answered && result == value; }
    bool operator==(const DialogOutcome&) const = default;
};

class cDialog {
public:
    cDialog(int resourceId, DialogTemplate layout);
    virtual ~cDialog();
    cDialog(const cDialog&) = delete;
    cDialog& operator=(const cDialog&) = delete;

    // Runs the dialog on the active back end (or `backend`): answered with the value given to
    // Close, or unanswered (also when a dialog is already open: one dialog at a time, a second
    // would clobber the first).
    DialogOutcome DoModal(int options = 0, DialogBackend* backend = nullptr);
    // An answer: stores the result and ends the dialog; the control list is emptied.
    void Close(int result);
    // Back-end side: nobody can answer any more; the dialog ends with no answer.
    void EndUnanswered();
    bool IsOpen() const { return m_bOpen; }
    DialogOutcome Outcome() const { return m_Outcome; }
    // True while any dialog runs.
    static bool AnyOpen();

    // Back-end side. Init runs once when the dialog opens.
    void Init();
    // A command from an item: false (and nothing done) when it arrives while another command
    // is being handled.
    bool Command(uint16_t id, int notify);
    // The window's close box.
    void CloseBox() { Close(0); }

    void RefreshControls();
    void StoreControls();

    const DialogTemplate& Layout() const { return m_Layout; }
    const DialogItem* FindItem(uint16_t id) const;
    DialogItemState& Item(uint16_t id);
    const DialogItemState& Item(uint16_t id) const;
    cControl* FindControl(uint16_t id);
    // The radio items that belong together with `id` (the run of radios it sits in).
    std::vector<uint16_t> RadioGroup(uint16_t id) const;
    // A radio or check item clicked: the check moves as an auto button's would.
    void ClickCheckable(uint16_t id);
    // The item whose button Enter presses.
    uint16_t DefaultButton() const;
    // The item whose button Esc presses; 0 for none.
    uint16_t CancelButton() const { return m_Layout.nCancelId; }

    // The back end running the dialog (set by DoModal), for dialogs that open a file chooser.
    DialogBackend* Backend() const { return m_pBackend; }

    int m_nResourceId;
    std::string m_strCaption;        // CP932
    int m_nX = -1000, m_nY = -1000;  // requested position on the screen
    uint16_t m_nFocusId = 0;
    bool m_bFocusRedirect = false;
    bool m_bRefreshing = false;
    bool m_bCommandBusy = false;
    std::vector<cControl*> m_Controls;

protected:
    virtual void OnInit() {}
    virtual void OnCommand(uint16_t /*id*/, int /*notify*/) {}

private:
    DialogTemplate m_Layout;
    std::vector<DialogItemState> m_Items;
    DialogItemState m_Missing;
    DialogBackend* m_pBackend = nullptr;
    bool m_bOpen = false;
    DialogOutcome m_Outcome;
};

// The one key rule of every dialog and box in the game's window: Esc presses its Cancel (a
// dialog without one stays open), Enter its default button (the button in focus, when one has
// it). While the IME composes, both are the IME's.
enum class DialogKey { Other, Cancel, Default };
DialogKey DialogKeyOf(int virtualKey, bool composing);

// Places a dialog of the given size at (x, y) on the work area: a position below its top-left
// becomes that edge, and a window that would pass the right or bottom edge ends on it.
void ClampDialogToWorkArea(int* x, int* y, int width, int height, int areaX, int areaY,
                           int areaWidth, int areaHeight);

// What the keyboard hook does with one key event.
enum class HookAction {
    PassOn,         // to the next hook: the IME or the dialog manager (Tab) handles it
    PostKeyDown,    // a key press for the dialog
    PostDialogKey,  // a key press the dialog turns into a key press (navigation keys)
    PostKeyUp,
};
struct HookEvent {
    int nVirtualKey = 0;
    bool bPress = true;
    bool bHookedWindowActive = true;  // the active window is the hooked dialog
    bool bWindowHasHook = true;       // the active window carries the hook property
    bool bComposing = false;          // the IME holds a composition string
    bool bControlMode = false;        // the hooked dialog's control-key mode
};
// The hook's rule; `controlHeld` is the global control-key flag it keeps.
HookAction KeyboardHookRule(const HookEvent& event, bool* controlHeld);
