// Operations of the document sheet's pages on the working DEVMODE that more than one page
// needs: texts, the margin record, the fit scale, the 16-bit clamp of the user sizes and the
// apply path.
#pragma once

#include <windows.h>

#include "core/contexts.h"

#include <string>

namespace tzui {

using Text = std::basic_string<WCHAR>;

// The module's string, empty when there is none.
Text LoadText(UINT id);
Text Widen(const char* text);
// A name field of a record: up to its terminator or its end.
Text Bounded(const WCHAR* text, size_t capacity);
// Tenths as "%ld.%ld": 1234 as "123.4".
Text Tenths(LONG value);
// Reads a decimal number with one decimal place, the second rounded half up, as tenths: "2.25"
// as 23. Text that is not a number reads as 0.
LONG ReadTenths(const WCHAR* text);
Text Number(LONG value);

// The source is a roll (dmDefaultSource has a bit of 0x60).
bool RollSource(const DriverDevmode& devmode);
// The margin record the settings call for: 270 when margins are minimised, else by the margin
// kind for sheets or rolls.
DWORD MarginFor(const DriverDevmode& devmode);
void ReloadMargin(DriverDevmode& devmode);

// The percent that fits the DEVMODE's paper onto the fit target paper; 0 when either paper is
// missing from the forms list or leaves nothing inside its margins.
LONG FitScale(const DocumentContext& context);

// The longest paper in 0.1 mm: in 16-bit compatible mode and otherwise.
constexpr LONG k16BitLongest = 32760;
constexpr LONG kLongestPaper = 180000;

// In 16-bit compatible mode, user sizes longer than 3276.0 mm are cut to it, with a warning box
// for each or one for all, and the forms list takes the user sizes.
enum class SizeWarning { kEach, kOnce };
void ClampUserSizesFor16Bit(DocumentContext& context, HWND owner,
                            SizeWarning warning = SizeWarning::kEach);

// The resolution class of a quality mode: 360, 720 or 1440.
SHORT ResolutionClass(LONG resolution_index);

// A page's apply: the working DEVMODE to the caller when the caller asked for a copy.
void ApplyToCaller(DocumentContext& context);

// The sheet notifications every page answers alike: apply to the caller, cancel clearing the
// applied flag, the sheet's Help button opening the page's topic; 0 for any other.
LRESULT SheetNotify(HWND page, DocumentContext& context, UINT code, DWORD pageHelp);

// A page keeps the document context of its page record, given with WM_INITDIALOG.
DocumentContext& KeepPageContext(HWND page, LPARAM record);
// The context the page keeps; nullptr before WM_INITDIALOG.
DocumentContext* PageContext(HWND page);

} // namespace tzui
