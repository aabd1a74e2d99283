// Where the CUPS programs find the driver modules: a folder named by the environment, the
// installed folder beside the CUPS programs, or the build's own.
#pragma once

#include <string>

namespace tzcups {

struct ModulePaths {
    std::string render; // TZ455GFX
    std::string data;   // TZ455DAT
};

// The folder `folder` when given; else TZ455_MODULE_DIR; else ../../tz455 from this program's
// folder (the CUPS filter folder's sibling, where scripts/cups-install puts them); else the
// build's render/ and data/ beside this program's folder. Throws, naming the places looked at,
// when neither module is there.
ModulePaths FindModules(const std::string& folder);

} // namespace tzcups
