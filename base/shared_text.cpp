#include "base/shared_text.h"

void cSharedText::Assign(std::string text) {
    m_bHolds = !text.empty();
    if (text.empty())
        m_text.reset();
    else
        m_text = std::make_shared<const std::string>(std::move(text));
}

const std::string& cSharedText::Empty() {
    static const std::string empty;
    return empty;
}

int64_t cSharedText::OwnBytes() const {
    if (!m_text || !m_bHolds) return 0;
    if (m_text->capacity() <= std::string().capacity()) return 0;
    return static_cast<int64_t>(m_text->capacity() + 1);
}

void CutAtZero(cSharedText& text) {
    const size_t zero = text.Str().find('\0');
    if (zero != std::string::npos) text = text.Str().substr(0, zero);
}
