// A registered setting: one named output-quality record of a media type's list, kept in the
// driver DEVMODE (8 media types of 21 records each; record 21 holds the present setting).
#pragma once

#include <windows.h>

#include <cstddef>

// Capacity of the name in UTF-16 code units, terminator included.
constexpr int kTzSettingNameLength = 24;

// Values of RegSetting::colourMode.
constexpr SHORT kTzSettingMono = 0;   // monochrome or grayscale, by the grayscale flag
constexpr SHORT kTzSettingColour = 1; // colour

// Values of RegSetting::colourManagement.
constexpr SHORT kTzByDriver = 0;
constexpr SHORT kTzByPlotter = 1;
constexpr SHORT kTzNoCorrection = 2;

// Values of RegSetting::dither.
constexpr SHORT kTzDitherDiffusionPhoto = 0;
constexpr SHORT kTzDitherDiffusionLines = 1;
constexpr SHORT kTzDitherRandom = 2;
constexpr SHORT kTzDitherPattern = 3;

struct RegSetting {
    SHORT factoryNumber; // 0 registered by the user; 1 to 17 factory (name: string 4096 + number)
    WCHAR name[kTzSettingNameLength];
    SHORT mediaCode;       // paper-type id, 1281 to 1288
    SHORT colourMode;      // kTzSetting*
    SHORT grayscale;       // 1 grayscale rather than monochrome
    SHORT resolutionIndex; // quality mode, 0 to 12
    SHORT reserved58;
    DWORD registeredFlag; // the 0x1000 bit of PrintMode
    SHORT dataResolutionStep;
    SHORT bidirectional; // 1 bi-directional, else uni-directional
    SHORT passIndex;     // 0 to 3: 1, 2, 4 or 8 passes
    SHORT dryingOn;
    SHORT dryingSeconds;    // 1 to 300
    SHORT colourManagement; // kTzByDriver, kTzByPlotter, kTzNoCorrection
    SHORT recipe;           // 0 standard, 1 presentation A, 2 presentation B
    SHORT variableDot;
    SHORT lineQuality; // 0 fill, 1 thin line
    SHORT dither;      // kTzDither*
    DWORD adjustDensity;
    SHORT balanceR;
    SHORT balanceG;
    SHORT balanceB;
    SHORT densityK;
    SHORT densityC;
    SHORT densityM;
    SHORT densityY;
    SHORT gamma; // tenths
    SHORT brightness;
    SHORT saturation;
    SHORT contrast;
    SHORT monoDensity;
    SHORT threshold;
    SHORT reserved114;
    DWORD gammaOn; // 1: the gamma above is in force
    DWORD reserved120[2];
    SHORT effect;
    SHORT reserved130;
};
static_assert(sizeof(RegSetting) == 132);
static_assert(offsetof(RegSetting, name) == 2);
static_assert(offsetof(RegSetting, mediaCode) == 50);
static_assert(offsetof(RegSetting, colourMode) == 52);
static_assert(offsetof(RegSetting, grayscale) == 54);
static_assert(offsetof(RegSetting, resolutionIndex) == 56);
static_assert(offsetof(RegSetting, reserved58) == 58);
static_assert(offsetof(RegSetting, registeredFlag) == 60);
static_assert(offsetof(RegSetting, dataResolutionStep) == 64);
static_assert(offsetof(RegSetting, bidirectional) == 66);
static_assert(offsetof(RegSetting, passIndex) == 68);
static_assert(offsetof(RegSetting, dryingOn) == 70);
static_assert(offsetof(RegSetting, dryingSeconds) == 72);
static_assert(offsetof(RegSetting, colourManagement) == 74);
static_assert(offsetof(RegSetting, recipe) == 76);
static_assert(offsetof(RegSetting, variableDot) == 78);
static_assert(offsetof(RegSetting, lineQuality) == 80);
static_assert(offsetof(RegSetting, dither) == 82);
static_assert(offsetof(RegSetting, adjustDensity) == 84);
static_assert(offsetof(RegSetting, balanceR) == 88);
static_assert(offsetof(RegSetting, balanceG) == 90);
static_assert(offsetof(RegSetting, balanceB) == 92);
static_assert(offsetof(RegSetting, densityK) == 94);
static_assert(offsetof(RegSetting, densityC) == 96);
static_assert(offsetof(RegSetting, densityM) == 98);
static_assert(offsetof(RegSetting, densityY) == 100);
static_assert(offsetof(RegSetting, gamma) == 102);
static_assert(offsetof(RegSetting, brightness) == 104);
static_assert(offsetof(RegSetting, saturation) == 106);
static_assert(offsetof(RegSetting, contrast) == 108);
static_assert(offsetof(RegSetting, monoDensity) == 110);
static_assert(offsetof(RegSetting, threshold) == 112);
static_assert(offsetof(RegSetting, reserved114) == 114);
static_assert(offsetof(RegSetting, gammaOn) == 116);
static_assert(offsetof(RegSetting, reserved120) == 120);
static_assert(offsetof(RegSetting, effect) == 128);
static_assert(offsetof(RegSetting, reserved130) == 130);
