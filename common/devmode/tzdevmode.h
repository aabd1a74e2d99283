// The driver DEVMODE: the public DEVMODEW followed by the driver's private part. It is the
// only record that passes between the interface module and the render module, and the
// spooler keeps it as the printer default and with every job. Every DEVMODE either module
// receives goes through the builder of the data-access library (tzdataaccess/devmode.h), so
// both work only on fully valid records.
#pragma once

#include <windows.h>

#include "tz455dat.h"
#include "tzregsetting.h"

#include <cstddef>

constexpr WORD kTzDevmodeSpecVersion = 0x0401;
constexpr WORD kTzDevmodeDriverVersion = 0x0300;
constexpr WORD kTzPublicSize = 220;
constexpr WORD kTzDriverExtra = 22964;
constexpr DWORD kTzDevmodeSize = kTzPublicSize + kTzDriverExtra;

// PrintMode.
constexpr DWORD kTzProcessMask = 0x000F;
constexpr DWORD kTzProcessHost = 0x0001;    // the host rasterises ("Host Memory")
constexpr DWORD kTzProcessPlotter = 0x0002; // the plotter rasterises ("Plotter Memory")
constexpr DWORD kTzVectorVariantMask = 0x00F0;
constexpr DWORD kTzVectorVariant = 0x0040;         // what the driver writes
constexpr DWORD kTzVectorVariantAccepted = 0x0010; // accepted, never written
constexpr DWORD kTzVectorSubVariantMask = 0x0F00;
constexpr DWORD kTzVectorSubVariant = 0x0200;
constexpr DWORD kTzVectorSubVariantAccepted = 0x0100;
constexpr DWORD kTzModeRegistered = 0x1000; // the registered-setting flag
constexpr DWORD kTzMode16Bit = 0x2000;      // 16-bit compatible mode
constexpr DWORD kTzModeAutoConnect = 0x4000;
constexpr DWORD kTzPrintModeLimit = 0x8000; // valid values lie below

// ColorSetting. Its surface numbers run opposite to the colour mode word's of the render
// setup (there 1 is 24-bit and 2 the 256-colour surface): they are the DEVMODE's own.
constexpr DWORD kTzColorSettingSurfaceMask = 0x000F;
constexpr DWORD kTzColorSetting8Bit = 0x0001;  // colour, 256-colour surface
constexpr DWORD kTzColorSetting24Bit = 0x0002; // colour, 24-bit RGB surface
constexpr DWORD kTzGrayMask = 0x00F0;
constexpr DWORD kTzMonochrome = 0x0010;
constexpr DWORD kTzGrayscale = 0x0020;
constexpr DWORD kTzDitherMask = 0xFF00;
constexpr DWORD kTzPatternDither = 0x0100;
constexpr DWORD kTzRandomDither = 0x0200;
constexpr DWORD kTzDiffusionPhoto = 0x1000;
constexpr DWORD kTzDiffusionLines = 0x2000;
constexpr DWORD kTzColorSettingLimit = 0x10000; // valid values lie below

// CoordinateUnit: HP-GL/2 plotter units.
constexpr DWORD kTzUnit10 = 0x1000000; // 10 per 0.1 mm
constexpr DWORD kTzUnit8 = 0x2000000;  // 8 per 0.1 mm
constexpr DWORD kTzUnit4 = 0x4000000;  // 4 per 0.1 mm

// UiFlags.
constexpr BYTE kTzUiNoBorderlessWarning = 0x10;

// Registered settings: kTzMediaTypes lists (paper types 1281 to 1288 in order) of
// kTzSettingSlots records; the last slot of each list holds the present setting.
constexpr int kTzMediaTypes = 8;
constexpr int kTzSettingSlots = 21;
constexpr int kTzPresentSlot = 20;
constexpr int kTzMaxSettings = 20;
constexpr LONG kTzFirstMediaCode = 1281;

// "User Size 1" to "User Size 5" and "By Application", in the data module's order.
constexpr int kTzUserSizes = 6;

struct TzUserSize {
    DWORD width; // 0.1 mm
    DWORD length;
};

struct DriverDevmode {
    DEVMODEW dm;
    DWORD PrintMode;
    DWORD ColorSetting;
    PtypeRec PaperType;
    DWORD DryingOn;
    WORD DryingTime; // seconds
    WORD reserved374;
    MarginRec Margin;
    DWORD MinimizeMargin; // 1: margin set 270 whatever Margin says
    QltModeRec QltMode;
    SHORT DeviceResolution;   // 360, 720 or 1440
    SHORT DataResolutionStep; // index into the drawing resolutions
    DWORD reserved676;
    DWORD reserved680;
    DWORD CoordinateUnit; // kTzUnit*
    TzUserSize UserSizes[kTzUserSizes];
    DWORD MirrorOff;
    CCRmRec Recipe;
    DWORD GammaOn;
    SHORT Gamma; // tenths
    SHORT Brightness;
    SHORT Saturation;
    SHORT Contrast;
    SHORT BalanceR;
    SHORT BalanceG;
    SHORT BalanceB;
    SHORT reserved898;
    SHORT DensityK;
    SHORT DensityC;
    SHORT DensityM;
    SHORT DensityY;
    SHORT MonoDensity;
    SHORT Threshold;  // black threshold for 1-bit output
    DWORD AdjustMode; // line-colour correction of pens 2 and 3
    DWORD Rotate;
    DWORD reserved920;
    DWORD AutoConnectGap; // 0.1 mm
    DWORD ScaleMode;      // 0 normal, 1 ratio, 2 fit to paper
    DWORD ScaleRatio;     // percent
    SHORT FitPaper;       // paper code
    WORD reserved938;
    DWORD EffectiveScale; // percent
    DWORD PassIndex;
    DWORD UniDirectional;
    DWORD TopFeedOn;
    DWORD TopFeedLength;   // mm
    SHORT SelectedSetting; // position in the current media type's list, -1 the present setting
    SHORT SettingCounts[kTzMediaTypes];
    BYTE reserved978[6];
    DWORD AdjustDensity;
    RegSetting RegisteredSettings[kTzMediaTypes][kTzSettingSlots];
    BYTE UiFlags;
    BYTE reserved23165;
    SHORT VariableDot;
    SHORT LineQuality; // 0 fill, 1 thin
    WORD reserved23170;
    DWORD QrtEnabled;
    DWORD QrtTool;
    SHORT Effect;
    WORD reserved23182;
};
static_assert(sizeof(DEVMODEW) == kTzPublicSize);
static_assert(offsetof(DEVMODEW, dmSpecVersion) == 64);
static_assert(offsetof(DEVMODEW, dmDriverVersion) == 66);
static_assert(offsetof(DEVMODEW, dmSize) == 68);
static_assert(offsetof(DEVMODEW, dmDriverExtra) == 70);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmOrientation) == 76);
static_assert(offsetof(DEVMODEW, dmPaperSize) == 78);
static_assert(offsetof(DEVMODEW, dmPaperLength) == 80);
static_assert(offsetof(DEVMODEW, dmPaperWidth) == 82);
static_assert(offsetof(DEVMODEW, dmScale) == 84);
static_assert(offsetof(DEVMODEW, dmCopies) == 86);
static_assert(offsetof(DEVMODEW, dmDefaultSource) == 88);
static_assert(offsetof(DEVMODEW, dmPrintQuality) == 90);
static_assert(offsetof(DEVMODEW, dmColor) == 92);
static_assert(offsetof(DEVMODEW, dmYResolution) == 96);
static_assert(offsetof(DEVMODEW, dmTTOption) == 98);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmICMMethod) == 188);
static_assert(offsetof(DEVMODEW, dmICMIntent) == 192);
static_assert(offsetof(DEVMODEW, dmMediaType) == 196);

static_assert(sizeof(DriverDevmode) == kTzDevmodeSize);
static_assert(offsetof(DriverDevmode, PrintMode) == 220);
static_assert(offsetof(DriverDevmode, ColorSetting) == 224);
static_assert(offsetof(DriverDevmode, PaperType) == 228);
static_assert(offsetof(DriverDevmode, DryingOn) == 368);
static_assert(offsetof(DriverDevmode, DryingTime) == 372);
static_assert(offsetof(DriverDevmode, Margin) == 376);
static_assert(offsetof(DriverDevmode, Margin) + offsetof(MarginRec, type) == 520);
static_assert(offsetof(DriverDevmode, MinimizeMargin) == 524);
static_assert(offsetof(DriverDevmode, QltMode) == 528);
static_assert(offsetof(DriverDevmode, DeviceResolution) == 672);
static_assert(offsetof(DriverDevmode, DataResolutionStep) == 674);
static_assert(offsetof(DriverDevmode, reserved676) == 676);
static_assert(offsetof(DriverDevmode, reserved680) == 680);
static_assert(offsetof(DriverDevmode, CoordinateUnit) == 684);
static_assert(offsetof(DriverDevmode, UserSizes) == 688);
static_assert(offsetof(DriverDevmode, MirrorOff) == 736);
static_assert(offsetof(DriverDevmode, Recipe) == 740);
static_assert(offsetof(DriverDevmode, GammaOn) == 880);
static_assert(offsetof(DriverDevmode, Gamma) == 884);
static_assert(offsetof(DriverDevmode, Brightness) == 886);
static_assert(offsetof(DriverDevmode, Saturation) == 888);
static_assert(offsetof(DriverDevmode, Contrast) == 890);
static_assert(offsetof(DriverDevmode, BalanceR) == 892);
static_assert(offsetof(DriverDevmode, BalanceG) == 894);
static_assert(offsetof(DriverDevmode, BalanceB) == 896);
static_assert(offsetof(DriverDevmode, reserved898) == 898);
static_assert(offsetof(DriverDevmode, DensityK) == 900);
static_assert(offsetof(DriverDevmode, DensityC) == 902);
static_assert(offsetof(DriverDevmode, DensityM) == 904);
static_assert(offsetof(DriverDevmode, DensityY) == 906);
static_assert(offsetof(DriverDevmode, MonoDensity) == 908);
static_assert(offsetof(DriverDevmode, Threshold) == 910);
static_assert(offsetof(DriverDevmode, AdjustMode) == 912);
static_assert(offsetof(DriverDevmode, Rotate) == 916);
static_assert(offsetof(DriverDevmode, reserved920) == 920);
static_assert(offsetof(DriverDevmode, AutoConnectGap) == 924);
static_assert(offsetof(DriverDevmode, ScaleMode) == 928);
static_assert(offsetof(DriverDevmode, ScaleRatio) == 932);
static_assert(offsetof(DriverDevmode, FitPaper) == 936);
static_assert(offsetof(DriverDevmode, EffectiveScale) == 940);
static_assert(offsetof(DriverDevmode, PassIndex) == 944);
static_assert(offsetof(DriverDevmode, UniDirectional) == 948);
static_assert(offsetof(DriverDevmode, TopFeedOn) == 952);
static_assert(offsetof(DriverDevmode, TopFeedLength) == 956);
static_assert(offsetof(DriverDevmode, SelectedSetting) == 960);
static_assert(offsetof(DriverDevmode, SettingCounts) == 962);
static_assert(offsetof(DriverDevmode, reserved978) == 978);
static_assert(offsetof(DriverDevmode, AdjustDensity) == 984);
static_assert(offsetof(DriverDevmode, RegisteredSettings) == 988);
static_assert(sizeof(DriverDevmode::RegisteredSettings[0]) == 2772);
static_assert(offsetof(DriverDevmode, UiFlags) == 23164);
static_assert(offsetof(DriverDevmode, VariableDot) == 23166);
static_assert(offsetof(DriverDevmode, LineQuality) == 23168);
static_assert(offsetof(DriverDevmode, QrtEnabled) == 23172);
static_assert(offsetof(DriverDevmode, QrtTool) == 23176);
static_assert(offsetof(DriverDevmode, Effect) == 23180);
static_assert(offsetof(DriverDevmode, reserved23182) == 23182);
