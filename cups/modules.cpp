/*
 * Finds the render and data modules and returns their paths only when both are regular files. A
 * folder named by the caller or the environment is final: if the modules are not there it throws,
 * without trying the other places.
 */
#include "modules.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tzcups {
namespace {

namespace fs = std::filesystem;

constexpr char kRender[] = "TZ455GFX.so";
constexpr char kData[] = "TZ455DAT.so";

bool Present(const ModulePaths& paths) {
    // With an error code a missing or unreachable file gives false instead of an exception.
    std::error_code error;
    return fs::is_regular_file(paths.render, error) && fs::is_regular_file(paths.data, error);
}

ModulePaths InFolder(const fs::path& folder) {
    return {(folder / kRender).lexically_normal().string(),
            (folder / kData).lexically_normal().string()};
}

} // namespace

ModulePaths FindModules(const std::string& folder) {
    const char* named = std::getenv("TZ455_MODULE_DIR");
    // A variable set to nothing counts as not set.
    const std::string chosen = !folder.empty() ? folder : named != nullptr ? named : "";
    if (!chosen.empty()) {
        const ModulePaths paths = InFolder(chosen);
        if (!Present(paths)) {
            throw std::runtime_error(std::string("no ") + kRender + " and " + kData + " in " +
                                     chosen);
        }
        return paths;
    }
    std::error_code error;
    // The program's real place, whatever the working directory. From /usr/lib/cups/filter the
    // installed folder comes out as /usr/lib/tz455.
    const fs::path self = fs::read_symlink("/proc/self/exe", error).parent_path();
    const fs::path installed = (self / ".." / ".." / "tz455").lexically_normal();
    if (Present(InFolder(installed))) {
        return InFolder(installed);
    }
    const ModulePaths built = {(self / ".." / "render" / kRender).lexically_normal().string(),
                               (self / ".." / "data" / kData).lexically_normal().string()};
    if (!Present(built)) {
        throw std::runtime_error("no driver modules in " + installed.string() +
                                 " nor in this build");
    }
    return built;
}

} // namespace tzcups
