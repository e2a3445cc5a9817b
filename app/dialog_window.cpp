// The in-window dialog back end: dialogs drawn with our text face over the game's last frame,
// inside the game's window (so they work in full screen too), driven by keys, mouse and the
// IME. The game's picture comes back when the dialog ends.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "app/app_globals.h"
#include "app/dialog_backend.h"
#include "app/dialog_framework.h"
#include "app/frame_clock.h"
#include "app/frame_rest.h"
#include "app/test_hooks.h"
#include "base/report_log.h"
#include "base/signal_close.h"
#include "platform/box_window.h"
#include "platform/dialog_events.h"
#include "platform/input_devices.h"
#include "platform/text/cp932_chars.h"
#include "platform/text/text_face.h"
#include "platform/text_encoding.h"
#include "platform/video/video.h"
#include "platform/virtual_keys.h"

namespace fs = std::filesystem;

namespace {

// The next input of a dialog or box in the game's window: every such loop reads the window
// through this, so each takes the window's events alike. A close the system asked for (a
// signal) ends the dialog as the window system's quit does, within one wait; the request stays
// pending for the window thread. The window's focus is followed here as the window thread
// follows it, so the frames rest as soon as the window goes to the background, dialog or not.
bool NextWindowInput(platform::DialogInput& in, int timeoutMs) {
    if (AppClosedBySignal()) {
        in = platform::DialogInput{};
        in.type = platform::DialogInputType::Quit;
        return true;
    }
    if (!platform::WaitDialogInput(in, timeoutMs)) return false;
    using T = platform::DialogInputType;
    if (in.type == T::Activated || in.type == T::Deactivated)
        bAppActive.store(in.type == T::Activated ? 1 : 0);
    return true;
}

// How long a dialog waits for input before it looks at the close signals again.
constexpr int kInputWaitMs = 50;

// When a dialog or box in the game's window draws itself: once when it opens and whenever the
// window asks for its picture again, whatever the focus; after an input that may have changed
// it only while the window is not resting in the background (it then draws when the focus
// comes back). So a dialog makes no frame in the background, yet is seen there.
class RedrawRule {
public:
    bool Due(bool resting) const { return m_mustShow || (m_changed && !resting); }
    void Drawn() { m_mustShow = m_changed = false; }
    void Took(const platform::DialogInput& in) {
        m_changed = true;
        if (in.type == platform::DialogInputType::Exposed) m_mustShow = true;
    }

private:
    bool m_mustShow = true;
    bool m_changed = false;
};

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kCaptionH = 20, kBorder = 3;
constexpr uint32_t kFace = 0xD4D0C8, kWhite = 0xFFFFFF, kLight = 0xE8E6E0, kShadow = 0x808080,
                   kDark = 0x404040, kBlack = 0x000000, kTitle = 0x0A246A, kTitleEnd = 0xA6CAF0,
                   kSelect = 0x0A246A, kDisabled = 0x808080;

platform::TextFace* Face() {
    static std::unique_ptr<platform::TextFace> face = [] {
        std::string error;
        return platform::TextFace::Open(SJ("ＭＳ Ｐゴシック"), 12, 0, &error);
    }();
    return face.get();
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The pixels a dialog is drawn in: the game's screen (640 x 480) or a box window's own.
class Canvas {
public:
    explicit Canvas(std::vector<uint32_t> background, int width = kScreenW, int height = kScreenH)
        : m_w(width), m_h(height), m_px(std::move(background)) {
        m_px.resize(static_cast<size_t>(m_w) * m_h, 0);
    }

    void Fill(const Rect& r, uint32_t color) {
        for (int y = std::max(0, r.y); y < std::min(m_h, r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(m_w, r.x + r.w); ++x)
                m_px[y * m_w + x] = color;
    }
    void Frame(const Rect& r, uint32_t topLeft, uint32_t bottomRight) {
        Fill({r.x, r.y, r.w, 1}, topLeft);
        Fill({r.x, r.y, 1, r.h}, topLeft);
        Fill({r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
        Fill({r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
    }
    // A raised (button, window) or sunken (edit box) edge two pixels wide.
    void Bevel(const Rect& r, bool raised) {
        Frame(r, raised ? kLight : kShadow, raised ? kDark : kWhite);
        Frame({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, raised ? kWhite : kDark,
              raised ? kShadow : kLight);
    }
    void Gradient(const Rect& r, uint32_t from, uint32_t to) {
        for (int i = 0; i < r.w; ++i) {
            auto mix = [&](int shift) {
                const int a = (from >> shift) & 255, b = (to >> shift) & 255;
                return static_cast<uint32_t>(a + (b - a) * i / std::max(1, r.w - 1)) << shift;
            };
            Fill({r.x + i, r.y, 1, r.h}, mix(16) | mix(8) | mix(0));
        }
    }
    // CP932 text with its cell's top-left at (x, y); returns the pen position after it.
    int Text(int x, int y, const std::string& text, uint32_t color, const Rect* clip = nullptr) {
        platform::TextFace* face = Face();
        if (!face) return x;
        for (size_t pos = 0; pos < text.size(); pos += platform::Cp932CharLength(text, pos)) {
            const platform::Cp932Code code = platform::Cp932CharAt(text, pos);
            const platform::GlyphImage& glyph = face->Glyph(code, platform::GlyphMode::Coverage);
            for (int gy = 0; gy < glyph.height; ++gy)
                for (int gx = 0; gx < glyph.width; ++gx)
                    Blend(x + glyph.left + gx, y + glyph.top + gy, color, glyph.At(gx, gy), clip);
            x += glyph.advance;
        }
        return x;
    }
    static int Width(const std::string& text) {
        return Face() ? Face()->MeasureWidth(text) : 6 * static_cast<int>(text.size());
    }

    void Present() const { platform::video::PresentPixels(m_px, m_w, m_h); }
    const std::vector<uint32_t>& Pixels() const { return m_px; }

private:
    void Blend(int x, int y, uint32_t color, int alpha, const Rect* clip) {
        if (alpha == 0 || x < 0 || y < 0 || x >= m_w || y >= m_h) return;
        if (clip && !clip->Contains(x, y)) return;
        uint32_t& dst = m_px[y * m_w + x];
        uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            const int d = (dst >> shift) & 255, s = (color >> shift) & 255;
            out |= static_cast<uint32_t>(d + (s - d) * alpha / 255) << shift;
        }
        dst = out;
    }
    int m_w, m_h;
    std::vector<uint32_t> m_px;
};

// Lines of a static text broken to fit `width`.
std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines(1);
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = platform::Cp932CharLength(text, pos);
        const std::string ch = text.substr(pos, len);
        pos += len;
        if (ch == "\n") {
            lines.emplace_back();
            continue;
        }
        if (!lines.back().empty() && Canvas::Width(lines.back() + ch) > width) lines.emplace_back();
        lines.back() += ch;
    }
    return lines;
}

// The window of a dialog: frame, optional title bar with close box, client area.
struct WindowFrame {
    Rect outer, client, closeBox;
    bool caption = true;

    static WindowFrame At(int clientX, int clientY, int w, int h, bool caption) {
        WindowFrame f;
        f.caption = caption;
        const int top = kBorder + (caption ? kCaptionH : 0);
        f.outer = {clientX - kBorder, clientY - top, w + 2 * kBorder, h + top + kBorder};
        f.client = {clientX, clientY, w, h};
        f.closeBox = {f.outer.x + f.outer.w - kBorder - 18, f.outer.y + kBorder + 2, 16, 14};
        return f;
    }
    // A window of that client size placed at the requested position, kept on the screen.
    static WindowFrame Placed(int x, int y, int w, int h, bool caption) {
        const int top = kBorder + (caption ? kCaptionH : 0);
        if (x == -1000 || y == -1000) {
            x = (kScreenW - w) / 2;
            y = (kScreenH - h) / 2;
        }
        int ox = x - kBorder, oy = y - top;
        ClampDialogToWorkArea(&ox, &oy, w + 2 * kBorder, h + top + kBorder, 0, 0, kScreenW,
                              kScreenH);
        return At(ox + kBorder, oy + top, w, h, caption);
    }

    void Draw(Canvas& c, const std::string& title) const {
        c.Fill(outer, kFace);
        c.Bevel(outer, true);
        if (!caption) return;
        const Rect bar{outer.x + kBorder, outer.y + kBorder, outer.w - 2 * kBorder, kCaptionH - 2};
        c.Gradient(bar, kTitle, kTitleEnd);
        c.Text(bar.x + 4, bar.y + 3, title, kWhite, &bar);
        c.Fill(closeBox, kFace);
        c.Bevel(closeBox, true);
        c.Text(closeBox.x + 5, closeBox.y + 1, "x", kBlack);
    }
};

// ---- editing a one-line text ----------------------------------------------------------------

struct EditRef {
    std::string& text;
    int& selStart;
    int& selEnd;
    size_t maxBytes;
};

int CharStartBefore(const std::string& text, int pos) {
    int start = 0;
    for (size_t p = 0; p < text.size() && static_cast<int>(p) < pos;
         p += platform::Cp932CharLength(text, p))
        start = static_cast<int>(p);
    return start;
}

void InsertText(EditRef e, const std::string& cp932) {
    const int from = std::min(e.selStart, e.selEnd), to = std::max(e.selStart, e.selEnd);
    std::string insert = cp932;
    const size_t room =
        e.maxBytes + (to - from) > e.text.size() ? e.maxBytes + (to - from) - e.text.size() : 0;
    while (insert.size() > room) insert.pop_back();
    e.text.replace(from, to - from, insert);
    e.selStart = e.selEnd = from + static_cast<int>(insert.size());
}

// Backspace, Delete, the arrows, Home and End on an edit box; true when the text changed.
bool EditKey(EditRef e, int vk, bool shift) {
    const int size = static_cast<int>(e.text.size());
    const int from = std::min(e.selStart, e.selEnd), to = std::max(e.selStart, e.selEnd);
    switch (vk) {
        case vk::kBack:
        case vk::kDelete:
            if (from != to) {
                e.text.erase(from, to - from);
            } else if (vk == vk::kBack && from > 0) {
                const int start = CharStartBefore(e.text, from);
                e.text.erase(start, from - start);
                e.selStart = e.selEnd = start;
                return true;
            } else if (vk == vk::kDelete && from < size) {
                e.text.erase(from, platform::Cp932CharLength(e.text, from));
            } else {
                return false;
            }
            e.selStart = e.selEnd = from;
            return true;
        case vk::kLeft:
        case vk::kRight:
        case vk::kHome:
        case vk::kEnd: {
            int caret = e.selEnd;
            if (vk == vk::kLeft)
                caret = (!shift && from != to) ? from : CharStartBefore(e.text, caret);
            if (vk == vk::kRight)
                caret = (!shift && from != to)
                            ? to
                            : std::min(size, caret + static_cast<int>(
                                                         platform::Cp932CharLength(e.text, caret)));
            if (vk == vk::kHome) caret = 0;
            if (vk == vk::kEnd) caret = size;
            e.selEnd = caret;
            if (!shift) e.selStart = caret;
            return false;
        }
        default:
            return false;
    }
}

void DrawEdit(Canvas& c, const Rect& r, const std::string& text, int selStart, int selEnd,
              bool focused, const std::string& composing, bool enabled = true) {
    c.Fill(r, enabled ? kWhite : kFace);
    c.Bevel(r, false);
    const Rect inner{r.x + 2, r.y + 2, r.w - 4, r.h - 4};
    const int from = std::min(selStart, selEnd), to = std::max(selStart, selEnd);
    // Scroll so that the caret stays in sight.
    const int caretX = Canvas::Width(text.substr(0, selEnd)) + Canvas::Width(composing);
    const int scroll = std::max(0, caretX - (inner.w - 6));
    const int tx = inner.x + 2 - scroll, ty = r.y + (r.h - 12) / 2;
    const std::string before = text.substr(0, from), sel = text.substr(from, to - from),
                      after = text.substr(to);
    int x = c.Text(tx, ty, before, kBlack, &inner);
    if (focused && !sel.empty()) {
        const int w = Canvas::Width(sel);
        Rect band{x, ty - 1, w, 14};
        band.x = std::max(band.x, inner.x);
        c.Fill({band.x, band.y, std::min(band.w, inner.x + inner.w - band.x), band.h}, kSelect);
        x = c.Text(x, ty, sel, kWhite, &inner);
    } else {
        x = c.Text(x, ty, sel, kBlack, &inner);
    }
    if (!composing.empty()) {
        // The IME's composition, underlined, where it will be committed.
        const int caret = inner.x + 2 - scroll + Canvas::Width(text.substr(0, selEnd));
        const int w = Canvas::Width(composing);
        c.Fill({caret, ty - 1, w, 14}, kWhite);
        c.Text(caret, ty, composing, kTitle, &inner);
        c.Fill({caret, ty + 13, w, 1}, kTitle);
    }
    c.Text(x, ty, after, kBlack, &inner);
    if (focused && from == to && composing.empty()) {
        const int cx = inner.x + 2 - scroll + Canvas::Width(text.substr(0, selEnd));
        c.Fill({cx, ty - 1, 1, 14}, kBlack);
    }
}

void DrawButton(Canvas& c, const Rect& r, const std::string& text, bool isDefault, bool focused,
                bool pressed, bool enabled = true) {
    c.Fill(r, kFace);
    Rect face = r;
    if (isDefault || focused) {
        c.Frame(r, kBlack, kBlack);
        face = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    }
    if (pressed) {
        c.Frame(face, kShadow, kShadow);
    } else {
        c.Bevel(face, true);
    }
    const int w = Canvas::Width(text);
    const int off = pressed ? 1 : 0;
    c.Text(r.x + (r.w - w) / 2 + off, r.y + (r.h - 12) / 2 + off, text,
           enabled ? kBlack : kDisabled);
    if (focused) {
        for (int i = r.x + 4; i < r.x + r.w - 4; i += 2) {
            c.Fill({i, r.y + 4, 1, 1}, kBlack);
            c.Fill({i, r.y + r.h - 5, 1, 1}, kBlack);
        }
    }
}

void DrawCheckable(Canvas& c, const Rect& r, const std::string& text, bool radio, bool checked,
                   bool focused) {
    const Rect box{r.x, r.y + (r.h - 13) / 2, 13, 13};
    if (radio) {
        // A round button: the sunken ring, white inside, a dot when checked.
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                const int d = (2 * x - 12) * (2 * x - 12) + (2 * y - 12) * (2 * y - 12);
                if (d > 144) continue;
                const bool upperLeft = x + y < 12;
                const uint32_t colour = d > 100  ? (upperLeft ? kShadow : kWhite)
                                        : d > 64 ? (upperLeft ? kDark : kLight)
                                                 : (checked && d <= 16 ? kBlack : kWhite);
                c.Fill({box.x + x, box.y + y, 1, 1}, colour);
            }
        }
    } else {
        c.Fill(box, kWhite);
        c.Bevel(box, false);
    }
    if (checked && !radio) {
        for (int i = 0; i < 7; ++i) {
            const int y = i < 3 ? box.y + 5 + i : box.y + 9 - (i - 2);
            c.Fill({box.x + 3 + i, y, 1, 3}, kBlack);
        }
    }
    const int tx = r.x + 18;
    c.Text(tx, r.y + (r.h - 12) / 2, text, kBlack);
    if (focused)
        c.Frame({tx - 2, r.y + (r.h - 12) / 2 - 2, Canvas::Width(text) + 4, 16}, kShadow, kShadow);
}

// Where a question box shows and reads its inputs: the game's window over its last frame, or a
// box window of its own on the desktop.
class BoxScreen {
public:
    virtual ~BoxScreen() = default;
    // The frame of a box whose client area is `w` x `h`.
    virtual WindowFrame Place(int w, int h) = 0;
    // Shows the box drawn by `draw` on this screen's background.
    virtual void Show(const std::function<void(Canvas&)>& draw) = 0;
    virtual bool WaitInput(platform::DialogInput& in, int timeoutMs) = 0;
    // False when the box cannot be shown here after all (no window could open).
    virtual bool Opened() const { return true; }
    // True while the box makes no frame: its window is in the background.
    virtual bool Rests() const { return false; }
};

class GameWindowScreen final : public BoxScreen {
public:
    explicit GameWindowScreen(const std::vector<uint32_t>& under) : m_under(under) {}
    WindowFrame Place(int w, int h) override {
        return WindowFrame::Placed(-1000, -1000, w, h, true);
    }
    void Show(const std::function<void(Canvas&)>& draw) override {
        Canvas c(m_under);
        draw(c);
        c.Present();
    }
    bool WaitInput(platform::DialogInput& in, int timeoutMs) override {
        return NextWindowInput(in, timeoutMs);
    }
    bool Rests() const override { return FramesRest(); }

private:
    const std::vector<uint32_t>& m_under;
};

// The window's title bar is the desktop's: the box draws its frame without its own.
class DesktopScreen final : public BoxScreen {
public:
    explicit DesktopScreen(const std::string& caption) : m_title(platform::Cp932ToUtf8(caption)) {}
    bool Opened() const override { return m_window != nullptr; }
    WindowFrame Place(int w, int h) override {
        const WindowFrame frame = WindowFrame::At(kBorder, kBorder, w, h, false);
        m_window = platform::BoxWindow::Open(m_title, frame.outer.w, frame.outer.h);
        return frame;
    }
    void Show(const std::function<void(Canvas&)>& draw) override {
        if (!m_window) return;
        Canvas c({}, m_window->Width(), m_window->Height());
        draw(c);
        m_window->Present(c.Pixels());
    }
    bool WaitInput(platform::DialogInput& in, int timeoutMs) override {
        return m_window && m_window->WaitInput(in, timeoutMs);
    }

private:
    std::string m_title;
    std::unique_ptr<platform::BoxWindow> m_window;
};

// A question box: the lines, the buttons and which of them Esc takes; the index of the button
// taken. Keys: Left/Right/Up/Down/Tab move between the buttons, Return and Space take the one
// in focus, Esc the escape button (none: Esc does nothing), a button's accelerator letter that
// button; the mouse takes the button it clicks. The window's close box takes the escape button;
// a box without one (a Yes/No question) ends unanswered. While an input script plays, its keys
// answer and every shown frame counts as one of its frames. A close the system asks for ends
// the box unanswered within one wait (at most 50 ms).
class QuestionBox {
public:
    QuestionBox(const std::string& caption, const std::string& text,
                std::vector<std::string> buttons, int escape = -1,
                std::vector<int> accelerators = {}, int focus = 0)
        : m_caption(caption),
          m_lines(WrapText(TrimmedLines(text), kMaxTextWidth)),
          m_buttons(std::move(buttons)),
          m_accelerators(std::move(accelerators)),
          m_escape(escape),
          m_focus(focus >= 0 && focus < static_cast<int>(m_buttons.size()) ? focus : 0) {
        m_accelerators.resize(m_buttons.size(), 0);
        int textWidth = Canvas::Width(caption) + 40;
        for (const std::string& line : m_lines)
            textWidth = std::max(textWidth, Canvas::Width(line));
        const int buttonsWidth = static_cast<int>(m_buttons.size()) * (kButtonW + kButtonGap);
        m_width =
            std::min(kScreenW - 40, std::max({textWidth + 2 * kMargin, buttonsWidth + 20, 200}));
    }

    // Runs on `screen` until a button is taken; -1 when nobody can answer any more (a close,
    // the script's end).
    int Run(BoxScreen& screen) {
        const int h = 2 * kMargin + static_cast<int>(m_lines.size()) * kLineH + 40;
        m_frame = screen.Place(m_width, h);
        if (!screen.Opened()) return -1;
        return TestHooksKeysScripted() ? RunScripted(screen) : RunLive(screen);
    }

private:
    static constexpr int kMargin = 12, kLineH = 16, kButtonW = 80, kButtonGap = 10;
    static constexpr int kMaxTextWidth = kScreenW - 80;
    static constexpr int kRestWaitMs = 5;  // as a frame loop's rest slice

    // The text without the line breaks that end it (a box's text often ends with one).
    static std::string TrimmedLines(std::string text) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

    void Draw(BoxScreen& screen) const {
        screen.Show([&](Canvas& c) {
            m_frame.Draw(c, m_caption);
            for (size_t i = 0; i < m_lines.size(); ++i)
                c.Text(m_frame.client.x + kMargin,
                       m_frame.client.y + kMargin + static_cast<int>(i) * kLineH, m_lines[i],
                       kBlack);
            for (size_t i = 0; i < m_buttons.size(); ++i)
                DrawButton(c, ButtonRect(i), m_buttons[i], static_cast<int>(i) == m_focus,
                           static_cast<int>(i) == m_focus,
                           m_spaceDown && static_cast<int>(i) == m_focus);
        });
    }

    // A key going down or up: the button it takes, -1 for none (a move of the focus, a key the
    // box ignores). Return takes the button in focus at once; Space shows it pressed and takes
    // it when it comes back up, so the key is no longer down when the game reads it again.
    int Key(int vk, bool down) {
        const int n = static_cast<int>(m_buttons.size());
        if (!down) {
            const bool released = vk == vk::kSpace && m_spaceDown;
            if (vk == vk::kSpace) m_spaceDown = false;
            return released ? m_focus : -1;
        }
        if (vk == vk::kSpace) m_spaceDown = true;
        switch (DialogKeyOf(vk, false)) {
            case DialogKey::Cancel:
                return m_escape;
            case DialogKey::Default:
                return m_focus;
            case DialogKey::Other:
                break;
        }
        const int focus = m_focus;
        if (vk == vk::kTab || vk == vk::kRight || vk == vk::kDown) m_focus = (m_focus + 1) % n;
        if (vk == vk::kLeft || vk == vk::kUp) m_focus = (m_focus + n - 1) % n;
        if (m_focus != focus) m_spaceDown = false;
        for (int i = 0; i < n; ++i)
            if (m_accelerators[i] != 0 && m_accelerators[i] == vk) return i;
        return -1;
    }

    // What ends the box besides a button: kNone, or the answer (-1: unanswered).
    static constexpr int kNone = -2;
    int Ending(const platform::DialogInput& in) const {
        using T = platform::DialogInputType;
        if (in.type == T::Quit) {
            platform::RepostQuit();  // the main loop still has to see it
            return -1;
        }
        const bool closeBox = m_frame.caption && in.type == T::MouseUp && in.button == 1 &&
                              m_frame.closeBox.Contains(in.x, in.y);
        if (in.type == T::CloseButton || closeBox) return m_escape;
        return kNone;
    }

    int RunLive(BoxScreen& screen) {
        for (RedrawRule redraw;;) {
            // The close is taken by the window thread (or ends the start): nothing to repost.
            if (AppClosedBySignal()) return -1;
            if (redraw.Due(screen.Rests())) {
                Draw(screen);
                redraw.Drawn();
            }
            platform::DialogInput in;
            if (!screen.WaitInput(in, kInputWaitMs)) continue;
            redraw.Took(in);
            using T = platform::DialogInputType;
            if (const int end = Ending(in); end != kNone) return end;
            if (in.type == T::KeyDown && in.virtualKey == vk::kTab && in.shift) {
                Key(vk::kLeft, true);
            } else if (in.type == T::KeyDown || in.type == T::KeyUp) {
                if (const int taken = Key(in.virtualKey, in.type == T::KeyDown); taken >= 0)
                    return taken;
            }
            if (in.type == T::MouseUp && in.button == 1) {
                for (size_t i = 0; i < m_buttons.size(); ++i)
                    if (ButtonRect(i).Contains(in.x, in.y)) return static_cast<int>(i);
            }
        }
    }

    // One frame a loop: the script's keys of the frame, then the box shown as the frame. The
    // keys the script holds when the box opens do not count as pressed for it. While the box
    // rests it makes no frame, so the script waits with it as it waits with the game.
    int RunScripted(BoxScreen& screen) {
        static constexpr int kKeys[] = {vk::kReturn, vk::kSpace, vk::kEscape, vk::kTab, vk::kLeft,
                                        vk::kRight,  vk::kUp,    vk::kDown,   'Y',      'N'};
        bool held[std::size(kKeys)];
        for (size_t i = 0; i < std::size(kKeys); ++i)
            held[i] = (platform::GetAsyncKeyState(kKeys[i]) & 0x8000) != 0;
        // The script's presses are the box's own while it is up (its Esc asks nothing more).
        const ScriptKeyPressHandler previous = SetScriptKeyPressHandler([](int) {});
        int taken = -1;
        RedrawRule redraw;
        for (bool ended = false; taken < 0 && !ended;) {
            if (AppClosedBySignal()) break;
            // Real keys and the mouse are the script's to give; the window's own events end
            // the box as they end it without a script.
            platform::DialogInput in;
            while (!ended && screen.WaitInput(in, screen.Rests() ? kRestWaitMs : 0)) {
                redraw.Took(in);
                if (const int end = Ending(in); end != kNone) {
                    taken = end;
                    ended = true;
                }
            }
            if (ended) break;
            if (screen.Rests()) {
                // Shown, but no frame of the script.
                if (redraw.Due(true)) Draw(screen);
                redraw.Drawn();
                continue;
            }
            TestHooksOnInputPoll();
            for (size_t i = 0; i < std::size(kKeys) && taken < 0; ++i) {
                const bool down = (platform::GetAsyncKeyState(kKeys[i]) & 0x8000) != 0;
                if (down != held[i]) taken = Key(kKeys[i], down);
                held[i] = down;
            }
            if (taken >= 0) break;
            Draw(screen);
            redraw.Drawn();
            TestHooksOnFramePresented();
            if (TestHooksRunEnded()) break;
            if (TestHooksScriptFinished()) {
                WriteReport("Input script : it ended with the box \"%s\" unanswered",
                            m_caption.c_str());
                break;
            }
            if (GetFrameClockMode() != FrameClockMode::Fast)
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        SetScriptKeyPressHandler(previous);
        return taken;
    }

    Rect ButtonRect(size_t i) const {
        const int n = static_cast<int>(m_buttons.size());
        const int x0 =
            m_frame.client.x + (m_frame.client.w - (n * kButtonW + (n - 1) * kButtonGap)) / 2;
        return {x0 + static_cast<int>(i) * (kButtonW + kButtonGap),
                m_frame.client.y + m_frame.client.h - 32, kButtonW, 24};
    }

    std::string m_caption;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_buttons;
    std::vector<int> m_accelerators;
    int m_escape = -1;
    int m_width = 0;
    int m_focus = 0;
    bool m_spaceDown = false;
    WindowFrame m_frame;
};

std::vector<uint32_t> CurrentPicture() {
    int w = 0, h = 0;
    std::vector<uint32_t> frame = platform::video::LastFrame(&w, &h);
    if (w != kScreenW || h != kScreenH) frame.assign(static_cast<size_t>(kScreenW) * kScreenH, 0);
    return frame;
}

// ---- a dialog of the framework --------------------------------------------------------------

class DialogView {
public:
    explicit DialogView(cDialog& dialog) : m_dialog(dialog) {
        const DialogTemplate& layout = dialog.Layout();
        m_frame = WindowFrame::Placed(dialog.m_nX, dialog.m_nY, layout.nWidth, layout.nHeight,
                                      layout.bCaption);
        for (const DialogItem& item : layout.items) {
            if (item.type != DialogItemType::Static && item.type != DialogItemType::GroupBox &&
                item.type != DialogItemType::Picture)
                m_focusable.push_back(item.nId);
        }
        if (!dialog.FindItem(dialog.m_nFocusId) && !m_focusable.empty())
            dialog.m_nFocusId = m_focusable.front();
    }

    void Run() {
        const std::vector<uint32_t> background = CurrentPicture();
        UpdateTextInput();
        for (RedrawRule redraw; m_dialog.IsOpen();) {
            if (redraw.Due(FramesRest())) {
                Draw(background);
                redraw.Drawn();
            }
            platform::DialogInput in;
            if (NextWindowInput(in, kInputWaitMs)) {
                Handle(in);
                redraw.Took(in);
            }
        }
        platform::StopDialogTextInput();
        Canvas(background).Present();
    }

    void Draw(const std::vector<uint32_t>& background) {
        Canvas c(background);
        m_frame.Draw(c, m_dialog.m_strCaption);
        for (const DialogItem& item : m_dialog.Layout().items) {
            const DialogItemState& state = m_dialog.Item(item.nId);
            const Rect r = ItemRect(item);
            const bool focused = item.nId == m_dialog.m_nFocusId;
            switch (item.type) {
                case DialogItemType::Static: {
                    const std::vector<std::string> lines = WrapText(state.strText, r.w);
                    for (size_t i = 0; i < lines.size(); ++i)
                        c.Text(r.x, r.y + static_cast<int>(i) * 16, lines[i], kBlack);
                    break;
                }
                case DialogItemType::GroupBox: {
                    const Rect box{r.x, r.y + 6, r.w, r.h - 6};
                    c.Frame(box, kShadow, kWhite);
                    c.Frame({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, kWhite, kShadow);
                    const int w = Canvas::Width(state.strText);
                    c.Fill({r.x + 8, r.y, w + 4, 13}, kFace);
                    c.Text(r.x + 10, r.y, state.strText, kBlack);
                    break;
                }
                case DialogItemType::Edit:
                    DrawEdit(c, r, state.strText, state.nSelStart, state.nSelEnd, focused,
                             focused ? m_composing : "", state.bEnabled);
                    break;
                case DialogItemType::Button:
                case DialogItemType::DefaultButton:
                    DrawButton(c, r, state.strText, item.type == DialogItemType::DefaultButton,
                               focused, m_pressed == item.nId && r.Contains(m_mouseX, m_mouseY),
                               state.bEnabled);
                    break;
                case DialogItemType::Radio:
                case DialogItemType::Check:
                    DrawCheckable(c, r, state.strText, item.type == DialogItemType::Radio,
                                  state.nChecked != 0, focused);
                    break;
                case DialogItemType::Picture:
                    break;
            }
        }
        c.Present();
    }

    void Handle(const platform::DialogInput& in) {
        using T = platform::DialogInputType;
        switch (in.type) {
            case T::Quit:
                // Nobody can answer it any more: it ends with no answer, as a box does.
                platform::RepostQuit();
                m_dialog.EndUnanswered();
                break;
            case T::CloseButton:  // the game window's close box ends the dialog as its own does
                m_dialog.CloseBox();
                break;
            case T::KeyDown:
                Key(in);
                break;
            case T::KeyUp:
                if (in.virtualKey == vk::kBack) SetBackspace(false);
                break;
            case T::Text:
                TypeText(platform::Utf8ToCp932(in.text));
                break;
            case T::Composition:
                m_composing = platform::Utf8ToCp932(in.text);
                break;
            case T::MouseMove:
                m_mouseX = in.x;
                m_mouseY = in.y;
                break;
            case T::MouseDown:
                MouseDown(in);
                break;
            case T::MouseUp:
                MouseUp(in);
                break;
            default:
                break;
        }
    }

private:
    Rect ItemRect(const DialogItem& item) const {
        return {m_frame.client.x + item.x, m_frame.client.y + item.y, item.w, item.h};
    }
    const DialogItem* Focused() const { return m_dialog.FindItem(m_dialog.m_nFocusId); }

    void SetBackspace(bool down) {
        if (cControl* control = m_dialog.FindControl(m_dialog.m_nFocusId);
            control && control->m_nKind == CONTROL_EDIT)
            static_cast<cEditControl*>(control)->m_bBackspaceDown = down;
    }

    void UpdateTextInput() {
        const DialogItem* item = Focused();
        if (item && item->type == DialogItemType::Edit) {
            const Rect r = ItemRect(*item);
            platform::StartDialogTextInput(r.x, r.y, r.w, r.h);
        } else {
            m_composing.clear();
            platform::StopDialogTextInput();
        }
    }

    void Focus(uint16_t id) {
        if (id == m_dialog.m_nFocusId) return;
        if (const DialogItem* old = Focused(); old && old->type == DialogItemType::Edit)
            m_dialog.Command(old->nId, DN_EDIT_KILLFOCUS);
        m_dialog.m_nFocusId = id;
        UpdateTextInput();
    }

    void MoveFocus(int step) {
        if (m_focusable.empty()) return;
        auto it = std::find(m_focusable.begin(), m_focusable.end(), m_dialog.m_nFocusId);
        int index = it == m_focusable.end() ? 0 : static_cast<int>(it - m_focusable.begin());
        const int n = static_cast<int>(m_focusable.size());
        for (int tries = 0; tries < n; ++tries) {
            index = (index + step + n) % n;
            const DialogItem* item = m_dialog.FindItem(m_focusable[index]);
            // A radio group is one stop: its checked button.
            if (item->type == DialogItemType::Radio && !m_dialog.Item(item->nId).nChecked) continue;
            Focus(item->nId);
            return;
        }
    }

    void TypeText(const std::string& cp932) {
        const DialogItem* item = Focused();
        if (!item || item->type != DialogItemType::Edit || cp932.empty()) return;
        m_composing.clear();
        DialogItemState& state = m_dialog.Item(item->nId);
        // One change per character, as keys arrive: the limiter judges each.
        for (size_t pos = 0; pos < cp932.size();) {
            const size_t len = platform::Cp932CharLength(cp932, pos);
            InsertText({state.strText, state.nSelStart, state.nSelEnd, 4096},
                       cp932.substr(pos, len));
            m_dialog.Command(item->nId, DN_EDIT_UPDATE);
            pos += len;
        }
    }

    void Key(const platform::DialogInput& in) {
        const int vk = in.virtualKey;
        HookEvent hook;
        hook.nVirtualKey = vk;
        hook.bComposing = !m_composing.empty();
        if (KeyboardHookRule(hook, &m_controlHeld) == HookAction::PassOn) {
            if (vk == vk::kTab) MoveFocus(in.shift ? -1 : 1);
            return;  // Enter while composing belongs to the IME
        }
        if (hook.bComposing) return;  // the IME edits its own string
        for (cControl* control : std::vector<cControl*>(m_dialog.m_Controls))
            control->OnKeyDown(vk, m_controlHeld);
        const DialogItem* item = Focused();
        const DialogItemType type = item ? item->type : DialogItemType::Static;
        const DialogKey key = DialogKeyOf(vk, hook.bComposing);
        if (key == DialogKey::Cancel) {
            if (const uint16_t id = m_dialog.CancelButton()) m_dialog.Command(id, DN_CLICKED);
        } else if (key == DialogKey::Default) {
            const bool button =
                type == DialogItemType::Button || type == DialogItemType::DefaultButton;
            const uint16_t id = button ? item->nId : m_dialog.DefaultButton();
            if (id) m_dialog.Command(id, DN_CLICKED);
        } else if (type == DialogItemType::Edit) {
            DialogItemState& state = m_dialog.Item(item->nId);
            if (vk == vk::kBack) SetBackspace(true);
            if (EditKey({state.strText, state.nSelStart, state.nSelEnd, 4096}, vk, in.shift))
                m_dialog.Command(item->nId, DN_EDIT_UPDATE);
        } else if (vk == vk::kSpace) {
            if (type == DialogItemType::Button || type == DialogItemType::DefaultButton)
                m_dialog.Command(item->nId, DN_CLICKED);
            if (type == DialogItemType::Check || type == DialogItemType::Radio)
                m_dialog.ClickCheckable(item->nId);
        } else if (type == DialogItemType::Radio && vk >= vk::kLeft && vk <= vk::kDown) {
            const std::vector<uint16_t> group = m_dialog.RadioGroup(item->nId);
            const int n = static_cast<int>(group.size());
            const int at =
                static_cast<int>(std::find(group.begin(), group.end(), item->nId) - group.begin());
            const uint16_t next =
                group[(at + ((vk == vk::kLeft || vk == vk::kUp) ? n - 1 : 1)) % n];
            Focus(next);
            m_dialog.ClickCheckable(next);
        } else if (vk >= vk::kLeft && vk <= vk::kDown) {
            MoveFocus(vk == vk::kLeft || vk == vk::kUp ? -1 : 1);
        }
    }

    void MouseDown(const platform::DialogInput& in) {
        m_mouseX = in.x;
        m_mouseY = in.y;
        if (in.button != 1) return;
        if (m_frame.caption && m_frame.closeBox.Contains(in.x, in.y)) {
            m_closePressed = true;
            return;
        }
        for (const DialogItem& item : m_dialog.Layout().items) {
            const Rect r = ItemRect(item);
            if (!r.Contains(in.x, in.y) || !m_dialog.Item(item.nId).bEnabled) continue;
            switch (item.type) {
                case DialogItemType::Edit: {
                    Focus(item.nId);
                    DialogItemState& state = m_dialog.Item(item.nId);
                    // The caret goes to the character boundary nearest the click.
                    int best = 0;
                    for (size_t pos = 0;; pos += platform::Cp932CharLength(state.strText, pos)) {
                        if (Canvas::Width(state.strText.substr(0, pos)) <= in.x - r.x - 4)
                            best = static_cast<int>(pos);
                        if (pos >= state.strText.size()) break;
                    }
                    state.nSelStart = state.nSelEnd = best;
                    return;
                }
                case DialogItemType::Button:
                case DialogItemType::DefaultButton:
                    Focus(item.nId);
                    m_pressed = item.nId;
                    return;
                case DialogItemType::Radio:
                case DialogItemType::Check:
                    Focus(item.nId);
                    m_dialog.ClickCheckable(item.nId);
                    return;
                default:
                    break;
            }
        }
    }

    void MouseUp(const platform::DialogInput& in) {
        if (in.button != 1) return;
        if (m_closePressed) {
            m_closePressed = false;
            if (m_frame.closeBox.Contains(in.x, in.y)) m_dialog.CloseBox();
            return;
        }
        const uint16_t pressed = m_pressed;
        m_pressed = 0;
        const DialogItem* item = m_dialog.FindItem(pressed);
        if (item && ItemRect(*item).Contains(in.x, in.y)) m_dialog.Command(pressed, DN_CLICKED);
    }

    cDialog& m_dialog;
    WindowFrame m_frame;
    std::vector<uint16_t> m_focusable;
    std::string m_composing;
    uint16_t m_pressed = 0;
    bool m_closePressed = false;
    bool m_controlHeld = false;
    int m_mouseX = -1, m_mouseY = -1;
};

// ---- the file chooser -----------------------------------------------------------------------

class FileChooserView {
public:
    explicit FileChooserView(const FileDialogSpec& spec)
        : m_spec(spec), m_folder(RealFolderOf(spec.strInitialDir)) {
        m_frame = WindowFrame::Placed(-1000, -1000, 420, 300, true);
        m_name = spec.bSave ? spec.strProposed : std::string();
        m_selStart = 0;
        m_selEnd = static_cast<int>(m_name.size());
        Reload();
    }

    std::optional<std::string> Run() {
        m_background = CurrentPicture();
        Focus(kName);
        for (RedrawRule redraw; !m_done;) {
            if (redraw.Due(FramesRest())) {
                Draw();
                redraw.Drawn();
            }
            platform::DialogInput in;
            if (NextWindowInput(in, kInputWaitMs)) {
                Handle(in);
                redraw.Took(in);
            }
        }
        platform::StopDialogTextInput();
        Canvas(m_background).Present();
        return m_result;
    }

private:
    enum { kList = 0, kName = 1, kOk = 2, kCancel = 3 };
    static constexpr int kRowH = 16;
    static constexpr int kRows = 10;

    bool En() const { return m_spec.bEnglish; }
    Rect ListRect() const {
        return {m_frame.client.x + 10, m_frame.client.y + 28, 400, kRows * kRowH + 4};
    }
    Rect NameRect() const { return {m_frame.client.x + 110, m_frame.client.y + 206, 300, 22}; }
    Rect OkRect() const { return {m_frame.client.x + 240, m_frame.client.y + 266, 80, 24}; }
    Rect CancelRect() const { return {m_frame.client.x + 330, m_frame.client.y + 266, 80, 24}; }

    void Reload() {
        m_entries = ListFileEntries(m_folder, m_spec.strPatterns);
        m_selected = -1;
        m_top = 0;
    }

    void Focus(int which) {
        m_focus = which;
        if (which == kName) {
            const Rect r = NameRect();
            platform::StartDialogTextInput(r.x, r.y, r.w, r.h);
        } else {
            m_composing.clear();
            platform::StopDialogTextInput();
        }
    }

    void Draw() {
        Canvas c(m_background);
        m_frame.Draw(c, m_spec.strTitle);
        const Rect cl = m_frame.client;
        const std::string lookIn = En() ? "Look in:" : SJ("場所:");
        c.Text(cl.x + 10, cl.y + 8, lookIn, kBlack);
        const Rect pathBox{cl.x + 110, cl.y + 6, 300, 16};
        c.Text(pathBox.x, pathBox.y + 2, ProgramPathOf(m_folder), kBlack, &pathBox);
        const Rect list = ListRect();
        c.Fill(list, kWhite);
        c.Bevel(list, false);
        const Rect rows{list.x + 2, list.y + 2, list.w - 4, list.h - 4};
        for (int i = 0; i < kRows && m_top + i < static_cast<int>(m_entries.size()); ++i) {
            const FileEntry& entry = m_entries[m_top + i];
            const int y = rows.y + i * kRowH;
            const bool sel = m_top + i == m_selected;
            if (sel) c.Fill({rows.x, y, rows.w, kRowH}, m_focus == kList ? kSelect : kShadow);
            const std::string label = entry.bFolder ? "[" + entry.strName + "]" : entry.strName;
            c.Text(rows.x + 4, y + 2, label, sel ? kWhite : kBlack, &rows);
        }
        if (m_entries.empty())
            c.Text(rows.x + 4, rows.y + 2, En() ? "(no files)" : SJ("（ファイルがありません）"),
                   kShadow);
        c.Text(cl.x + 10, cl.y + 210, En() ? "File name:" : SJ("ファイル名:"), kBlack);
        DrawEdit(c, NameRect(), m_name, m_selStart, m_selEnd, m_focus == kName,
                 m_focus == kName ? m_composing : "");
        c.Text(cl.x + 10, cl.y + 240, En() ? "Files of type:" : SJ("ファイルの種類:"), kBlack);
        c.Text(cl.x + 110, cl.y + 240, m_spec.strFilterName, kBlack);
        const std::string ok =
            m_spec.bSave ? (En() ? "Save" : SJ("保存")) : (En() ? "Open" : SJ("開く"));
        DrawButton(c, OkRect(), ok, true, m_focus == kOk,
                   m_pressed == kOk && OkRect().Contains(m_mouseX, m_mouseY));
        DrawButton(c, CancelRect(), En() ? "Cancel" : SJ("キャンセル"), false, m_focus == kCancel,
                   m_pressed == kCancel && CancelRect().Contains(m_mouseX, m_mouseY));
        c.Present();
    }

    void Select(int index) {
        if (m_entries.empty()) return;
        m_selected = std::clamp(index, 0, static_cast<int>(m_entries.size()) - 1);
        if (m_selected < m_top) m_top = m_selected;
        if (m_selected >= m_top + kRows) m_top = m_selected - kRows + 1;
        if (!m_entries[m_selected].bFolder) {
            m_name = m_entries[m_selected].strName;
            m_selStart = 0;
            m_selEnd = static_cast<int>(m_name.size());
        }
    }

    void EnterFolder(const fs::path& folder) {
        std::error_code error;
        m_folder = fs::weakly_canonical(fs::absolute(folder, error), error);
        Reload();
    }

    // Open the selected folder, or take the typed name.
    void Accept() {
        const bool folderPicked = m_selected >= 0 && m_entries[m_selected].bFolder;
        if (folderPicked && (m_focus == kList || m_name.empty())) {
            EnterFolder(m_folder / platform::Cp932ToUtf8(m_entries[m_selected].strName));
            return;
        }
        fs::path chosen;
        switch (CheckFileChoice(m_spec, m_folder, m_name, &chosen)) {
            case FileChoice::Empty:
                return;
            case FileChoice::IsFolder:
                EnterFolder(chosen);
                m_name.clear();
                m_selStart = m_selEnd = 0;
                return;
            case FileChoice::Missing:
                Ask(FileMissingText(m_name, En()), {"OK"});
                return;
            case FileChoice::AskOverwrite:
                if (Ask(FileOverwriteText(m_name, En()),
                        {En() ? "Yes" : SJ("はい"), En() ? "No" : SJ("いいえ")}) != 0)
                    return;
                break;
            case FileChoice::Accept:
                break;
        }
        m_result = ProgramPathOf(chosen);
        m_done = true;
    }

    int Ask(const std::string& text, std::vector<std::string> buttons) {
        // Text input stays on: stopping it would drop keystrokes already queued.
        const int escape = static_cast<int>(buttons.size()) - 1;
        const std::vector<uint32_t> under = LastShown();
        GameWindowScreen screen(under);
        const int answer =
            QuestionBox(m_spec.strTitle, text, std::move(buttons), escape).Run(screen);
        if (answer < 0) m_done = true;
        Focus(m_focus);
        return answer;
    }

    std::vector<uint32_t> LastShown() const {
        int w = 0, h = 0;
        return platform::video::LastFrame(&w, &h);
    }

    void Handle(const platform::DialogInput& in) {
        using T = platform::DialogInputType;
        switch (in.type) {
            case T::Quit:
                platform::RepostQuit();
                m_done = true;
                break;
            case T::CloseButton:  // the game window's close box: the chooser's Cancel
                m_done = true;
                break;
            case T::KeyDown:
                Key(in);
                break;
            case T::Text:
                if (m_focus == kName) {
                    m_composing.clear();
                    InsertText({m_name, m_selStart, m_selEnd, 259}, platform::Utf8ToCp932(in.text));
                }
                break;
            case T::Composition:
                m_composing = platform::Utf8ToCp932(in.text);
                break;
            case T::MouseMove:
                m_mouseX = in.x;
                m_mouseY = in.y;
                break;
            case T::Wheel:
                m_top = std::clamp(m_top - in.wheel * 3, 0,
                                   std::max(0, static_cast<int>(m_entries.size()) - kRows));
                break;
            case T::MouseDown:
                MouseDown(in);
                break;
            case T::MouseUp:
                MouseUp(in);
                break;
            default:
                break;
        }
    }

    void Key(const platform::DialogInput& in) {
        const int vk = in.virtualKey;
        if (!m_composing.empty()) return;  // the IME edits its own string
        const DialogKey key = DialogKeyOf(vk, false);
        if (key == DialogKey::Cancel) {
            m_done = true;
        } else if (vk == vk::kTab) {
            Focus((m_focus + (in.shift ? 3 : 1)) % 4);
        } else if (key == DialogKey::Default || (vk == vk::kSpace && m_focus >= kOk)) {
            if (m_focus == kCancel) {
                m_done = true;
            } else {
                Accept();
            }
        } else if (vk == vk::kUp || vk == vk::kDown) {
            if (m_focus == kName) Focus(kList);
            Select(m_selected < 0 ? 0 : m_selected + (vk == vk::kUp ? -1 : 1));
        } else if (m_focus == kName) {
            EditKey({m_name, m_selStart, m_selEnd, 259}, vk, in.shift);
        }
    }

    void MouseDown(const platform::DialogInput& in) {
        m_mouseX = in.x;
        m_mouseY = in.y;
        if (in.button != 1) return;
        if (m_frame.closeBox.Contains(in.x, in.y)) {
            m_done = true;
            return;
        }
        const Rect list = ListRect();
        if (list.Contains(in.x, in.y)) {
            Focus(kList);
            const int index = m_top + (in.y - list.y - 2) / kRowH;
            if (index < static_cast<int>(m_entries.size())) {
                Select(index);
                if (in.clicks >= 2) Accept();
            }
        } else if (NameRect().Contains(in.x, in.y)) {
            Focus(kName);
            m_selStart = m_selEnd = static_cast<int>(m_name.size());
        } else if (OkRect().Contains(in.x, in.y)) {
            m_pressed = kOk;
        } else if (CancelRect().Contains(in.x, in.y)) {
            m_pressed = kCancel;
        }
    }

    void MouseUp(const platform::DialogInput& in) {
        if (in.button != 1) return;
        const int pressed = m_pressed;
        m_pressed = -1;
        if (pressed == kOk && OkRect().Contains(in.x, in.y)) {
            m_focus = kName;  // the button takes the typed name
            Accept();
        } else if (pressed == kCancel && CancelRect().Contains(in.x, in.y)) {
            m_done = true;
        }
    }

    FileDialogSpec m_spec;
    fs::path m_folder;
    WindowFrame m_frame;
    std::vector<FileEntry> m_entries;
    int m_selected = -1, m_top = 0;
    std::string m_name;
    int m_selStart = 0, m_selEnd = 0;
    std::string m_composing;
    int m_focus = kName;
    int m_pressed = -1;
    int m_mouseX = -1, m_mouseY = -1;
    bool m_done = false;
    std::optional<std::string> m_result;
    std::vector<uint32_t> m_background;
};

class InWindowBackend final : public DialogBackend {
public:
    const char* Name() const override { return "in-window"; }
    bool DrawsInGameWindow() const override { return true; }
    void RunDialog(cDialog& dialog) override { DialogView(dialog).Run(); }
    std::optional<std::string> ChooseFile(const FileDialogSpec& spec) override {
        return FileChooserView(spec).Run();
    }
};

}  // namespace

int RunWindowQuestion(const std::string& caption, const std::string& text,
                      const std::vector<std::string>& buttons, int escape,
                      const std::vector<int>& accelerators) {
    if (buttons.empty()) return -1;
    const std::vector<uint32_t> background = CurrentPicture();
    GameWindowScreen screen(background);
    const int taken = QuestionBox(caption, text, buttons, escape, accelerators).Run(screen);
    Canvas(background).Present();
    return taken;
}

std::optional<int> RunDesktopQuestion(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& buttons, int escape,
                                      const std::vector<int>& accelerators, int focus) {
    if (buttons.empty()) return std::nullopt;
    // One box at a time: a second one asked for meanwhile (from another thread) waits for it.
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    DesktopScreen screen(caption);
    QuestionBox box(caption, text, buttons, escape, accelerators, focus);
    const int taken = box.Run(screen);
    if (!screen.Opened()) return std::nullopt;
    return taken;
}

DialogBackend& InWindowDialogBackend() {
    static InWindowBackend backend;
    return backend;
}
