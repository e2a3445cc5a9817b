#pragma once
// One menu command as the project's system data stores it: an enabled flag and a caption
// (CP932). A menu is a vector of them; disabled entries are hidden.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "data/record/save_object.h"

// Stored inside other records as the int32 enabled flag and the caption text.
struct cCmd : cSaveObject<cCmd> {
    int32_t bEnabled = 1;
    std::string strCaption;

    cCmd() = default;
    cCmd(int32_t enabled, std::string caption)
        : bEnabled(enabled), strCaption(std::move(caption)) {}
    static constexpr auto Layout() {
        return std::tuple{rec::Num("enabled", &cCmd::bEnabled),
                          rec::Str("caption", &cCmd::strCaption)};
    }
};

// The captions a menu shows: those of its enabled entries, in order.
std::vector<std::string> ShownCaptions(const std::vector<cCmd>& menu);
