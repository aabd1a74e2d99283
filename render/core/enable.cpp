// DrvEnablePDEV: a new device instance with everything it needs for the whole job, read once
// from the job's settings, the data module and the spooler.
#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include "render/core/coloursetup.h"
#include "render/core/devcaps.h"
#include "render/core/devdata.h"
#include "render/core/enableerror.h"
#include "render/core/jobsettings.h"
#include "render/core/module.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/values.h"

#include <cstring>

namespace tzrender {

namespace {

// Holds the job's full DEVMODE while the instance is made.
constexpr SIZE_T kSettingsSize = 23328;
static_assert(kSettingsSize >= sizeof(DriverDevmode));

// Once a step has failed the later ones are skipped, but each still reports its message, so
// the last text is always the closing one.
class Steps {
public:
    template <typename Step>
    void Run(const char* message, Step step) {
        if (failed_ || !step()) {
            failed_ = true;
            ReportEnableError(message);
        }
    }
    template <typename Step>
    void RunSilent(Step step) {
        if (!failed_) {
            step();
        }
    }
    bool Failed() const { return failed_; }

private:
    bool failed_ = false;
};

// Hands the data module's path (pDataFile of the printer's driver) to the data-module client.
bool SetDataModulePath(DevData* dev) {
    DWORD needed = 0;
    GetPrinterDriverW(dev->writer.printer, nullptr, 2, nullptr, 0, &needed);
    if (needed == 0) {
        return false;
    }
    auto* buffer = static_cast<BYTE*>(GlobalAlloc(GPTR, needed));
    if (buffer == nullptr) {
        return false;
    }
    const bool ok =
        GetPrinterDriverW(dev->writer.printer, nullptr, 2, buffer, needed, &needed) &&
        tzaccess::SetPath(dev->module, reinterpret_cast<DRIVER_INFO_2W*>(buffer)->pDataFile);
    GlobalFree(buffer);
    return ok;
}

void ReadBandBudget(DevData* dev) {
    DWORD megabytes = 0;
    if (tzaccess::TotalBmbValue(dev->writer.printer, tzaccess::kReadTotalBmb, &megabytes) &&
        megabytes != 0) {
        dev->bandBudget = megabytes;
    }
}

// The printer-management sentence for these settings; none when the data module has none.
bool PrepareSentence(DevData* dev, const DriverDevmode& job) {
    const INT size = tzaccess::MpmSentence(nullptr, 0, &job.dm);
    BlockFree(dev->blocks, dev->sentence);
    dev->sentence = nullptr;
    if (size <= 0) {
        return true;
    }
    auto* sentence = static_cast<CHAR*>(BlockAlloc(dev->blocks, static_cast<size_t>(size)));
    if (sentence == nullptr) {
        return false;
    }
    const INT length = tzaccess::MpmSentence(sentence, size, &job.dm);
    if (length > size) {
        BlockFree(dev->blocks, sentence);
        return false;
    }
    sentence[size - 1] = '\0';
    dev->sentence = sentence;
    return true;
}

// The printer's name in the ANSI code page; stays empty when it cannot be read.
void ReadPrinterName(DevData* dev) {
    DWORD needed = 0;
    GetPrinterW(dev->writer.printer, 2, nullptr, 0, &needed);
    if (needed == 0) {
        return;
    }
    auto* buffer = static_cast<BYTE*>(GlobalAlloc(GPTR, needed));
    if (buffer == nullptr) {
        return;
    }
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer);
    if (GetPrinterW(dev->writer.printer, 2, buffer, needed, &needed) &&
        info->pPrinterName != nullptr) {
        USHORT oem = 0;
        USHORT ansi = 0;
        EngGetCurrentCodePage(&oem, &ansi);
        const INT bytes = EngWideCharToMultiByte(ansi, info->pPrinterName,
                                                 lstrlenW(info->pPrinterName) * sizeof(WCHAR),
                                                 dev->printerName, kNameSize - 1);
        dev->printerName[bytes > 0 ? bytes : 0] = '\0';
    }
    GlobalFree(buffer);
}

} // namespace

} // namespace tzrender

using namespace tzrender;

extern "C" DHPDEV APIENTRY DrvEnablePDEV(DEVMODEW* pdm, LPWSTR, ULONG cPat, HSURF* phsurfPatterns,
                                         ULONG cjCaps, ULONG* pdevcaps, ULONG cjDevInfo,
                                         DEVINFO* pdi, HDEV, LPWSTR pwszDeviceName,
                                         HANDLE hDriver) {
    BlockList* blocks = CreateBlockList();
    if (blocks == nullptr) {
        ReportEnableError("HeapCreate.");
        return nullptr;
    }
    auto* dev = static_cast<DevData*>(BlockAlloc(blocks, sizeof(DevData)));
    if (dev == nullptr) {
        DestroyBlockList(blocks);
        ReportEnableError("HeapAlloc for DEVDATA.");
        return nullptr;
    }
    std::memset(static_cast<void*>(dev), 0, sizeof *dev);
    dev->blocks = blocks;
    dev->writer.printer = hDriver;
    dev->module = ModuleHandle();
    if (dev->module == nullptr) {
        DestroyBlockList(blocks);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!SetDataModulePath(dev)) {
        DestroyBlockList(blocks);
        ReportEnableError("DD attach.");
        return nullptr;
    }

    // Every failure text here is the driver's own message and stays byte for byte as it is,
    // spelling and leading blank included; a text names its step, not the function doing it.
    Steps steps;
    auto* job = static_cast<DriverDevmode*>(GlobalAlloc(GPTR, kSettingsSize));
    RenderSetup setup = {};
    ULONG patternSize = 0;
    steps.Run("SetGraphicsDriverInterf Error.", [&] {
        return job != nullptr &&
               SetGraphicsDriverInterf(hDriver, pwszDeviceName, pdm, job, &setup) != 0;
    });
    const WORD deviceResolution = static_cast<WORD>(setup.deviceResolution);
    DWORD recipeSize = 0;
    steps.Run("tColorCorrectionRecipe Error.",
              [&] { return PrepareRecipe(dev, *job, deviceResolution, &recipeSize); });
    steps.Run("Generate1KLut Error.",
              [&] { return PrepareLut(dev, *job, deviceResolution, recipeSize); });
    steps.Run("FillMyDevData Error.", [&] {
        FillDevData(dev, setup);
        SetUpRecipe(dev, setup);
        ReadBandBudget(dev);
        return true;
    });
    steps.Run("vFillMyGdiInfo Error.", [&] {
        patternSize = FillGdiInfo(dev, setup, cjCaps, reinterpret_cast<GDIINFO*>(pdevcaps));
        return true;
    });
    steps.Run("bFillMyDevInfo Error.",
              [&] { return FillDevInfo(dev, patternSize, cjDevInfo, pdi); });
    steps.RunSilent([&] {
        // The driver supplies no fill patterns.
        if (phsurfPatterns != nullptr) {
            std::memset(phsurfPatterns, 0, cPat * sizeof(HSURF));
        }
    });
    steps.RunSilent([&] { TranslatePalette(dev); });
    steps.Run("SetPmComStr Error.", [&] { return PrepareSentence(dev, *job); });
    steps.RunSilent([&] { ReadPrinterName(dev); });
    if (job != nullptr) {
        GlobalFree(job);
    }
    if (steps.Failed()) {
        ReportEnableError(" any error happend.");
        if (dev->palette != nullptr) {
            EngDeletePalette(dev->palette);
        }
        DestroyBlockList(blocks);
        return nullptr;
    }
    return reinterpret_cast<DHPDEV>(dev);
}
