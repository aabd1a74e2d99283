// The records of the headless window manager: dialogs, their controls and property sheets,
// each with the state a display would show. An HWND is the address of its record; every
// function checks a handle against the live records before using it. The manager serves one
// thread, the sheet's window thread.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace tzuser {

enum class Kind {
    kDialog,
    kSheet,
    kButton,
    kEdit,
    kStatic,
    kListBox,
    kComboBox,
    kTrackbar,
    kUpDown
};

struct ListItem {
    std::u16string text;
    LPARAM data = 0;
};

struct Sheet;

struct Window {
    Kind kind = Kind::kStatic;
    std::u16string className;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    RECT rect{};              // dialog units, in the parent
    Window* parent = nullptr; // the owner of a modal dialog
    bool child = false;       // owned and destroyed by the parent
    std::u16string text;
    bool enabled = true;
    bool visible = false;
    int redraws = 0;
    LONG_PTR userData = 0; // GWLP_USERDATA

    // Buttons.
    UINT check = BST_UNCHECKED;
    // List and combo boxes.
    std::vector<ListItem> items;
    int selection = -1;
    // Trackbars and up-down controls.
    LONG low = 0;
    LONG high = 0;
    LONG position = 0;
    LONG page = 20; // trackbars: the step of a click beside the thumb
    Window* buddy = nullptr;

    // Dialogs.
    HINSTANCE module = nullptr;
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0; // DWLP_MSGRESULT
    LONG_PTR user = 0;      // DWLP_USER
    bool modal = false;
    bool ended = false;
    INT_PTR endResult = 0;
    std::vector<std::unique_ptr<Window>> children;

    // Property sheets.
    std::unique_ptr<Sheet> sheet;

    ~Window();
};

HWND HandleOf(Window* window);
// The live window of a handle, or null.
Window* Find(HWND handle);
Window* FindChild(Window& dialog, int id);

// A new window, owned by the parent when it is a child, else by the manager.
Window* NewWindow(Kind kind, Window* parent, bool child);
void Destroy(Window* window);

// What a control answers to a message.
LRESULT ControlMessage(Window& control, UINT message, WPARAM wparam, LPARAM lparam);
// The property sheet's answers to the messages of its pages.
LRESULT SheetMessage(Window& sheet, UINT message, WPARAM wparam, LPARAM lparam);

// A click: automatic check boxes and radio buttons change, then BN_CLICKED.
void ClickButton(Window& button);

// WM_COMMAND to the control's parent with the notification code.
void NotifyParent(Window& control, WORD code);

// The window with the keyboard focus, and its move, which tells edit boxes of it.
Window* Focus();
void MoveFocus(Window* to);

// The control kind of a window class (an atom of the template or a name); false for a class
// the manager does not know.
bool KindOfClass(WORD atom, const std::u16string& name, Kind& kind, std::u16string& class_name);
// Initial state of a new control from its class and style: ranges, the up-down's buddy.
void SetUpControl(Window& control);

// Dialogs from templates.
Window* CreateFromTemplate(HINSTANCE module, const BYTE* bytes, size_t size, Window* parent,
                           DLGPROC proc, LPARAM param, bool modal);
// The template of a dialog resource of the module; false when there is none.
bool FindTemplate(HINSTANCE module, LPCWSTR name, const BYTE*& bytes, size_t& size);

} // namespace tzuser
