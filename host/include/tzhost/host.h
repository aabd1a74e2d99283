// The GDI stand-in for the render module: loads it by path as GDI does, makes printer device
// contexts from a DEVMODE, and plays documents of pages through them. Failures throw
// std::runtime_error with what went wrong.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "tzhost/bandloop.h"

#include <functional>
#include <string>
#include <vector>

namespace tzhost {

using WString = std::basic_string<WCHAR>;

// The render module, loaded and enabled; disabled and unloaded on destruction.
class RenderDriver {
public:
    explicit RenderDriver(const WString& path);
    ~RenderDriver();
    RenderDriver(const RenderDriver&) = delete;
    RenderDriver& operator=(const RenderDriver&) = delete;

    HMODULE Module() const { return module_; }

    // The DDI function of that index, as the type F.
    template <typename F>
    F Entry(ULONG index) const {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(Find(index)));
    }

private:
    PFN Find(ULONG index) const;

    HMODULE module_ = nullptr;
    std::vector<DRVFN> table_;
};

// One printer device context: the driver's instance, completed, with its surface enabled.
class PrinterDc {
public:
    // `printer` is an open spooler handle of the printer; `devmode` the job's DEVMODE.
    PrinterDc(const RenderDriver& driver, HANDLE printer, const DEVMODEW* devmode,
              const WString& deviceName);
    ~PrinterDc();
    PrinterDc(const PrinterDc&) = delete;
    PrinterDc& operator=(const PrinterDc&) = delete;

    const GDIINFO& GdiInfo() const { return gdiInfo_; }
    const DEVINFO& DevInfo() const { return devInfo_; }
    SURFOBJ* Surface() const { return surface_; }
    DHPDEV Instance() const { return instance_; }
    // The page's printable area in pixels.
    SIZEL PageSize() const;

    // The spooler's document, then the driver's; a null name as from an application that
    // gives none. Returns the spooler's job id.
    DWORD StartDoc(const WCHAR* name);
    // FALSE when the driver refuses the page (after a failed spooler write).
    BOOL StartPage();
    // On a banded surface (the host rasterises) the page's bands first, then the page.
    void SendPage();
    // The page drawn from the scene, then sent; throws when a drawing call or a band fails.
    void SendPage(const Scene& scene, const BandProgress& progress);
    // The page drawn band by band from each band's own scene, then sent; only on a banded
    // surface (the host rasterises); throws when a band fails.
    void SendPage(const BandScenes& scenes, const BandProgress& progress);
    // The page's drawing made on the surface: once through the driver's hooked calls, or on a
    // banded surface into every band; then sent. Throws when the drawing or a band fails.
    void SendPage(const PageDrawing& drawing, const BandProgress& progress);
    void EndDoc();
    // The job is cancelled: the engine reports the abort, the driver ends the document.
    void AbortDoc();

    // A new instance for another DEVMODE in the middle of a document, as after ResetDC.
    void Reset(const DEVMODEW* devmode);

private:
    DHPDEV Enable(const DEVMODEW* devmode, GDIINFO* gdi, DEVINFO* dev);
    SURFOBJ* EnableSurface(DHPDEV instance);
    void Disable(DHPDEV instance);
    DrawingEntries Drawing() const;
    BandingEntries Banding() const;
    void EndPage();

    const RenderDriver& driver_;
    HANDLE printer_;
    WString deviceName_;
    HDEV device_ = nullptr;
    DHPDEV instance_ = nullptr;
    SURFOBJ* surface_ = nullptr;
    GDIINFO gdiInfo_ = {};
    DEVINFO devInfo_ = {};
    bool banded_ = false;
    bool docStarted_ = false;
};

// A document of empty pages: StartDoc, StartPage and SendPage per page, EndDoc. Returns the
// pages the driver accepted.
int PrintEmptyPages(PrinterDc& dc, const WCHAR* documentName, int pages);

// Hears, for page `page` (from 1), bands done of the bands of one pass over it.
using PageProgress = std::function<void(int page, int done, int total)>;

// A document of pages that each show the scene. Returns the pages the driver accepted.
int PrintPages(PrinterDc& dc, const WCHAR* documentName, int pages, const Scene& scene,
               const PageProgress& progress);

} // namespace tzhost
