// Dialog templates (RT_DIALOG resources, DIALOG and DIALOGEX): the dialog's frame and its
// controls as the dialog manager creates them.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tzuser {

// A class, menu or title field: a number (an atom or a resource id) or a text.
struct TemplateName {
    WORD number = 0;
    std::u16string text;
    bool present = false;
};

struct TemplateItem {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName className;
    TemplateName title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    TemplateName title;
    WORD pointSize = 0; // with the font only (DS_SETFONT)
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string font;
    std::vector<TemplateItem> items;
};

// The template in these bytes; nothing when it is damaged: cut short, a text without its
// terminator, or items beyond the end.
std::optional<DialogTemplate> ReadDialogTemplate(std::span<const BYTE> bytes);

} // namespace tzuser
