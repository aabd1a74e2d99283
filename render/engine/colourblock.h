// The colour table blocks of the data module (resource type 258) as bytes: the version-7
// raster blocks (ink curves for host rasterising) and the version-2 vector blocks (tone
// curves for the 1K LUT when the plotter rasterises).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tzengine {

inline constexpr uint16_t kColourBlockType = 258;
inline constexpr uint32_t kFirstColourBlockId = 3328;
inline constexpr uint32_t kColourBlockCount = 180;

inline constexpr uint16_t kRasterBlockVersion = 7;
inline constexpr uint16_t kVectorBlockVersion = 2;

inline constexpr int kCurvePoints = 5;
inline constexpr int kRasterSections = 8;
inline constexpr int kPopulatedSections = 6;
inline constexpr int kDotSizeGroups = 8;
inline constexpr int kVectorRecords = 6;

#pragma pack(push, 1)

// A 16-bit word stored high byte first.
struct BigEndianWord {
    uint8_t high;
    uint8_t low;
};
static_assert(sizeof(BigEndianWord) == 2);

using Curve5 = uint8_t[kCurvePoints];

// Variable-dot sizes of one ink channel: large, medium and small dot in the low bytes of the
// first three words.
struct DotSizeGroup {
    BigEndianWord large;
    BigEndianWord medium;
    BigEndianWord small;
    BigEndianWord unused[2];
};
static_assert(sizeof(DotSizeGroup) == 10);

// One curve section of a raster block. Ink curves map a channel density to an ink amount.
struct CurveSection {
    Curve5 black;
    Curve5 cyan;
    Curve5 magenta;
    Curve5 yellow;
    uint8_t lightInks[10];
    uint8_t reserved30[10];
    Curve5 blackGeneration; // [0] start point, [1..4] the curve at 1/4..full
    Curve5 cyanRemoval;     // [0] ignored, [1..4] the curve at 1/4..full
    Curve5 magentaRemoval;
    Curve5 yellowRemoval;
    uint8_t darkLightSplit[20];
    Curve5 cyanInGreen;
    Curve5 cyanInBlue;
    Curve5 magentaInBlue;
    Curve5 magentaInRed;
    Curve5 yellowInRed;
    Curve5 yellowInGreen;
    uint8_t reserved110[10];
    Curve5 cyanInNeutral;
    Curve5 magentaInNeutral;
    Curve5 yellowInNeutral;
    uint8_t reserved135[25];
    DotSizeGroup dotSizes[kDotSizeGroups]; // black, cyan, magenta, yellow, four unused
};
static_assert(sizeof(CurveSection) == 240);
static_assert(offsetof(CurveSection, cyan) == 5);
static_assert(offsetof(CurveSection, yellow) == 15);
static_assert(offsetof(CurveSection, blackGeneration) == 40);
static_assert(offsetof(CurveSection, cyanRemoval) == 45);
static_assert(offsetof(CurveSection, yellowRemoval) == 55);
static_assert(offsetof(CurveSection, cyanInGreen) == 80);
static_assert(offsetof(CurveSection, yellowInGreen) == 105);
static_assert(offsetof(CurveSection, cyanInNeutral) == 120);
static_assert(offsetof(CurveSection, yellowInNeutral) == 130);
static_assert(offsetof(CurveSection, dotSizes) == 160);

// The header shared by both block kinds. Version-7 blocks store every word high byte first;
// version-2 blocks store the resolutions low byte first.
struct ColourBlockHeader {
    char name[256];
    BigEndianWord version;
    BigEndianWord unread[3];
    BigEndianWord recipeFlags;
    BigEndianWord inkCurveSet;
    BigEndianWord halftoneMethod;
    BigEndianWord gammaPercent;
    BigEndianWord contrastLevel;
    BigEndianWord brightnessLevel;
    BigEndianWord redBalance;
    BigEndianWord greenBalance;
    BigEndianWord blueBalance;
    uint8_t resolutionX[2];
    uint8_t resolutionY[2];
    uint8_t outputMode[2];
};
static_assert(sizeof(ColourBlockHeader) == 288);
static_assert(offsetof(ColourBlockHeader, version) == 256);
static_assert(offsetof(ColourBlockHeader, recipeFlags) == 264);
static_assert(offsetof(ColourBlockHeader, inkCurveSet) == 266);
static_assert(offsetof(ColourBlockHeader, gammaPercent) == 270);
static_assert(offsetof(ColourBlockHeader, blueBalance) == 280);
static_assert(offsetof(ColourBlockHeader, resolutionX) == 282);
static_assert(offsetof(ColourBlockHeader, outputMode) == 286);

struct RasterBlock {
    ColourBlockHeader header;
    uint8_t reserved288[8];
    CurveSection sections[kRasterSections];
};
static_assert(sizeof(RasterBlock) == 2216);
static_assert(offsetof(RasterBlock, sections) == 296);

// One record of a vector block: tone curves given as direct output values.
struct ToneRecord {
    uint8_t head[8];
    Curve5 gray;
    Curve5 red;
    Curve5 green;
    Curve5 blue;
    uint8_t reserved28[20];
};
static_assert(sizeof(ToneRecord) == 48);

struct VectorBlock {
    ColourBlockHeader header;
    ToneRecord records[kVectorRecords];
};
static_assert(sizeof(VectorBlock) == 576);
static_assert(offsetof(VectorBlock, records) == 288);

#pragma pack(pop)

} // namespace tzengine
