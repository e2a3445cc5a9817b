#include "data/record/data_writer.h"

#include <cstring>

void DataWriter::Text(const std::string& text) {
    const size_t length = strnlen(text.data(), text.size());
    I32(static_cast<int32_t>(length + 1));
    if (length == 0) return;
    Bytes(text.data(), length);
    U8(0);
}
