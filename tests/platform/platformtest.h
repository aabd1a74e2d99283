// Helpers of the platform tests: UTF-16 from UTF-8, a scratch directory, the probe module.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace platformtest {

using WString = std::basic_string<WCHAR>;

WString Wide(const std::string& utf8);
std::string Utf8(const WString& text);

// The probe module's file as the build made it.
std::string ProbePath();

// A fresh directory, removed with everything in it.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace platformtest
