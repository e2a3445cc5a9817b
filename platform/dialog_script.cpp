#include "platform/dialog_script.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace platform {

DialogScript* DialogScript::Active() {
    static std::unique_ptr<DialogScript> script = []() -> std::unique_ptr<DialogScript> {
        const char* path = std::getenv("QUORVEX_DIALOG_SCRIPT");
        if (!path || !*path) return nullptr;
        return std::make_unique<DialogScript>(path);
    }();
    return script.get();
}

DialogScript::DialogScript(const std::string& path) : transcriptPath_(path + ".transcript") {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        answers_.push_back(line);
    }
    std::ofstream(transcriptPath_, std::ios::trunc);
}

std::string DialogScript::Answer(const std::string& kind, const std::string& text,
                                 const std::string& choices) {
    std::lock_guard lock(mutex_);
    std::string answer = next_ < answers_.size() ? answers_[next_++] : std::string();
    std::ofstream out(transcriptPath_, std::ios::app | std::ios::binary);
    out << kind << " [" << choices << "] " << text << "\n-> " << answer << "\n";
    return answer;
}

}  // namespace platform
