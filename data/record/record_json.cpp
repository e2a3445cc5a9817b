#include "data/record/record_json.h"

#include <cinttypes>
#include <cstdio>

#include "platform/text_encoding.h"

namespace rec {

void JsonFail(const std::string& path, const std::string& what) {
    throw DataError("JSON " + (path.empty() ? std::string("(top)") : path) + ": " + what);
}

Json TextToJson(const std::string& cp932) {
    const std::string utf8 = platform::Cp932ToUtf8(cp932);
    if (platform::Utf8ToCp932(utf8) == cp932) return Json(utf8);
    Json j = Json::object();
    j["cp932"] = HexOfBytes(cp932);
    return j;
}

std::string HexOfBytes(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

std::string BytesOfHex(const std::string& hex, const std::string& path) {
    if (hex.size() % 2 != 0) JsonFail(path, "odd number of hex digits");
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        JsonFail(path, "bad hex digit");
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    return bytes;
}

std::string TextFromJson(const Json& j, const std::string& path) {
    if (j.is_string()) return platform::Utf8ToCp932(j.get<std::string>());
    if (j.is_object() && j.size() == 1 && j.contains("cp932") && j["cp932"].is_string()) {
        return BytesOfHex(j["cp932"].get<std::string>(), path);
    }
    JsonFail(path, "expected a text");
}

Json DoubleToJson(double value) {
    if (std::isfinite(value)) return Json(value);
    // JSON has no NaN or infinity: keep the exact bits.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[32];
    std::snprintf(text, sizeof text, "bits:%016" PRIx64, bits);
    return Json(std::string(text));
}

double DoubleFromJson(const Json& j, const std::string& path) {
    if (j.is_number()) return j.get<double>();
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        uint64_t bits = 0;
        if (text.size() == 21 && text.compare(0, 5, "bits:") == 0 &&
            std::sscanf(text.c_str() + 5, "%16" SCNx64, &bits) == 1) {
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
    JsonFail(path, "expected a number");
}

int64_t IntFromJson(const Json& j, const std::string& path, int64_t lo, int64_t hi) {
    int64_t value = 0;
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) JsonFail(path, "value out of range");
        value = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
        value = j.get<int64_t>();
    } else {
        JsonFail(path, "expected an integer");
    }
    if (value < lo || value > hi) {
        JsonFail(path, "value " + std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                           std::to_string(hi));
    }
    return value;
}

}  // namespace rec
