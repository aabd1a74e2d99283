// Runs the built tz455 as a user would and keeps what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tztest {

struct ToolRun {
    int status;
    std::string output; // stdout and stderr
};

inline ToolRun Tool(const std::string& arguments) {
    const std::string command = std::string(TZ455_TOOL) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ToolRun run = {-1, {}};
    if (pipe == nullptr) {
        return run;
    }
    char chunk[512];
    size_t n = 0;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        run.output.append(chunk, n);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace tztest
