/*
 * Finds modules from the running executable's own location, whatever the current folder, and
 * reports a missing file.
 */
#include "modules.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tz455 {

std::string BuiltModule(const char* folder, const char* file) {
    std::error_code error;
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe", error);
    // For a tool at /b/tools/tz455/tz455, "render" and "m.so" give /b/render/m.so.
    return (tool.parent_path() / ".." / ".." / folder / file).lexically_normal().string();
}

void RequireFile(const std::string& path, const char* what) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw std::runtime_error(std::string("no ") + what + " at " + path);
    }
}

} // namespace tz455
