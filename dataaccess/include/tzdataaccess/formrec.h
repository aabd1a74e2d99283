// The form record: one paper as the driver offers it, made by the data-module client from a
// paper of the data module or from a form of the spooler's forms database.
#pragma once

#include <windows.h>

#include <cstddef>

namespace tzaccess {

// UTF-16 code units of a form's name, terminator included.
constexpr int kFormNameLength = 65;

// Paper kind bit of the user-defined sizes ("User Size 1" to "By Application").
constexpr DWORD kUserSizeKind = 0x80000000u;

#pragma pack(push, 1)
struct FormRec {
    WORD placement; // placement code: 0x4000 upright, 0x8000 turned; see placement.h
    WCHAR name[kFormNameLength];
    LONG width; // 0.1 mm
    LONG length;
    WORD marginTop; // form margins, 0.1 mm (0 for the data module's papers)
    WORD marginBottom;
    WORD marginLeft;
    WORD marginRight;
    DWORD kind;     // paper kind; kUserSizeKind marks a user-defined size
    WORD paperCode; // the driver's dmPaperSize value
    WORD reserved;
};
#pragma pack(pop)
static_assert(sizeof(FormRec) == 156);
static_assert(offsetof(FormRec, name) == 2);
static_assert(offsetof(FormRec, width) == 132);
static_assert(offsetof(FormRec, length) == 136);
static_assert(offsetof(FormRec, marginTop) == 140);
static_assert(offsetof(FormRec, marginBottom) == 142);
static_assert(offsetof(FormRec, marginLeft) == 144);
static_assert(offsetof(FormRec, marginRight) == 146);
static_assert(offsetof(FormRec, kind) == 148);
static_assert(offsetof(FormRec, paperCode) == 152);

} // namespace tzaccess
