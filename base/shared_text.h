#pragma once
// A text that copies share until one of them is given another: a record copied to change a few
// of its numbers (an arrangement of one command of a loop of thousands, an item's command run
// from its list) keeps the long text of the record it was copied from instead of copying it.
// Reads as a const std::string; a change replaces this copy's text only.
#include <cstdint>
#include <memory>
#include <string>

class cSharedText {
public:
    cSharedText() = default;
    // A copy shares the text and holds none of it: the one given the text (or moved from it)
    // holds it. Who holds it is fixed until a text is given, so a count of what a record holds
    // does not change while other copies come and go.
    cSharedText(const cSharedText& other) : m_text(other.m_text) {}
    cSharedText& operator=(const cSharedText& other) {
        m_text = other.m_text;
        m_bHolds = false;
        return *this;
    }
    cSharedText(cSharedText&& other) noexcept = default;
    cSharedText& operator=(cSharedText&& other) noexcept = default;
    // A text is given as a string (implicitly: `record.strText = text`).
    cSharedText(std::string text) {
        Assign(std::move(text));
    }  // NOLINT(google-explicit-constructor)
    cSharedText(const char* text) : cSharedText(std::string(text)) {}  // NOLINT
    cSharedText& operator=(std::string text) {
        Assign(std::move(text));
        return *this;
    }
    cSharedText& operator=(const char* text) { return *this = std::string(text); }

    const std::string& Str() const { return m_text ? *m_text : Empty(); }
    operator const std::string&() const { return Str(); }  // NOLINT(google-explicit-constructor)
    const char* c_str() const { return Str().c_str(); }
    size_t size() const { return Str().size(); }
    bool empty() const { return !m_text; }
    void clear() {
        m_text.reset();
        m_bHolds = false;
    }
    // The bytes of the text this copy holds: none for a copy that shares another's text, nor
    // for a text short enough to live inside a string.
    int64_t OwnBytes() const;
    // What the walker of held bytes (state_bytes.h) counts of it.
    int64_t HeapBytes() const { return OwnBytes(); }

    friend bool operator==(const cSharedText& a, const cSharedText& b) {
        return a.m_text == b.m_text || a.Str() == b.Str();
    }
    friend bool operator==(const cSharedText& a, const std::string& b) { return a.Str() == b; }
    friend bool operator==(const cSharedText& a, const char* b) { return a.Str() == b; }

private:
    void Assign(std::string text);
    static const std::string& Empty();

    std::shared_ptr<const std::string> m_text;  // null: empty
    bool m_bHolds = false;                      // given the text, not a copy sharing it
};

// A text is written without what follows a zero byte in it.
void CutAtZero(cSharedText& text);
