/*
 * Converts module paths from the environment into the platform's wide form, and wide text into
 * plain characters for messages. An unset variable throws instead of yielding an empty path.
 */
#include "modules.h"

#include "tzwide.h"

#include <cstdlib>
#include <stdexcept>

namespace tztest {

WString ModulePath(const char* module) {
    const char* value = std::getenv(module);
    if (value == nullptr) {
        throw std::runtime_error(std::string("environment variable not set: ") + module);
    }
    WString path;
#ifdef _WIN32
    // Wine maps the Unix root to drive Z:.
    if (value[0] == '/') {
        path = TZW("Z:");
    }
#endif
    for (const char* p = value; *p != '\0'; ++p) {
#ifdef _WIN32
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
        path.push_back(*p == '/' ? WCHAR('\\') : WCHAR(static_cast<unsigned char>(*p)));
#else
        path.push_back(WCHAR(static_cast<unsigned char>(*p)));
#endif
    }
    return path;
}

std::string Narrow(const WString& text) {
    std::string out;
    for (WCHAR c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

}  // namespace tztest
