#pragma once
// Hand-built bytes for the data tests, independent of our writer.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace datatest {

// Little-endian bytes built by hand, independent of our writer.
class Bytes {
public:
    Bytes& I8(int v) { return Put(static_cast<int8_t>(v)); }
    Bytes& U8(int v) { return Put(static_cast<uint8_t>(v)); }
    Bytes& I16(int v) { return Put(static_cast<int16_t>(v)); }
    Bytes& I32(int64_t v) { return Put(static_cast<int32_t>(v)); }
    Bytes& F64(double v) { return Put(v); }
    Bytes& Raw(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A text in the record encoding.
    Bytes& Text(const std::string& s) {
        if (s.empty()) return I32(1);
        I32(static_cast<int32_t>(s.size() + 1));
        Raw(s);
        return U8(0);
    }
    std::vector<uint8_t> data;

private:
    template <class T>
    Bytes& Put(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof v);
        data.insert(data.end(), b, b + sizeof(T));
        return *this;
    }
};

}  // namespace datatest
