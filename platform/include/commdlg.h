// Common dialogs: the file dialogs that ask a user for a file to open or to save. There is no
// display natively: each dialog takes the test's answer (tzplatform/dialog_control.h).
#pragma once

#include <windows.h>

// Flags of OPENFILENAMEW.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// CommDlgExtendedError: 0 when the user cancelled.
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

typedef struct tagOFNW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter; // pairs of display text and pattern, each NUL-ended, then a NUL
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based; the pair chosen comes back here
    LPWSTR lpstrFile;   // the initial name in, the full path chosen out
    DWORD nMaxFile;     // characters, the NUL included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // of the name within the path
    WORD nFileExtension; // of the extension after its dot; 0 for none
    LPCWSTR lpstrDefExt; // added to a name without an extension, without its dot
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;

extern "C" {
// TRUE with the path in lpstrFile when the user chose a file; FALSE when cancelled or on an
// error, which CommDlgExtendedError then tells.
BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW dialog);
BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW dialog);
DWORD WINAPI CommDlgExtendedError(void);
}
