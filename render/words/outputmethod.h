// The output method word of the render setup: who rasterises the page and how it is joined.
// Low byte nonzero: the host rasterises; bits 8 to 15: the vector modes, in which the plotter
// rasterises HP-GL/2; bit 31: auto-connection.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOutputRasterMask = 0x000000FF;
inline constexpr uint32_t kOutputRasterBit = 0x00000001;
inline constexpr uint32_t kOutputMirrorWalk = 0x00000004; // the host mirrors the raster page
inline constexpr uint32_t kOutputRasterMirrored = 0x85;
inline constexpr uint32_t kOutputRasterUnmirrored = 0x81;

inline constexpr uint32_t kOutputVectorMask = 0x0000FF00;
inline constexpr uint32_t kOutputVector = 0x00008000;
inline constexpr uint32_t kOutputVectorVariant = 0x00000100;
inline constexpr uint32_t kOutputVectorSubVariant = 0x00000200;

inline constexpr uint32_t kOutputAutoConnect = 0x80000000;
