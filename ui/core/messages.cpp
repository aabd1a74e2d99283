/*
 * Fetches message texts from the string table of the module that SetModule recorded.
 */
#include "core/messages.h"

#include "core/module.h"

namespace tzui {

int LoadMessage(UINT id, WCHAR (&text)[kMessageLength + 1]) {
    text[0] = 0;
    return LoadStringW(Module(), id, text, kMessageLength + 1);
}

} // namespace tzui
