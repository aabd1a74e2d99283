/*
 * Turns a print job's settings into the render setup from which the device instance is filled.
 * SetGraphicsDriverInterf runs the sequence: it attaches to the printer, has the full DEVMODE
 * built, resolves form and media, places the page and passes the result to MakeRenderSetup.
 * OutputMethodWord and ColourModeWord each pack several settings into one flag word. The full
 * settings stay with the caller, which still reads them after the setup is made.
 */
#include "render/core/jobsettings.h"

#include "render/core/devdata.h"
#include "render/words/recipe.h"

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"
#include "tzdataaccess/placement.h"

#include <algorithm>

namespace tzrender {

namespace {

constexpr DWORD kMirrorAcross = 0x200; // read by the printer-management sentence
constexpr DWORD kMirrorAlong = 0x100;

struct UnitCount {
    DWORD coordinateUnit;
    SHORT perTenthMm;
};
// A count of 8 per tenth of a millimetre is 80 plotter units per millimetre, or 0.0125 mm each.
constexpr UnitCount kUnitCounts[] = {{kTzUnit10, 10}, {kTzUnit8, 8}, {kTzUnit4, 4}};

// Asks the job's own settings; the overload in devdata.h tests the finished output word, which
// does not exist yet at this point.
bool HostRasterises(const DriverDevmode& job) {
    return (job.PrintMode & kTzProcessMask) == kTzProcessHost;
}

// Gives 0 for a coordinate unit that is not in the table.
SHORT UnitsPerTenthMm(DWORD coordinateUnit) {
    for (const UnitCount& unit : kUnitCounts) {
        if (unit.coordinateUnit == coordinateUnit) {
            return unit.perTenthMm;
        }
    }
    return 0;
}

// Keeps the three dither values named here and turns any other into the pattern dither, so the
// colour word carries one of four known methods.
DWORD Dither(DWORD colorSetting) {
    const DWORD dither = colorSetting & kTzDitherMask;
    return dither == kTzRandomDither || dither == kTzDiffusionPhoto || dither == kTzDiffusionLines
               ? dither
               : kTzPatternDither;
}

} // namespace

// Page geometry comes from the placement result, the rest from the job. The setup is cleared
// first, so nothing from an earlier use survives.
void MakeRenderSetup(const DriverDevmode& job, const tzaccess::PlacementResult& page,
                     RenderSetup* setup) {
    *setup = {};
    setup->paperX = page.extentX;
    setup->paperY = page.extentY;
    setup->psLength = page.psLength;
    setup->psWidth = page.psWidth;
    setup->offsetX = page.offsetX;
    setup->offsetY = page.offsetY;
    setup->printableX = page.printableX;
    setup->printableY = page.printableY;
    setup->orientation = page.orientation;
    setup->pageKind = page.pageKind;
    setup->outputMethod = OutputMethodWord(job, page.orientation);
    setup->colourMode = ColourModeWord(job);
    setup->scale = job.dm.dmScale;
    // Takes the lower of the two, so GDI does not work finer than the device: a print quality of
    // 300 on a 600 device gives 300, and 1200 gives 600.
    setup->gdiResolution = std::min<SHORT>(job.dm.dmPrintQuality, job.DeviceResolution);
    setup->deviceResolution = job.DeviceResolution;
    setup->unitsPerTenthMm = UnitsPerTenthMm(job.CoordinateUnit);
    setup->autoConnectGap = static_cast<LONG>(job.AutoConnectGap);
    setup->resolutionIndex = static_cast<SHORT>(job.QltMode.resolutionIndex);
    setup->brightness = job.Brightness;
    setup->saturation = job.Saturation;
    setup->contrast = job.Contrast;
    setup->balanceRed = job.BalanceR;
    setup->balanceGreen = job.BalanceG;
    setup->balanceBlue = job.BalanceB;
    setup->gammaPercent = job.Gamma * 10;
    setup->outputMode = job.VariableDot != 0 ? kRecipeOutputVariableDot : kRecipeOutputBilevel;
    setup->threshold = job.Threshold;
    setup->adjustMode = static_cast<LONG>(job.AdjustMode);
    // In the vector modes the setup carries a single copy, whatever dmCopies says.
    setup->copies = HostRasterises(job) ? job.dm.dmCopies : 1;
}

// The mirror setting counts only when the host rasterises, and the variant bits only in the vector
// modes; auto-connect can be added to either.
DWORD OutputMethodWord(const DriverDevmode& job, DWORD orientation) {
    DWORD word;
    if (HostRasterises(job)) {
        word = job.MirrorOff == 0 ? kOutputRasterMirrored : kOutputRasterUnmirrored;
    } else {
        word = kOutputVector;
        if ((job.PrintMode & kTzVectorVariantMask) == kTzVectorVariant) {
            word |= kOutputVectorVariant;
        }
        if ((job.PrintMode & kTzVectorSubVariantMask) == kTzVectorSubVariantAccepted) {
            word |= kOutputVectorSubVariant;
        }
    }
    // Only pages on a roll (orientation codes 1 and 2) can be joined.
    if ((job.PrintMode & kTzModeAutoConnect) != 0 && (orientation == 1 || orientation == 2)) {
        word |= kOutputAutoConnect;
    }
    return word;
}

// The surface format and the dither method share one word and are read back through separate
// masks, as the engine set-up does.
DWORD ColourModeWord(const DriverDevmode& job) {
    DWORD format;
    if (job.dm.dmColor == DMCOLOR_COLOR) {
        format = (job.ColorSetting & kTzColorSettingSurfaceMask) == kTzColorSetting24Bit
                     ? kColourModeRgb24
                     : kColourModeIndexed8;
    } else {
        format = (job.ColorSetting & kTzGrayMask) == kTzMonochrome ? kColourModeMonochrome
                                                                   : kColourModeGray;
    }
    return format | Dither(job.ColorSetting);
}

// Returns 1 on success and 0 on failure. The setup is written only once the page has been placed,
// so a failure leaves it as the caller passed it.
INT SetGraphicsDriverInterf(HANDLE printer, LPWSTR deviceName, const DEVMODEW* application,
                            DriverDevmode* settings, RenderSetup* setup) {
    PrinterInfoRec info = {};
    if (!tzaccess::AttachAndCheck(printer, &info)) {
        return 0;
    }
    tzaccess::FormsList forms = {};
    if (!tzaccess::BuildDevmode(settings, application, printer, deviceName, &info, &forms, TRUE)) {
        // The forms list is released on this path too; the earlier return comes before it exists.
        tzaccess::FreeForms(&forms);
        return 0;
    }
    tzaccess::FormRec form = {};
    tzaccess::FormFromDevmode(&settings->dm, &forms, &form);
    MediaRec media = {};
    tzaccess::MediaSearch(static_cast<WORD>(settings->dm.dmDefaultSource), &media);
    tzaccess::PlacementResult page = {};
    tzaccess::PlacePage(&form, &settings->Margin, &media, static_cast<INT>(settings->Rotate),
                        static_cast<INT>(settings->EffectiveScale), settings->dm.dmOrientation,
                        &page);
    MakeRenderSetup(*settings, page, setup);
    tzaccess::FreeForms(&forms);
    // Done after PlacePage has read Rotate, so the mirror bits added here do not reach the
    // placement. Orientation 1 or 2 sets the across bit, while 0 sets the along bit; the OR keeps
    // the rotation already stored.
    settings->Rotate |= (page.orientation & 3) != 0 ? kMirrorAcross : kMirrorAlong;
    return 1;
}

} // namespace tzrender
