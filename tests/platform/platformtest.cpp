/*
 * Converts text between UTF-8 and UTF-16 and gives tests a temporary directory that lives as long
 * as its object. Each conversion calls the system function twice, first for the length and then to
 * fill a string of exactly that size.
 */
#include "platformtest.h"

#include <cstdlib>
#include <stdexcept>

namespace platformtest {

WString Wide(const std::string& utf8) {
    // The Windows call treats a source length of 0 as an error, so empty text never reaches it.
    if (utf8.empty()) {
        return WString();
    }
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    WString out(static_cast<size_t>(length), 0);
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), length);
    return out;
}

std::string Utf8(const WString& text) {
    if (text.empty()) {
        return std::string();
    }
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::string ProbePath() {
    return TZ_PROBE_MODULE;
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tzplatform-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory");
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace platformtest
