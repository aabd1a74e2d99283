/*
 * Finds the help topic of a dialog control in a table of number ranges and opens it for F1 or a
 * right click.
 */
#include "sheets/helptopics.h"

#include "core/help.h"

namespace tzui {

DWORD HelpContextOf(std::span<const HelpTopic> topics, DWORD dialogTopic, int control) {
    for (const HelpTopic& topic : topics) {
        // The first match wins, so overlapping ranges must list the narrower one first.
        if (control >= topic.first && control <= topic.last) {
            return topic.context;
        }
    }
    return dialogTopic;
}

void ShowControlHelp(HWND dialog, LPCWSTR helpFile, std::span<const HelpTopic> topics,
                     DWORD dialogTopic, UINT message, WPARAM wparam, LPARAM lparam) {
    const int control = message == WM_HELP ? reinterpret_cast<HELPINFO*>(lparam)->iCtrlId
                                           : GetDlgCtrlID(reinterpret_cast<HWND>(wparam));
    ShowHelp(dialog, helpFile, HelpContextOf(topics, dialogTopic, control));
}

} // namespace tzui
