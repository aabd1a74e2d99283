/*
 * Turns a decoded command back into a short label by unpacking the letters held in its code;
 * escape pairs get their value back as well.
 */
#include "command.h"

#include "format.h"

namespace tzjobview {

std::string CommandName(const Command& command) {
    const char first = static_cast<char>(command.code >> 8 & 0xFF);
    const char second = static_cast<char>(command.code & 0xFF);
    switch (command.kind) {
    case Kind::Qrt:
        return "QRT*";
    case Kind::Sentence:
        return "sentence";
    case Kind::SentenceCommand:
    case Kind::Title:
        return std::string{'*', first, second};
    case Kind::Text:
        return "text";
    case Kind::Hpgl:
        return std::string{first, second};
    case Kind::Escape:
        break;
    }
    if (command.code == kResetCode) {
        return "ESCE";
    }
    // A later pair gets blanks in place of the shared prefix, so ESC*b2m100W lists as "ESC*b2m"
    // and then "   100W".
    std::string name = command.continues ? "   " : "ESC";
    if (!command.continues) {
        name += static_cast<char>(command.code >> 16);
        if (first != 0) {
            name += first;
        }
    }
    if (command.Has(0)) {
        name += FormatNumber(command.params[0].value);
    }
    name += command.more ? static_cast<char>(second + 0x20) : second;
    return name;
}

} // namespace tzjobview
