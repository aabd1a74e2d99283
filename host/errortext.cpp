/*
 * Turns a Windows error code into a message: known codes get words from a fixed table, and the
 * number is part of the message in either case.
 */
#include "tzhost/errortext.h"

#include <winspool.h>

namespace tzhost {
namespace {

struct Words {
    DWORD error;
    const char* text;
};

constexpr Words kWords[] = {
    {ERROR_FILE_NOT_FOUND, "no such file"},
    {ERROR_PATH_NOT_FOUND, "no such folder"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
    {ERROR_WRITE_FAULT, "the output cannot be written"},
    {ERROR_PRINT_CANCELLED, "the job was cancelled"},
    {ERROR_INVALID_PARAMETER, "an argument was refused"},
    {ERROR_DISK_FULL, "the disk is full"},
    {ERROR_MOD_NOT_FOUND, "the module, or a library it needs, is missing"},
    {ERROR_BAD_EXE_FORMAT, "not a whole module for this system"},
    {ERROR_DLL_INIT_FAILED, "the module refused to start"},
};

} // namespace

// ERROR_ACCESS_DENIED, which is 5, gives "access denied (error 5)"; a code without an entry, such
// as 1234, gives "error 1234".
std::string ErrorText(DWORD error) {
    const std::string number = "error " + std::to_string(error);
    for (const Words& words : kWords) {
        if (words.error == error) {
            return std::string(words.text) + " (" + number + ")";
        }
    }
    return number;
}

} // namespace tzhost
