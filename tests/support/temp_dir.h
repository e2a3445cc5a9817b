#pragma once
// A fresh temporary folder for one test: made empty on construction, the current folder
// while it lives (the player works in the folder it runs in), removed with everything in it
// afterwards and the previous current folder restored.
#include <filesystem>
#include <string>
#include <vector>

namespace quorvex::test {

class TempDir {
public:
    // chdirInto false keeps the current folder (for tests that run code in another thread
    // or process and only need a scratch place).
    explicit TempDir(bool chdirInto = true);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Absolute path of a file or folder inside (a relative UTF-8 path with '/').
    std::string operator/(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes a file (folders on the way are created).
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    // Whole contents of a file; empty when it does not exist.
    std::string ReadFile(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    void MakeDir(const std::string& relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
    bool chdir_;
};

// Splits text into lines at "\n" (a last line without "\n" counts too; no empty last line).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace quorvex::test
