// What GDI sees first: the module entry, the two queries and the DDI table.
#include <windows.h>
#include <winddi.h>

#include "render/core/module.h"
#include "tzdataaccess/client.h"
#include "tzexport.h"

namespace {

constexpr ULONG kEngineVersion = 0x20000;
constexpr ULONG kDriverVersion = 0x20000;

// Function pointers of any signature travel through the generic PFN; written as a cast, not
// a call, so the table is constant data and needs no initialisation at load.
#define DDI_ENTRY(function)                                                                        \
    { INDEX_##function, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function)) }

const DRVFN kDdiTable[] = {
    DDI_ENTRY(DrvEnablePDEV),   DDI_ENTRY(DrvResetPDEV),     DDI_ENTRY(DrvCompletePDEV),
    DDI_ENTRY(DrvDisablePDEV),  DDI_ENTRY(DrvEnableSurface), DDI_ENTRY(DrvDisableSurface),
    DDI_ENTRY(DrvSendPage),     DDI_ENTRY(DrvStartPage),     DDI_ENTRY(DrvStartDoc),
    DDI_ENTRY(DrvEndDoc),       DDI_ENTRY(DrvBitBlt),        DDI_ENTRY(DrvDitherColor),
    DDI_ENTRY(DrvStretchBlt),   DDI_ENTRY(DrvTextOut),       DDI_ENTRY(DrvEscape),
    DDI_ENTRY(DrvStrokePath),   DDI_ENTRY(DrvFillPath),      DDI_ENTRY(DrvStrokeAndFillPath),
    DDI_ENTRY(DrvRealizeBrush), DDI_ENTRY(DrvGetGlyphMode),  DDI_ENTRY(DrvStartBanding),
    DDI_ENTRY(DrvNextBand),     DDI_ENTRY(DrvPaint),         DDI_ENTRY(DrvCopyBits),
    DDI_ENTRY(DrvDrawEscape),
};
constexpr ULONG kDdiCount = sizeof kDdiTable / sizeof kDdiTable[0];
static_assert(kDdiCount == 25);

} // namespace

TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        tzrender::SetModuleHandle(module);
    }
    return TRUE;
}

// The driver runs in user mode; the answer is one DWORD.
TZ_EXPORT BOOL APIENTRY DrvQueryDriverInfo(DWORD dwMode, PVOID pBuffer, DWORD cbBuf,
                                           PDWORD pcbNeeded) {
    if (dwMode != DRVQUERY_USERMODE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pcbNeeded != nullptr) {
        *pcbNeeded = sizeof(DWORD);
    }
    if (pBuffer != nullptr && cbBuf >= sizeof(DWORD)) {
        *static_cast<DWORD*>(pBuffer) = TRUE;
        return TRUE;
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
}

TZ_EXPORT BOOL APIENTRY DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded) {
    if (iEngineVersion < kEngineVersion || cj < sizeof(DRVENABLEDATA) || pded == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pded->iDriverVersion = kDriverVersion;
    pded->c = kDdiCount;
    // GDI only reads the table.
    pded->pdrvfn = const_cast<DRVFN*>(kDdiTable);
    // The driver lock: every call into the data module runs under it.
    tzaccess::Start(tzrender::ModuleHandle());
    return TRUE;
}

// Unloads the data module, frees its path and deletes the driver lock.
TZ_EXPORT VOID APIENTRY DrvDisableDriver(VOID) {
    tzaccess::Stop();
}
