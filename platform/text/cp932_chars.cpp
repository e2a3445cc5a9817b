#include "platform/text/cp932_chars.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>

namespace platform {
namespace {

using Table = std::array<char32_t, 0x10000>;

char32_t DecodeOne(iconv_t cd, const unsigned char* bytes, size_t len) {
    char in[2] = {static_cast<char>(bytes[0]), len > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char32_t out[4] = {};
    char* src = in;
    size_t srcLeft = len;
    char* dst = reinterpret_cast<char*>(out);
    size_t dstLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return 0;
    // Exactly one character must come out of a whole code.
    if (srcLeft != 0 || sizeof out - dstLeft != sizeof(char32_t)) return 0;
    return out[0];
}

// Built once: every single byte and every lead/trail pair, decoded by iconv's "CP932".
const Table& DecodeTable() {
    static std::unique_ptr<Table> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = std::make_unique<Table>();
        table->fill(0);
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (unsigned b = 0x20; b < 0x100; ++b) {
            if (IsCp932Lead(static_cast<unsigned char>(b)) || b == 0x7F) continue;
            unsigned char byte = static_cast<unsigned char>(b);
            (*table)[b] = DecodeOne(cd, &byte, 1);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsCp932Lead(static_cast<unsigned char>(lead))) continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                if (!IsCp932Trail(static_cast<unsigned char>(trail))) continue;
                unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                         static_cast<unsigned char>(trail)};
                (*table)[lead << 8 | trail] = DecodeOne(cd, pair, 2);
            }
        }
        iconv_close(cd);
        (*table)[0x5C] = U'\u00A5';
    });
    return *table;
}

}  // namespace

char32_t Cp932ToUnicode(Cp932Code code) {
    return DecodeTable()[code];
}

}  // namespace platform
