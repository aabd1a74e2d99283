// Help topics of a dialog's controls, for F1 (WM_HELP) and a right click (WM_CONTEXTMENU).
#pragma once

#include <windows.h>

#include <span>

namespace tzui {

// A control whose number lies in [first, last] has `context` as its topic.
struct HelpTopic {
    int first;
    int last;
    DWORD context;
};

// The topic of `control`; the dialog's own topic for a control without one.
DWORD HelpContextOf(std::span<const HelpTopic> topics, DWORD dialogTopic, int control);

// Opens the topic of the control that WM_HELP or WM_CONTEXTMENU asks about.
void ShowControlHelp(HWND dialog, LPCWSTR helpFile, std::span<const HelpTopic> topics,
                     DWORD dialogTopic, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace tzui
