/*
 * Puts the HP-GL/2 state back to its default values at two depths. Initialise runs SetDefaults and
 * then resets what that leaves alone, ending with the palette. SetDefaultPalette can also be used
 * by itself for another number of pens.
 */
#include "hpgl_state.h"

namespace tzjobview {
namespace {

constexpr uint32_t kDefaultColours[kDefaultPens] = {
    0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF,
};
constexpr double kDefaultWidthMm = 0.35;
constexpr int kSymbolSetRoman8 = 277;

} // namespace

// Pens beyond the table are black: with 16 pens, 8 to 15 are. With 4, only the first four colours
// are used. The widths are millimetres, so relativeWidths has to be cleared with them.
void SetDefaultPalette(HpglState& state, int pens) {
    state.palette.assign(static_cast<std::size_t>(pens), 0x000000);
    for (int pen = 0; pen < pens && pen < kDefaultPens; ++pen) {
        state.palette[static_cast<std::size_t>(pen)] = kDefaultColours[pen];
    }
    state.widths.assign(static_cast<std::size_t>(pens), kDefaultWidthMm);
    state.relativeWidths = false;
}

void SetDefaults(HpglState& state) {
    state.anchor = {};
    state.scaling = false;
    // Scale 1 and offset 0 make user units equal to plotter units.
    state.scaleX = state.scaleY = 1;
    state.offsetX = state.offsetY = 0;
    state.window.reset();
    state.polygonMode = false;
    state.polygon.clear();
    state.lineType = state.previousLineType = std::nullopt;
    state.patternLength = 4;
    state.patternAbsolute = false;
    for (auto& type : state.userLineTypes) {
        type.clear();
    }
    state.cap = CAIRO_LINE_CAP_BUTT;
    state.join = CAIRO_LINE_JOIN_MITER;
    state.miterLimit = 5;
    state.rop = 252;
    state.transparent = true;
    state.fill = FillKind::Solid;
    state.fillSpacing = state.fillAngle = 0;
    state.shading = 100;
    state.rasterFillIndex = 1;
    state.rasterFills = {};
    state.charWidth = 0.187;
    state.charHeight = 0.269;
    state.run = 1;
    state.rise = 0;
    state.vertical = false;
    state.labelOrigin = 1;
    state.slant = 0;
    state.standardSet = state.alternateSet = kSymbolSetRoman8;
    state.alternate = false;
    state.relative = false;
}

void Initialise(HpglState& state, const Point& hardClipFarCorner) {
    SetDefaults(state);
    state.rotation = 0;
    state.p1 = {};
    state.p2 = hardClipFarCorner;
    state.pen = {};
    state.penDown = false;
    // Pen 1 exists in the palette of kDefaultPens set next, where it is black.
    state.selected = 1;
    SetDefaultPalette(state, kDefaultPens);
}

} // namespace tzjobview
