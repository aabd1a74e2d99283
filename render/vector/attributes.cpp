/*
 * Turns GDI mixes, colours, line attributes and clip rectangles into HP-GL/2 commands, recording
 * in dev->writer.attributes what was last sent so that a repeated setting can be skipped. Colours
 * are resolved to RGB first and toned only on their way out. Line attributes are first gathered in
 * a LinePlan in device pixels, by a geometric or a cosmetic route, and then passed to the setters
 * for end, join, width and line type. The width and line type setters do not compare with the
 * cache themselves; SetLineAttributes does it for them.
 */
#include "render/vector/attributes.h"

#include "render/core/palettes.h"
#include "render/output/format.h"
#include "render/output/transform.h"
#include "render/output/writer.h"
#include "render/vector/brushes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace tzvector {
namespace {

using tzrender::FormatArg;
using tzrender::PenAttributes;
using tzrender::PlotWriter;

// In the merge cache this means merge control is off, in the clip cache that no window is set.
constexpr LONG kUnknown = -1;
constexpr LONG kMaxDashes = 20;
constexpr LONG kMixCopy = 13;
constexpr LONG kRopPatCopy = 240;
constexpr LONG kRopSrcCopy = 204;
constexpr LONG kNoJoin = 5;
constexpr LONG kButt = 0;
constexpr LONG kMicrometresPerInch = 25400;
constexpr ULONG kWhite = 0xFFFFFF;

// Merge values of the 16 mixes: pen form, source form.
struct MixMerge {
    LONG pen;
    LONG source;
};
// Indexed by mix - 1: mix 13, a plain copy, reads entry 12 and gives 240 for a pen or 204 for a
// source.
constexpr MixMerge kMixMerges[16] = {
    {0, 0},     {5, 17},    {10, 34},   {15, 51},   {80, 68},   {85, 85},   {90, 102},  {95, 119},
    {160, 136}, {165, 153}, {170, 170}, {175, 187}, {240, 204}, {245, 221}, {250, 238}, {255, 255},
};

// GDI's joins and ends as the plotter's.
constexpr LONG kGeometricJoins[] = {3, 4, 1}; // JOIN_ROUND, JOIN_BEVEL, JOIN_MITER
constexpr LONG kGeometricEnds[] = {3, 1, 0};  // ENDCAP_ROUND, ENDCAP_SQUARE, ENDCAP_BUTT

// Formats into the writer's one scratch buffer, so each call overwrites the text of the one
// before.
void PutFormatted(DevData* dev, const CHAR* format, std::initializer_list<FormatArg> values) {
    PlotWriter* w = &dev->writer;
    tzrender::FormatCmd(w->pen.scratch, tzrender::kScratchSize, format, values);
    tzrender::PutCmd(w, w->pen.scratch);
}

// At least 1, because SetPenWidth and SetLineType divide by it.
LONG Resolution(const DevData* dev) {
    return static_cast<LONG>(std::max<DWORD>(dev->writer.transform.gdiResolution, 1));
}

// FLOATL can be declared as an integer that carries a float's bits, so the bits are copied; a cast
// would convert the number instead.
float FloatOf(FLOATL value) {
    float f = 0;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

void SendMerge(DevData* dev, LONG value) {
    dev->writer.attributes.merge = value;
    if (value == kUnknown) {
        tzrender::PutCmd(&dev->writer, ";MC0");
    } else {
        PutFormatted(dev, ";MC1,%d", {value});
    }
}

bool Rgb24(const DevData* dev) {
    return (dev->colourMode & kColourModeSurfaceMask) == kColourModeRgb24;
}

// The colour the pen takes: the value itself on a 24-bit surface, else the device colour
// table's entry (its first entry for an index beyond it or no colour).
ULONG ResolvedColour(const DevData* dev, bool known, ULONG colour) {
    if (Rgb24(dev)) {
        return known ? colour : 0;
    }
    // Must come before the lookup below, whose fallback reads entry 0 and so needs a table with at
    // least one entry.
    if (dev->paletteEntries == nullptr || dev->paletteCount == 0) {
        return 0;
    }
    return known && colour < dev->paletteCount ? dev->paletteEntries[colour]
                                               : dev->paletteEntries[0];
}

// ";PC" with the colour's red, green and blue, through the tone tables when `toned` and the
// surface is not thresholded to monochrome: grey through the grey table, others per channel.
void PutPen(DevData* dev, LONG pen, ULONG colour, bool toned) {
    BYTE r = tzrender::RedOf(colour);
    BYTE g = tzrender::GreenOf(colour);
    BYTE b = tzrender::BlueOf(colour);
    const bool thresholded = (dev->colourMode & kColourModeSurfaceMask) == kColourModeMonochrome;
    if (toned && !thresholded) {
        // One table for all three channels keeps a grey neutral: 128, 128, 128 becomes lut[0][128]
        // three times, where separate channel tables could tint it.
        if (r == g && g == b) {
            r = g = b = dev->lut[0][r];
        } else {
            r = dev->lut[1][r];
            g = dev->lut[2][g];
            b = dev->lut[3][b];
        }
    }
    PutFormatted(dev, ";PC%d,%l,%l,%l", {pen, r, g, b});
}

// Pens 1-3 only, sent when the colour differs from the cache; the line pens are corrected
// only with the job's line-colour correction.
void SetResolvedPen(DevData* dev, ULONG colour, LONG pen) {
    // Also keeps the cache index in range: pens 1 to 3 use entries 0 to 2.
    if (pen < 1 || pen > 3) {
        return;
    }
    // The cache holds the resolved colour before toning, so the comparison does not depend on the
    // tone tables.
    DWORD& cached = dev->writer.attributes.penColours[pen - 1];
    if (colour == cached) {
        return;
    }
    PutPen(dev, pen, colour, dev->adjustMode != 0 || pen == 1);
    cached = colour;
}

// A geometric length in world units as device pixels by the transform's kind; at least 1.
LONG DeviceLength(float length, ULONG kind, const XFORML& m) {
    LONG pixels = 1;
    switch (kind) {
    case GX_IDENTITY:
    case GX_OFFSET:
        pixels = static_cast<LONG>(length);
        break;
    case GX_SCALE:
        pixels = static_cast<LONG>(length * FloatOf(m.eM11));
        break;
    case GX_GENERAL: {
        // The length of the vector made by both products, rounded up: length 2 with eM11 1.5 and
        // eM21 2 gives 3 and 4, hence 5. The squares are summed in 64 bits because they can exceed
        // a LONG.
        const auto a = static_cast<int64_t>(length * FloatOf(m.eM11));
        const auto b = static_cast<int64_t>(length * FloatOf(m.eM21));
        pixels = CeilSqrt(a * a + b * b);
        break;
    }
    default:
        break;
    }
    // Truncation can give 0 for a thin line or a short dash, and an unlisted kind keeps the
    // initial 1.
    return std::max<LONG>(pixels, 1);
}

// What a line needs, before anything is sent. The defaults describe a solid line with butt ends
// and no join; a count of 0 means solid.
struct LinePlan {
    LONG join = kNoJoin;
    LONG miterLimit = 0;
    LONG end = kButt;
    LONG width = 0;
    LONG dashes[kMaxDashes] = {};
    LONG count = 0;

    // Entries past the twentieth are dropped; a leading zero for a starting gap takes one of the
    // places.
    void Dash(LONG length) {
        if (count < kMaxDashes) {
            dashes[count++] = length;
        }
    }
};

void PlanGeometric(const LINEATTRS& line, XFORMOBJ* transform, LinePlan* plan) {
    plan->join = line.iJoin <= JOIN_MITER ? kGeometricJoins[line.iJoin] : kNoJoin;
    if (line.iJoin == JOIN_MITER) {
        // In hundredths, truncated: a limit of 2.5 becomes 250, which SetLineJoin splits again.
        plan->miterLimit = static_cast<LONG>(FloatOf(line.eMiterLimit) * 100);
    }
    plan->end = line.iEndCap <= ENDCAP_BUTT ? kGeometricEnds[line.iEndCap] : kButt;
    XFORML m = {};
    const ULONG kind = transform != nullptr ? XFORMOBJ_iGetXform(transform, &m) : GX_IDENTITY;
    plan->width = DeviceLength(FloatOf(line.elWidth.e), kind, m);
    if (line.pstyle == nullptr || line.cstyle == 0) {
        return;
    }
    // Entries alternate dash and gap, so a zero dash in front turns the first style entry into a
    // gap: 5, 3 becomes 0, 5, 3. It bypasses DeviceLength, which would raise it to 1.
    if ((line.fl & LA_STARTGAP) != 0) {
        plan->Dash(0);
    }
    for (ULONG i = 0; i < line.cstyle; ++i) {
        plan->Dash(DeviceLength(FloatOf(line.pstyle[i].e), kind, m));
    }
}

void PlanCosmetic(const DevData* dev, const LINEATTRS& line, LinePlan* plan) {
    // A cosmetic width is the integer member of the union, already in pixels; the geometric route
    // reads the float member.
    plan->width = line.elWidth.l;
    const bool gapFirst = (line.fl & LA_STARTGAP) != 0;
    // One pixel on, one off; the style array is not consulted.
    if ((line.fl & LA_ALTERNATE) != 0) {
        if (gapFirst) {
            plan->Dash(0);
        }
        plan->Dash(1);
        plan->Dash(1);
        return;
    }
    if (line.pstyle == nullptr || line.cstyle == 0) {
        return;
    }
    // A style unit is R / 25 pixels, the device's style step.
    const auto unit = static_cast<LONG>(static_cast<float>(Resolution(dev)) / 25.0f);
    if (gapFirst) {
        plan->Dash(0);
    }
    for (ULONG i = 0; i < line.cstyle; ++i) {
        // At a resolution of 600 the unit is 24 pixels, so a style entry of 3 becomes 72.
        plan->Dash(line.pstyle[i].l * unit);
    }
}

} // namespace

// The floating-point root is only a first guess, and the loops correct it in exact integers: 26
// starts at 5, and as 25 is less than 26 ends at 6. The value must not be negative.
LONG CeilSqrt(int64_t value) {
    auto n = static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
    while (n * n < value) {
        ++n;
    }
    while (n > 0 && (n - 1) * (n - 1) >= value) {
        --n;
    }
    return static_cast<LONG>(n);
}

void SetMergeFromMix(DevData* dev, ULONG mix, bool penForm) {
    const LONG value = mix >= 1 && mix <= 16
                           ? (penForm ? kMixMerges[mix - 1].pen : kMixMerges[mix - 1].source)
                           : kUnknown;
    const LONG cached = dev->writer.attributes.merge;
    // Copying with merge control off counts as already set. After another merge value, copy goes
    // out as an explicit 240 or 204 rather than by switching merge control off.
    if (value == cached || (mix == kMixCopy && cached == kUnknown)) {
        return;
    }
    SendMerge(dev, value);
}

void SetMerge(DevData* dev, LONG rop) {
    const LONG cached = dev->writer.attributes.merge;
    if (rop == cached || ((rop == kRopPatCopy || rop == kRopSrcCopy) && cached == kUnknown)) {
        return;
    }
    SendMerge(dev, rop);
}

void SetPenColour(DevData* dev, BRUSHOBJ* brush, LONG pen) {
    ULONG value = 0;
    // A brush without a colour still sets the pen, to the fallback ResolvedColour picks.
    const bool known = BrushColour(brush, &value);
    SetResolvedPen(dev, ResolvedColour(dev, known, value), pen);
}

void SetPenColourOf(DevData* dev, ULONG colour, LONG pen) {
    SetResolvedPen(dev, ResolvedColour(dev, true, colour), pen);
}

// The cache entry of pens 1 to 3 keeps its old colour here, so ForgetPenColours has to follow
// before those pens are set normally again.
void SendPatternPen(DevData* dev, LONG pen, ULONG colour) {
    if (!Rgb24(dev)) {
        const bool inTable = dev->paletteEntries != nullptr && colour < dev->paletteCount;
        colour = inTable ? dev->paletteEntries[colour] : kWhite;
    }
    PutPen(dev, pen, colour, true);
}

void ForgetPenColours(DevData* dev) {
    std::fill(std::begin(dev->writer.attributes.penColours),
              std::end(dev->writer.attributes.penColours), tzrender::kNoPenColour);
}

void SelectPen(DevData* dev, LONG pen) {
    if (dev->writer.attributes.selectedPen == pen) {
        return;
    }
    PutFormatted(dev, ";SP%d", {pen});
    dev->writer.attributes.selectedPen = pen;
}

void SetPenWidth(DevData* dev, LONG tenths) {
    const LONG r = Resolution(dev);
    // Micrometres, multiplied in 64 bits because a LONG would overflow from about 84,500 tenths.
    // At 600, 10 tenths give 42, one more below makes 43, and the command reads PW0.043.
    LONG m = static_cast<LONG>(int64_t{tenths} * kMicrometresPerInch / r / 10);
    if (m <= 0) {
        // A width that comes to nothing is replaced by one device pixel.
        m = kMicrometresPerInch / r;
    }
    // The division truncated, so one more micrometre keeps the line from being thinner than asked.
    m += 1;
    PutFormatted(dev, ";PW%d.%d%d%d", {m / 1000, m / 100 % 10, m / 10 % 10, m % 10});
    dev->writer.attributes.width = tenths;
}

void SetLineType(DevData* dev, const LONG* dashes, LONG count) {
    PenAttributes& a = dev->writer.attributes;
    // Keeps the copy below within the cached array.
    count = std::clamp<LONG>(count, 0, kMaxDashes);
    a.dashCount = count;
    std::fill(std::begin(a.dashes), std::end(a.dashes), 0);
    std::copy(dashes, dashes + count, a.dashes);
    if (count == 0) {
        tzrender::PutCmd(&dev->writer, ";LT");
        return;
    }
    // Defines line type 8 piece by piece: the entries follow as further parameters of this
    // instruction, so nothing else may be sent until the loop ends.
    PutFormatted(dev, ";UL8", {});
    int64_t sum = 0;
    for (LONG i = 0; i < count; ++i) {
        PutFormatted(dev, ",%l", {dashes[i]});
        sum += dashes[i];
    }
    // The pattern's total length in hundredths of a millimetre: 60 pixels at 600 give 254, sent as
    // 2.54. The final 1 of LT marks the length as millimetres.
    const auto b = static_cast<LONG>(sum * 2540 / Resolution(dev));
    PutFormatted(dev, ";LT8,%l.%l%l,1", {b / 100, b / 10 % 10, b % 10});
}

void SetLineEnd(DevData* dev, LONG end) {
    constexpr const CHAR* kEnds[] = {";LA1,1", ";LA1,2", ";LA1,3", ";LA1,4"};
    // Any other value becomes butt, which also keeps the index inside kEnds.
    end = end >= 1 && end <= 3 ? end : kButt;
    if (dev->writer.attributes.lineEnd == end) {
        return;
    }
    tzrender::PutCmd(&dev->writer, kEnds[end]);
    dev->writer.attributes.lineEnd = end;
}

void SetLineJoin(DevData* dev, LONG join, LONG miterLimit) {
    PenAttributes& a = dev->writer.attributes;
    miterLimit = std::max<LONG>(miterLimit, 0);
    join = join >= 0 && join <= 4 ? join : kNoJoin;
    // The miter limit matters only for joins 0 and 1; for the others a different limit is no
    // reason to send again.
    if (a.lineJoin == join && (join >= 2 || a.miterLimit == miterLimit)) {
        return;
    }
    PutFormatted(dev, ";LA2,%d", {join + 1});
    a.lineJoin = join;
    // The cached limit stays as last sent, which does no harm: going back to a mitered join
    // changes the join and so sends the limit anew.
    if (join >= 2) {
        return;
    }
    // Continues the LA instruction begun above, so no command may come between. A limit of 1000 is
    // sent as 10, and 250 as 2.50.
    if (miterLimit % 100 == 0) {
        PutFormatted(dev, ",3,%l", {miterLimit / 100});
    } else {
        PutFormatted(dev, ",3,%l.%l%l", {miterLimit / 100, miterLimit / 10 % 10, miterLimit % 10});
    }
    a.miterLimit = miterLimit;
}

void SetLineAttributes(DevData* dev, const LINEATTRS* line, XFORMOBJ* transform) {
    if (line == nullptr) {
        return;
    }
    LinePlan plan;
    if ((line->fl & LA_GEOMETRIC) != 0) {
        PlanGeometric(*line, transform, &plan);
    } else {
        PlanCosmetic(dev, *line, &plan);
    }
    SetLineEnd(dev, plan.end);
    SetLineJoin(dev, plan.join, plan.miterLimit);
    const PenAttributes& a = dev->writer.attributes;
    // The plan counts whole pixels and the cache tenths: a width of 3 is compared with 30.
    if (a.width != plan.width * 10) {
        SetPenWidth(dev, plan.width * 10);
    }
    // The counts are compared first, so that only entries in use are looked at.
    if (a.dashCount != plan.count || !std::equal(plan.dashes, plan.dashes + plan.count, a.dashes)) {
        SetLineType(dev, plan.dashes, plan.count);
    }
}

void SetClipWindow(DevData* dev, const RECTL* rect) {
    PlotWriter* w = &dev->writer;
    LONG* cached = w->attributes.clipWindow;
    if (rect != nullptr) {
        // The mapping may swap or mirror the corners, so the window is rebuilt from the smaller
        // and larger coordinates. Clamping at 0 also keeps a real window from looking like
        // kUnknown.
        const POINTL a = tzrender::ToPlotter(w->transform, rect->left, rect->top);
        const POINTL b = tzrender::ToPlotter(w->transform, rect->right, rect->bottom);
        const LONG window[4] = {
            std::max<LONG>(std::min(a.x, b.x), 0), std::max<LONG>(std::min(a.y, b.y), 0),
            std::max<LONG>(std::max(a.x, b.x), 0), std::max<LONG>(std::max(a.y, b.y), 0)};
        if (std::equal(window, window + 4, cached)) {
            return;
        }
        std::copy(window, window + 4, cached);
        tzrender::PutCmdQuad(w, ";IW", window[0], window[1], window[2], window[3]);
        return;
    }
    // One entry is enough to tell, since a real window holds no negative value.
    if (cached[0] == kUnknown) {
        return;
    }
    // Done for both branches below, so a second request to remove the window sends nothing even on
    // a joined plot.
    std::fill(cached, cached + 4, kUnknown);
    if ((dev->outputMethod & kOutputAutoConnect) == 0) {
        tzrender::PutCmd(w, ";IW");
        return;
    }
    // On a joined plot the page's own area stays the window.
    const POINTL a = tzrender::ToPlotter(w->transform, dev->origin.x, dev->origin.y);
    const POINTL b = tzrender::ToPlotter(w->transform, dev->farCorner.x, dev->farCorner.y);
    // Only the extent counts, whichever way the axes run: corners (100, 900) and (700, 100) give a
    // window of 600 by 800.
    tzrender::PutCmdQuad(w, ";IW", 0, 0, std::abs(b.x - a.x), std::abs(b.y - a.y));
}

SavedPen SavePenState(const DevData* dev) {
    return {dev->writer.pen.lastAction, dev->writer.pen.position};
}

void RestorePenState(DevData* dev, const SavedPen& saved) {
    // With vectorOutput at 0 the saved state is ignored and the writer's pen state stays as it is.
    if (dev->writer.pen.vectorOutput == 0) {
        return;
    }
    dev->writer.pen.lastAction = saved.lastAction;
    dev->writer.pen.position = saved.position;
    dev->writer.pen.peClosed |= 1;
}

} // namespace tzvector
