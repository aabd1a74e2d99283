// WinExec: the program is the command line's first word, or all of it when quoted.
#include <windows.h>

#include "tzplatform/control.h"

#include <sys/stat.h>

#include <string>

namespace {
// Keeps the whole command line of the latest non-null call, arguments included, not just the
// program part.
std::string g_lastProgram;
}

// The pointer stays good only until the next WinExec call assigns the string.
extern "C" LPCSTR TzControlLastProgram(void) {
    return g_lastProgram.c_str();
}

extern "C" UINT WINAPI WinExec(LPCSTR command_line, UINT) {
    if (command_line == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    g_lastProgram = command_line;
    std::string line(command_line);
    std::string program;
    if (!line.empty() && line[0] == '"') {
        size_t end = line.find('"', 1);
        // The closing quote's index less one is the length: "a b" in quotes closes at 4, giving 3
        // units. An unclosed quote takes the rest.
        program = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    } else {
        program = line.substr(0, line.find(' '));
    }
    struct stat found {};
    // Nothing is started, so either outcome is an error code.
    return stat(program.c_str(), &found) == 0 && S_ISREG(found.st_mode) ? ERROR_BAD_FORMAT
                                                                        : ERROR_FILE_NOT_FOUND;
}
