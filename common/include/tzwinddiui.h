// The printer interface DLL's records and codes that the spooler and applications hand to the
// interface module's entry points, declared once for both lanes: included by the Windows
// lane's winddiui.h after mingw-w64's own and by the native platform's winddiui.h.
#pragma once

#define DM_ADVANCED 0x10
#define DM_NOPERMISSION 0x20
#define DM_USER_DEFAULT 0x40

// Modes of DrvConvertDevMode.
#define CDM_CONVERT 0x01
#define CDM_CONVERT351 0x02
#define CDM_DRIVER_DEFAULT 0x04

// DEVICEPROPERTYHEADER flags.
#define DPS_NOPERMISSION 0x0001

typedef struct _DOCUMENTPROPERTYHEADER {
    WORD cbSize;
    WORD Reserved;
    HANDLE hPrinter;
    LPWSTR pszPrinterName;
    PDEVMODEW pdmIn;
    PDEVMODEW pdmOut;
    DWORD cbOut;
    DWORD fMode;
} DOCUMENTPROPERTYHEADER, *PDOCUMENTPROPERTYHEADER;

typedef struct _DEVICEPROPERTYHEADER {
    WORD cbSize;
    WORD Flags;
    HANDLE hPrinter;
    LPWSTR pszPrinterName;
} DEVICEPROPERTYHEADER, *PDEVICEPROPERTYHEADER;

typedef struct _DEVQUERYPRINT_INFO {
    WORD cbSize;
    WORD Level;
    HANDLE hPrinter;
    DEVMODEW* pDevMode;
    LPWSTR pszErrorStr;
    DWORD cchErrorStr;
    DWORD cchNeeded;
} DEVQUERYPRINT_INFO, *PDEVQUERYPRINT_INFO;

// The 32-bit sizes of the interface; natively pointers and handles take 8 bytes.
static_assert(sizeof(DOCUMENTPROPERTYHEADER) == (sizeof(void*) == 4 ? 28 : 48));
static_assert(sizeof(DEVICEPROPERTYHEADER) == (sizeof(void*) == 4 ? 12 : 24));
static_assert(sizeof(DEVQUERYPRINT_INFO) == (sizeof(void*) == 4 ? 24 : 40));
