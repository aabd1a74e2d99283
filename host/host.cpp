/*
 * Drives a printer driver's render module the way GDI would, from loading it to printing documents
 * of pages. RenderDriver keeps the module's function table, and PrinterDc looks up each DDI call
 * there by index, so the driver object must outlive the contexts built on it. A context holds one
 * enabled instance and its locked surface; a document then runs StartDoc, StartPage and SendPage
 * per page, and EndDoc, pairing spooler calls with driver calls. Whether the surface is banded
 * decides if a page is drawn once or replayed into each band. Failures throw, and an unfinished
 * document is aborted when its context is destroyed.
 */
#include "tzhost/host.h"

#include <winspool.h>

#include "tzgdi/bitmaps.h"
#include "tzhost/errortext.h"
#include "tzgdi/control.h"

#include <stdexcept>
#include <string>

namespace tzhost {

namespace {

constexpr ULONG kEngineVersion = 0x20000;

using QueryInfoFn = BOOL(APIENTRY*)(DWORD, PVOID, DWORD, PDWORD);
using EnableDriverFn = BOOL(APIENTRY*)(ULONG, ULONG, DRVENABLEDATA*);
using DisableDriverFn = VOID(APIENTRY*)(VOID);
using EnablePdevFn = DHPDEV(APIENTRY*)(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG,
                                       DEVINFO*, HDEV, LPWSTR, HANDLE);
using CompletePdevFn = VOID(APIENTRY*)(DHPDEV, HDEV);
using ResetPdevFn = BOOL(APIENTRY*)(DHPDEV, DHPDEV);
using DisablePdevFn = VOID(APIENTRY*)(DHPDEV);
using EnableSurfaceFn = HSURF(APIENTRY*)(DHPDEV);
using DisableSurfaceFn = VOID(APIENTRY*)(DHPDEV);
using StartDocFn = BOOL(APIENTRY*)(SURFOBJ*, LPWSTR, DWORD);
using EndDocFn = BOOL(APIENTRY*)(SURFOBJ*, FLONG);
using PageFn = BOOL(APIENTRY*)(SURFOBJ*);
using BandFn = BOOL(APIENTRY*)(SURFOBJ*, POINTL*);
using RealizeBrushFn = BOOL(APIENTRY*)(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG);

// The last-error code is read here, so call this straight after the failing call, before another
// API call can overwrite the code.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + ErrorText(GetLastError()));
}

template <typename F>
F Export(HMODULE module, const char* name) {
    auto proc = reinterpret_cast<void (*)()>(GetProcAddress(module, name));
    if (proc == nullptr) {
        throw std::runtime_error(std::string("the render module does not export ") + name);
    }
    // Going through void (*)() keeps compilers from warning about a cast between unrelated
    // function signatures; F must still match the export's real signature, as nothing checks it.
    return reinterpret_cast<F>(proc);
}

} // namespace

RenderDriver::RenderDriver(const WString& path) {
    module_ = LoadLibraryW(path.c_str());
    if (module_ == nullptr) {
        Fail("cannot load the render module");
    }
    try {
        DWORD userMode = 0;
        DWORD needed = 0;
        if (!Export<QueryInfoFn>(module_, "DrvQueryDriverInfo")(DRVQUERY_USERMODE, &userMode,
                                                                sizeof userMode, &needed) ||
            userMode != TRUE) {
            Fail("the render module is no user-mode driver");
        }
        DRVENABLEDATA data = {};
        if (!Export<EnableDriverFn>(module_, "DrvEnableDriver")(kEngineVersion, sizeof data,
                                                                &data)) {
            Fail("DrvEnableDriver failed");
        }
        // Copies the c entries out of the driver's array. The function pointers in them stay valid
        // only while the module is loaded.
        table_.assign(data.pdrvfn, data.pdrvfn + data.c);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the module has to be unloaded
        // here.
        FreeLibrary(module_);
        throw;
    }
}

// The module must be disabled while its code is still mapped, hence before FreeLibrary.
RenderDriver::~RenderDriver() {
    Export<DisableDriverFn>(module_, "DrvDisableDriver")();
    FreeLibrary(module_);
}

// Linear search in which the first entry with the index wins. A missing index throws, so callers
// need no check for an absent function.
PFN RenderDriver::Find(ULONG index) const {
    for (const DRVFN& entry : table_) {
        if (entry.iFunc == index) {
            return entry.pfn;
        }
    }
    throw std::runtime_error("the render module has no DDI function " + std::to_string(index));
}

// The printer handle is borrowed: it is used for spooler calls and never closed here.
PrinterDc::PrinterDc(const RenderDriver& driver, HANDLE printer, const DEVMODEW* devmode,
                     const WString& deviceName)
    : driver_(driver), printer_(printer), deviceName_(deviceName) {
    device_ = TzGdiCreateDevice();
    if (device_ == nullptr) {
        Fail("cannot create the device context");
    }
    try {
        instance_ = Enable(devmode, &gdiInfo_, &devInfo_);
        surface_ = EnableSurface(instance_);
    } catch (...) {
        // instance_ shows how far construction got. If it is set, enabling the surface failed, so
        // there is an instance to disable but no surface.
        if (instance_ != nullptr) {
            driver_.Entry<DisablePdevFn>(INDEX_DrvDisablePDEV)(instance_);
        }
        TzGdiDeleteDevice(device_);
        throw;
    }
}

// The abort comes first because DrvEndDoc still needs the surface that Disable takes away.
PrinterDc::~PrinterDc() {
    if (docStarted_) {
        AbortDoc();
    }
    Disable(instance_);
    TzGdiDeleteDevice(device_);
}

// Results go to the caller's structures, not to the members, so Reset can try a new instance while
// the old one's data stays in place.
DHPDEV PrinterDc::Enable(const DEVMODEW* devmode, GDIINFO* gdi, DEVINFO* dev) {
    HSURF patterns[HS_DDI_MAX] = {};
    // The driver may change neither the caller's DEVMODE nor the name; it gets copies.
    std::vector<BYTE> copy;
    if (devmode != nullptr) {
        const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
        // The driver's private data follows the public structure, so both sizes count: dmSize 220
        // with dmDriverExtra 100 copies 320 bytes. A null DEVMODE leaves the copy empty and is
        // passed on as null.
        copy.assign(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
    }
    WString name = deviceName_;
    const DHPDEV instance = driver_.Entry<EnablePdevFn>(INDEX_DrvEnablePDEV)(
        copy.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(copy.data()), nullptr, HS_DDI_MAX,
        patterns, sizeof *gdi, reinterpret_cast<ULONG*>(gdi), sizeof *dev, dev, device_,
        name.data(), printer_);
    if (instance == nullptr) {
        Fail("DrvEnablePDEV failed");
    }
    // The device gets its instance, style steps and brush callback before DrvCompletePDEV hands
    // the driver this device handle.
    TzGdiSetDeviceInstance(device_, instance);
    TzGdiSetDeviceStyleStep(device_, gdi->xStyleStep, gdi->yStyleStep, gdi->denStyleStep);
    TzGdiSetDeviceRealizeBrush(device_, driver_.Entry<RealizeBrushFn>(INDEX_DrvRealizeBrush));
    driver_.Entry<CompletePdevFn>(INDEX_DrvCompletePDEV)(instance, device_);
    return instance;
}

SURFOBJ* PrinterDc::EnableSurface(DHPDEV instance) {
    const HSURF surface = driver_.Entry<EnableSurfaceFn>(INDEX_DrvEnableSurface)(instance);
    if (surface == nullptr) {
        Fail("DrvEnableSurface failed");
    }
    banded_ = TzGdiIsBandingSurface(surface) != FALSE;
    return EngLockSurface(surface);
}

// Reverse of enabling: the surface belongs to the instance and has to go first.
void PrinterDc::Disable(DHPDEV instance) {
    driver_.Entry<DisableSurfaceFn>(INDEX_DrvDisableSurface)(instance);
    driver_.Entry<DisablePdevFn>(INDEX_DrvDisablePDEV)(instance);
}

DWORD PrinterDc::StartDoc(const WCHAR* name) {
    // The document name is copied because the calls take writable strings. A null name stays null
    // and does not turn into an empty string.
    WString document = name != nullptr ? WString(name) : WString();
    DOC_INFO_1W info = {name != nullptr ? document.data() : nullptr, nullptr, nullptr};
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
    if (job == 0) {
        Fail("the spooler refused the document");
    }
    // Set before the driver is asked, so that if DrvStartDoc fails the destructor still ends the
    // document the spooler has already opened.
    docStarted_ = true;
    if (!driver_.Entry<StartDocFn>(INDEX_DrvStartDoc)(
            surface_, name != nullptr ? document.data() : nullptr, job)) {
        Fail("DrvStartDoc failed");
    }
    return job;
}

BOOL PrinterDc::StartPage() {
    StartPagePrinter(printer_);
    return driver_.Entry<PageFn>(INDEX_DrvStartPage)(surface_);
}

void PrinterDc::SendPage() {
    SendPage(Scene{}, {});
}

// The initialisers are positional and must follow the field order of DrawingEntries, where the
// capability flags sit before paint. Each entry is looked up whether or not the surface hooks it,
// so a module lacking one throws here.
DrawingEntries PrinterDc::Drawing() const {
    return {driver_.Entry<decltype(DrawingEntries::bitBlt)>(INDEX_DrvBitBlt),
            driver_.Entry<decltype(DrawingEntries::stretchBlt)>(INDEX_DrvStretchBlt),
            driver_.Entry<decltype(DrawingEntries::textOut)>(INDEX_DrvTextOut),
            driver_.Entry<decltype(DrawingEntries::strokePath)>(INDEX_DrvStrokePath),
            driver_.Entry<decltype(DrawingEntries::fillPath)>(INDEX_DrvFillPath),
            driver_.Entry<decltype(DrawingEntries::strokeAndFillPath)>(INDEX_DrvStrokeAndFillPath),
            devInfo_.flGraphicsCaps,
            driver_.Entry<decltype(DrawingEntries::paint)>(INDEX_DrvPaint)};
}

BandingEntries PrinterDc::Banding() const {
    return {driver_.Entry<BandFn>(INDEX_DrvStartBanding), driver_.Entry<BandFn>(INDEX_DrvNextBand)};
}

SIZEL PrinterDc::PageSize() const {
    return {static_cast<LONG>(gdiInfo_.ulHorzRes), static_cast<LONG>(gdiInfo_.ulVertRes)};
}

// The driver sends its page while the spooler's page is still open.
void PrinterDc::EndPage() {
    driver_.Entry<PageFn>(INDEX_DrvSendPage)(surface_);
    EndPagePrinter(printer_);
}

// On a banded surface the scene is drawn into every band the driver asks for; otherwise once,
// straight through the driver's hooked calls.
void PrinterDc::SendPage(const Scene& scene, const BandProgress& progress) {
    const DrawingEntries drawing = Drawing();
    if (banded_) {
        const BandReport report = PlayBandedPage(surface_, scene, drawing, Banding(),
                                                 devInfo_.hpalDefault, PageSize(), progress);
        // Throwing here skips EndPage, so a partly drawn page is not sent; the document stays
        // marked as started.
        if (!report.complete) {
            Fail(report.error);
        }
    } else if (!scene.Items().empty()) {
        ScenePlayer player(surface_, scene, drawing, devInfo_.hpalDefault);
        std::string error;
        if (!player.Draw(POINTL{0, 0}, &error)) {
            Fail(error);
        }
    }
    EndPage();
}

void PrinterDc::SendPage(const BandScenes& scenes, const BandProgress& progress) {
    if (!banded_) {
        Fail("the page is drawn band by band only where the host rasterises");
    }
    const BandReport report = PlayBandedPage(surface_, scenes, Drawing(), Banding(),
                                             devInfo_.hpalDefault, PageSize(), progress);
    if (!report.complete) {
        Fail(report.error);
    }
    EndPage();
}

// The callback runs once on an unbanded surface but again for each band otherwise, so it must
// produce the same drawing on repeated calls.
void PrinterDc::SendPage(const PageDrawing& page, const BandProgress& progress) {
    const DrawingEntries drawing = Drawing();
    if (banded_) {
        const BandReport report = PlayBandedPage(surface_, page, drawing, Banding(),
                                                 devInfo_.hpalDefault, PageSize(), progress);
        if (!report.complete) {
            Fail(report.error);
        }
    } else {
        GdiSurface gdi(surface_, drawing, devInfo_.hpalDefault);
        std::string error;
        // The short circuit keeps the callback from running on an unusable surface.
        if (!gdi.Ready(&error) || !page(gdi, &error)) {
            Fail(error);
        }
    }
    EndPage();
}

void PrinterDc::EndDoc() {
    // Cleared first, so a failure below does not make the destructor end the document a second
    // time.
    docStarted_ = false;
    const BOOL ended = driver_.Entry<EndDocFn>(INDEX_DrvEndDoc)(surface_, 0);
    // The spooler's document is closed before the driver's result is examined, so it ends even
    // when DrvEndDoc reports failure.
    EndDocPrinter(printer_);
    if (!ended) {
        Fail("DrvEndDoc failed");
    }
}

void PrinterDc::AbortDoc() {
    docStarted_ = false;
    // The device is marked aborted before the driver is told to end the document with ED_ABORTDOC.
    TzGdiAbortDevice(device_);
    driver_.Entry<EndDocFn>(INDEX_DrvEndDoc)(surface_, ED_ABORTDOC);
    EndDocPrinter(printer_);
}

// Old and new instance exist side by side until the new surface is ready, since DrvResetPDEV needs
// both to carry state across. The members change only after the last step that may fail, and
// docStarted_ is left alone so the document continues.
void PrinterDc::Reset(const DEVMODEW* devmode) {
    GDIINFO gdi = {};
    DEVINFO dev = {};
    const DHPDEV old = instance_;
    const DHPDEV fresh = Enable(devmode, &gdi, &dev);
    if (!driver_.Entry<ResetPdevFn>(INDEX_DrvResetPDEV)(old, fresh)) {
        Disable(fresh);
        // Enable has already pointed the device at the new instance, so the old one must be put
        // back.
        TzGdiSetDeviceInstance(device_, old);
        Fail("DrvResetPDEV failed");
    }
    SURFOBJ* surface = nullptr;
    try {
        surface = EnableSurface(fresh);
    } catch (...) {
        driver_.Entry<DisablePdevFn>(INDEX_DrvDisablePDEV)(fresh);
        TzGdiSetDeviceInstance(device_, old);
        throw;
    }
    Disable(old);
    instance_ = fresh;
    surface_ = surface;
    gdiInfo_ = gdi;
    devInfo_ = dev;
}

int PrintEmptyPages(PrinterDc& dc, const WCHAR* documentName, int pages) {
    return PrintPages(dc, documentName, pages, Scene{}, {});
}

// A refused page is still sent but not counted: three pages with the second refused return 2. If
// sending throws, EndDoc is skipped and the context's destructor aborts the document.
int PrintPages(PrinterDc& dc, const WCHAR* documentName, int pages, const Scene& scene,
               const PageProgress& progress) {
    dc.StartDoc(documentName);
    int accepted = 0;
    for (int page = 0; page < pages; ++page) {
        if (dc.StartPage()) {
            ++accepted;
        }
        // The wrapper adds the page number, counted from 1, and tolerates an empty progress
        // function, which PrintEmptyPages passes.
        dc.SendPage(scene, [&](int done, int total) {
            if (progress) {
                progress(page + 1, done, total);
            }
        });
    }
    dc.EndDoc();
    return accepted;
}

} // namespace tzhost
