// The test's scripts for modal dialogs and sheets, its menu choices and file answers
// (tzplatform/dialog_control.h).
#pragma once

#include <tzplatform/dialog_control.h>

namespace tzuser {

// Runs the oldest waiting script of that kind on the window, if there is one.
void RunModalScript(HWND dialog);
void RunSheetScript(HWND sheet);

// The oldest waiting choice for the menu; 0 (dismissed) when none waits.
UINT ChooseFromMenu(const MenuRecord& menu);
// The oldest waiting answer for the file dialog; nothing (cancelled) when none waits.
std::optional<Text> AnswerFileDialog(const FileDialogRecord& dialog);

} // namespace tzuser
