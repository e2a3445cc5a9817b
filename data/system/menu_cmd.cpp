#include "data/system/menu_cmd.h"

std::vector<std::string> ShownCaptions(const std::vector<cCmd>& menu) {
    std::vector<std::string> captions;
    for (const cCmd& cmd : menu)
        if (cmd.bEnabled) captions.push_back(cmd.strCaption);
    return captions;
}
