#include "platform/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace platform {
namespace {

// One iconv descriptor per direction and thread, opened on first use and kept: conversions
// run for every glyph string and file name.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const { return cd_; }

private:
    iconv_t cd_;
};

// An undecodable sequence is replaced by `bad` and skipped: one byte of CP932, or one whole
// character of UTF-8.
std::string Convert(const Converter& converter, std::string_view in, std::string_view bad,
                    bool fromUtf8) {
    if (!converter.Valid()) return std::string(in);
    iconv_t cd = converter.Handle();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    std::string out;
    out.reserve(in.size() * 2);
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence cut off at the end.
        out.append(bad);
        size_t skip = 1;
        if (fromUtf8) {
            while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
        }
        skip = std::min(skip, srcLeft);
        src += skip;
        srcLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    thread_local Converter converter("UTF-8", "CP932");
    return Convert(converter, cp932, "\xEF\xBF\xBD", false);
}

std::string Utf8ToCp932(std::string_view utf8) {
    thread_local Converter converter("CP932", "UTF-8");
    return Convert(converter, utf8, "?", true);
}

std::vector<std::string> Cp932Labels(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    out.reserve(utf8.size() + 1);
    for (const char* text : utf8) out.push_back(Utf8ToCp932(text));
    out.emplace_back();
    return out;
}

}  // namespace platform
