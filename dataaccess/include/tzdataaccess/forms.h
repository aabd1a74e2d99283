// The forms list: the data module's papers as form records, with the job's user-defined
// sizes, and the ways a DEVMODE's paper is found in it.
#pragma once

#include <windows.h>

#include "tz455dat.h"
#include "tzdataaccess/formrec.h"

#include <cstddef>

namespace tzaccess {

// Kind mask that takes every paper.
constexpr DWORD kAllPaperKinds = 0xFFFFFFFFu;

// Entries of a DEVMODE's user-size table: "User Size 1" to "User Size 5", "By Application".
constexpr int kUserSizeCount = 6;

#pragma pack(push, 1)
struct UserSize {
    DWORD width; // 0.1 mm
    DWORD length;
};
#pragma pack(pop)
static_assert(sizeof(UserSize) == 8);
static_assert(offsetof(UserSize, length) == 4);

// Owned by the caller; the form records come from GlobalAlloc and go with FreeForms.
struct FormsList {
    DWORD count;
    DWORD valid;
    FormRec* forms;
};

// Replaces the list's forms with the data module's papers whose kind shares a bit with
// `kind_mask`, in the data module's order; the user-defined papers take their sizes from
// `user_sizes` in order while entries remain. 0 (the list unchanged) when the data module has
// no papers, none matches, or memory runs out.
INT BuildForms(FormsList* list, DWORD kind_mask, const UserSize* user_sizes, INT user_count);
void FreeForms(FormsList* list);

// Look-ups copy the form found into *form and return 1; they leave it alone and return 0
// when there is none.
// Form n, counted from 1; 0 also gives the first.
INT FormByIndex(const FormsList* list, DWORD n, FormRec* form);
INT FormByCode(const FormsList* list, WORD paper_code, FormRec* form);
INT FormBySize(const FormsList* list, LONG width, LONG length, FormRec* form);
INT FormByName(const FormsList* list, LPCWSTR name, FormRec* form);
// The last user-defined form ("By Application" in the shipped tables).
INT LastUserForm(const FormsList* list, FormRec* form);

// The first n user-defined forms take the sizes of the first n table entries.
void UpdateUserForms(FormsList* list, const UserSize* user_sizes, INT n);

// The DEVMODE's paper by the fields dmFields declares: the paper code, then the size (shorter
// side as width), then the form name. Zero-fills *form and returns 0 when nothing matches.
INT FormFromDevmode(const DEVMODEW* devmode, const FormsList* list, FormRec* form);

// The last user-defined form with the DEVMODE's paper width and length (shorter side as
// width) when both are declared and within the printer's limits; else zero-fill and 0.
INT FormFromApplicationSize(const PrinterInfoRec* info, const DEVMODEW* devmode,
                            const FormsList* list, FormRec* form);

// The form as the DEVMODE's paper: code, width, length and name, declared in dmFields.
void WriteForm(DEVMODEW* devmode, const FormRec* form);

} // namespace tzaccess
