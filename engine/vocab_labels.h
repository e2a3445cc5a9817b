#pragma once
// Defines a label-list accessor from UTF-8 literals, converted once on first use.
#include "engine/vocabulary.h"
#include "platform/text_encoding.h"

#define QV_LABELS(Name, ...)                                                  \
    const LabelList& Name() {                                                 \
        static const LabelList labels = platform::Cp932Labels({__VA_ARGS__}); \
        return labels;                                                        \
    }

// "A" .. "Z" or "a" .. "z" after a first label.
LabelList LettersAfter(const char* first, char firstLetter);
