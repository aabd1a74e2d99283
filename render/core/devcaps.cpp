/*
 * Turns the job's set-up into the instance fields and the two structures GDI asks for when a
 * device is enabled. FillDevData comes first, because the others read the resolution, printable
 * size, pixel depth and colour mode it stores. FillGdiInfo returns the halftone pattern size that
 * FillDevInfo takes to size its dither cell. FillDevInfo also creates the palette and leaves its
 * handle with the instance.
 */
#include "render/core/devcaps.h"

#include "render/core/enableerror.h"
#include "render/core/palettes.h"

#include <algorithm>
#include <cstring>

namespace tzrender {

namespace {

// Lengths in the set-up are tenths of a millimetre, 254 to the inch.
constexpr LONG kTenthsPerInch = 254;
// GDI counts gamma in ten-thousandths, so this is 1.0.
constexpr WORD kUnitGamma = 10000;
constexpr FLONG kTextCaps = 0x7DF7;
constexpr FLONG kGraphicsCaps = 0x1DE;
constexpr ULONG kGdiInfoVersion = 0x500;
constexpr LONG kDefaultBandBudget = 20;

DWORD BitsPerPixel(DWORD format, bool hostRasterises) {
    switch (format) {
    case kColourModeRgb24:
        return 24;
    case kColourModeIndexed8:
    case kColourModeGray:
        return 8;
    case kColourModeMonochrome:
        // A host-rasterised monochrome page is drawn in 8-bit gray; ChoosePalette has to make the
        // same distinction, or depth and palette would disagree.
        return hostRasterises ? 8 : 1;
    default:
        return 0;
    }
}

LONG ToPixels(LONG tenths, LONG resolution) {
    // The product is formed in 64 bits, since at 2400 dpi a LONG would overflow beyond about 89
    // metres. The result is cut, not rounded: 2970 tenths at 600 dpi give 7015 pixels.
    return static_cast<LONG>(static_cast<LONGLONG>(tenths) * resolution / kTenthsPerInch);
}

// The index is a channel's distance from the pixel's luminance and the result is the new distance.
// At +50 a distance of 100 becomes 150 and 200 stops at 255; at -30, 100 becomes 70.
BYTE Saturated(int i, LONG saturation) {
    const LONGLONG value = static_cast<LONGLONG>(i) * (saturation + 100) / 100;
    return static_cast<BYTE>(std::clamp<LONGLONG>(value, 0, 255));
}

ULONG HalftonePatternSize(LONG resolution) {
    struct Step {
        LONG atLeast;
        ULONG size;
    };
    // The first step reached wins, so the thresholds must stay in descending order; 600 dpi takes
    // size 7. The sizes are GDI's pattern indices, not pixel counts.
    constexpr Step kSteps[] = {{2400, 15}, {1800, 13}, {1200, 11}, {900, 9}, {400, 7}, {180, 5}};
    for (const Step& step : kSteps) {
        if (resolution >= step.atLeast) {
            return step.size;
        }
    }
    return 3;
}

ULONG ColourCount(DWORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 8;
    }
}

ULONG HalftoneFormat(DWORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return HT_FORMAT_1BPP;
    case 4:
        return HT_FORMAT_4BPP;
    case 8:
        return HT_FORMAT_8BPP;
    default:
        return HT_FORMAT_24BPP;
    }
}

// Micrometres of a printable length at the job's scale, negative: GDI takes the value as
// exact. Formed in single precision.
ULONG ScaledMicrometres(LONG tenths, SHORT scale) {
    // A scale of zero or less counts as 100 percent. At 50 percent 2970 tenths become 594000
    // micrometres, twice the real length. A float keeps 24 significant bits, so integer arithmetic
    // could give different last digits for long plots.
    const float percent = scale > 0 ? static_cast<float>(scale) : 100.0f;
    const float micrometres = static_cast<float>(tenths) * 100.0f * 100.0f / percent;
    return static_cast<ULONG>(-static_cast<LONG>(micrometres));
}

struct PaletteChoice {
    ULONG mode;
    ULONG ditherFormat;
    const ULONG* entries;
    ULONG count;
};

// The entries are the shared palette tables themselves, not copies. The true colour mode has none,
// and for an unknown mode the choice is left unset.
bool ChoosePalette(const DevData* dev, PaletteChoice* choice) {
    switch (dev->colourMode & kColourModeSurfaceMask) {
    case kColourModeRgb24:
        *choice = {PAL_RGB, BMF_24BPP, nullptr, 0};
        return true;
    case kColourModeIndexed8:
        *choice = {PAL_INDEXED, BMF_8BPP, kStandardPalette.data(), 256};
        return true;
    case kColourModeMonochrome:
        if (HostRasterises(dev)) {
            *choice = {PAL_INDEXED, BMF_8BPP, kGrayRamp.data(), 256};
        } else {
            *choice = {PAL_INDEXED, BMF_1BPP, kMonoPalette.data(), 2};
        }
        return true;
    case kColourModeGray:
        *choice = {PAL_INDEXED, BMF_8BPP, kGrayRamp.data(), 256};
        return true;
    default:
        return false;
    }
}

} // namespace

void FillDevData(DevData* dev, const RenderSetup& setup) {
    dev->signature = kDevSignature;
    dev->signatureLast = kDevSignature;

    dev->writer.transform.gdiResolution = static_cast<DWORD>(setup.gdiResolution);
    dev->deviceResolution = static_cast<DWORD>(setup.deviceResolution);
    // A missing GDI resolution gives the neutral ratio instead of a division by zero; 1200 over
    // 600 gives 2.0.
    dev->resolutionRatio = setup.gdiResolution != 0
                               ? static_cast<double>(setup.deviceResolution) / setup.gdiResolution
                               : 1.0;
    dev->resolutionIndex = static_cast<DWORD>(setup.resolutionIndex);
    dev->writer.transform.orientation = setup.orientation;
    dev->pageKind = setup.pageKind;
    dev->psLength = setup.psLength * setup.unitsPerTenthMm;
    dev->psWidth = setup.psWidth * setup.unitsPerTenthMm;
    // The page size is in GDI pixels, not device dots; the band geometry and FillGdiInfo both work
    // from these values.
    dev->writer.transform.printableWidth = ToPixels(setup.printableX, setup.gdiResolution);
    dev->writer.transform.printableHeight = ToPixels(setup.printableY, setup.gdiResolution);
    dev->writer.transform.unitsPerInch = static_cast<DWORD>(setup.unitsPerTenthMm * kTenthsPerInch);
    dev->writer.jobFlags = 0;
    dev->writer.pen = {};

    dev->outputMethod = setup.outputMethod;
    const bool raster = HostRasterises(dev);
    const bool joined = (setup.outputMethod & kOutputAutoConnect) != 0;
    // Pages that are not joined get no overlap, whatever gap the job carries.
    dev->overlap = joined ? ToPixels(setup.autoConnectGap, setup.gdiResolution) : 0;
    // The band loop compares this with the passes it has finished, so 0 and 1 both draw the page
    // once and 3 draws it three times.
    dev->copiesToRepeat = raster && !joined ? static_cast<WORD>(setup.copies) : 0;
    dev->blackThreshold = static_cast<BYTE>(setup.threshold & 0xFF);
    dev->adjustMode = static_cast<DWORD>(setup.adjustMode);
    dev->colourMode = setup.colourMode;
    dev->bitsPerPixel = BitsPerPixel(setup.colourMode & kColourModeSurfaceMask, raster);

    dev->colourAdjustment = {};
    dev->colourAdjustment.caSize = sizeof(COLORADJUSTMENT);
    dev->colourAdjustment.caRedGamma = kUnitGamma;
    dev->colourAdjustment.caGreenGamma = kUnitGamma;
    dev->colourAdjustment.caBlueGamma = kUnitGamma;
    dev->colourAdjustment.caReferenceWhite = kUnitGamma;

    // Zero switches saturation off, and the table is then left unfilled; users of the table must
    // test this field first. A negative setting stays nonzero after the cast.
    dev->saturation = raster ? static_cast<DWORD>(setup.saturation) : 0;
    if (dev->saturation != 0) {
        for (int i = 0; i < 256; ++i) {
            dev->saturationTable[i] = Saturated(i, setup.saturation);
        }
    }
    dev->bandBudget = kDefaultBandBudget;
}

ULONG FillGdiInfo(const DevData* dev, const RenderSetup& setup, ULONG size, GDIINFO* out) {
    const LONG d = static_cast<LONG>(dev->writer.transform.gdiResolution);
    const LONG scale = setup.scale > 0 ? setup.scale : 100;
    GDIINFO info = {};
    info.ulVersion = kGdiInfoVersion;
    info.ulTechnology = DT_RASPRINTER;
    info.ulHorzSize = ScaledMicrometres(setup.printableX, setup.scale);
    info.ulVertSize = ScaledMicrometres(setup.printableY, setup.scale);
    info.ulHorzRes = static_cast<ULONG>(dev->writer.transform.printableWidth);
    info.ulVertRes = static_cast<ULONG>(dev->writer.transform.printableHeight);
    info.cBitsPixel = dev->bitsPerPixel;
    info.cPlanes = 1;
    info.ulNumColors = ColourCount(dev->bitsPerPixel);
    // The logical resolution shrinks as the reported length grows: at 50 percent 600 dpi becomes
    // 300 over twice the length, which still spans the same pixels.
    info.ulLogPixelsX = static_cast<ULONG>(d * scale / 100);
    info.ulLogPixelsY = info.ulLogPixelsX;
    info.flTextCaps = kTextCaps;
    info.ulAspectX = static_cast<ULONG>(d);
    info.ulAspectY = static_cast<ULONG>(d);
    // The diagonal is the resolution times the square root of two in integers: 600 gives 848.
    info.ulAspectXY = static_cast<ULONG>(d * 1414 / 1000);
    info.xStyleStep = 1;
    info.yStyleStep = 1;
    // One style unit spans d / 25 pixels, about a millimetre: 24 pixels at 600 dpi.
    info.denStyleStep = d / 25;
    // Paper offset and size use the real resolution, without the job's scale.
    info.ptlPhysOffset = {ToPixels(setup.offsetX, d), ToPixels(setup.offsetY, d)};
    info.szlPhysSize = {ToPixels(setup.paperX, d), ToPixels(setup.paperY, d)};
    info.ciDevice.RedGamma = kUnitGamma;
    info.ciDevice.GreenGamma = kUnitGamma;
    info.ciDevice.BlueGamma = kUnitGamma;
    info.ulHTPatternSize = HalftonePatternSize(d);
    info.ulHTOutputFormat = HalftoneFormat(dev->bitsPerPixel);
    info.flHTFlags = HT_FLAG_HAS_BLACK_DYE;
    // A caller with a shorter structure gets only its leading part. The pattern size is returned
    // even when there is no output buffer.
    if (out != nullptr) {
        std::memcpy(out, &info, std::min<size_t>(size, sizeof info));
    }
    return info.ulHTPatternSize;
}

BOOL FillDevInfo(DevData* dev, ULONG patternSize, ULONG size, DEVINFO* out) {
    // A repeated call replaces the palette. Clearing the field at once keeps a deleted handle out
    // of the instance if the new palette cannot be created.
    if (dev->palette != nullptr) {
        EngDeletePalette(dev->palette);
        dev->palette = nullptr;
    }
    PaletteChoice choice;
    // The engine copies the entries; it never writes them.
    HPALETTE palette = ChoosePalette(dev, &choice)
                           ? EngCreatePalette(choice.mode, choice.count,
                                              const_cast<ULONG*>(choice.entries), 0, 0, 0)
                           : nullptr;
    if (palette == nullptr) {
        ReportEnableError("CreatePalette error in DevInfo.");
        return FALSE;
    }
    dev->palette = palette;
    dev->paletteEntries = choice.entries;
    dev->paletteCount = choice.count;

    DEVINFO info = {};
    info.flGraphicsCaps = kGraphicsCaps;
    info.lfDefaultFont.lfCharSet = SHIFTJIS_CHARSET;
    // Turns the pattern index into the even cell edge in pixels: 3 gives 4, 7 gives 8 and 15 gives
    // 16.
    const USHORT cell = static_cast<USHORT>(2 * (patternSize / 2 + 1));
    info.cxDither = cell;
    info.cyDither = cell;
    info.iDitherFormat = choice.ditherFormat;
    // GDI receives the same handle the instance keeps, so the palette must outlive GDI's use of
    // it.
    info.hpalDefault = palette;
    if (out != nullptr) {
        std::memcpy(out, &info, std::min<size_t>(size, sizeof info));
    }
    return TRUE;
}

} // namespace tzrender
