// The font of a label: the baseline's direction and the character height from the font's
// transform, and per character the commands that set direction, slant, font and size, each sent
// only when it changes.
#include "render/vector/labels.h"

#include "render/output/format.h"
#include "render/output/transform.h"
#include "render/output/writer.h"
#include "render/vector/attributes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace tzvector {
namespace {

using tzrender::FormatArg;
using tzrender::LabelState;

constexpr LONG kTenthsMmPerInch = 254;
constexpr LONG kDirectionLimit = 10000;
constexpr LONG kNotionalUnitsDefault = 100;
// The baseline is measured over the longest of these steps that the transform can take.
constexpr LONG kBaselineSteps[] = {10000, 1000, 100, 10, 1};

constexpr WORD kSymbolSetMask = 0x00FF;
constexpr WORD kStandardSelected = 0x0100;
constexpr WORD kRoman8 = 1;   // ";SD1,11"
constexpr WORD kKatakana = 2; // ";SD1,43"
constexpr WORD kFontsDefined = kStandardSelected | kRoman8;

void PutFormatted(DevData* dev, const CHAR* format, std::initializer_list<FormatArg> values) {
    tzrender::PlotWriter* w = &dev->writer;
    tzrender::FormatCmd(w->pen.scratch, tzrender::kScratchSize, format, values);
    tzrender::PutCmd(w, w->pen.scratch);
}

// The device step of the notional baseline.
POINTL BaselineStep(XFORMOBJ* transform) {
    for (const LONG step : kBaselineSteps) {
        POINTL points[2] = {{0, 0}, {step, 0}};
        if (transform != nullptr &&
            XFORMOBJ_bApplyXform(transform, XF_LTOL, 2, points, points) != FALSE) {
            return {points[1].x - points[0].x, points[1].y - points[0].y};
        }
    }
    return {1, 0};
}

// Both components below the limit, the direction kept.
POINTL Reduced(POINTL d) {
    while (std::abs(d.x) >= kDirectionLimit || std::abs(d.y) >= kDirectionLimit) {
        d.x /= 10;
        d.y /= 10;
    }
    return d.x == 0 && d.y == 0 ? POINTL{1, 0} : d;
}

// A device direction on the plotter: the page's orientation without its scale and origin.
POINTL Oriented(const DevData* dev, POINTL d) {
    tzrender::PlotTransform unit = dev->writer.transform;
    unit.unitsPerInch = std::max<DWORD>(unit.gdiResolution, 1);
    unit.gdiResolution = unit.unitsPerInch;
    const POINTL origin = tzrender::ToPlotter(unit, 0, 0);
    const POINTL end = tzrender::ToPlotter(unit, d.x, d.y);
    return {end.x - origin.x, end.y - origin.y};
}

// The length of the notional vector (0, units) on the device, 28.4.
LONG DeviceLength(XFORMOBJ* transform, LONG units) {
    POINTL points[2] = {{0, 0}, {0, units}};
    if (transform == nullptr ||
        XFORMOBJ_bApplyXform(transform, XF_LTOFX, 2, points, points) == FALSE) {
        return 0;
    }
    const int64_t dx = int64_t{points[1].x} - points[0].x;
    const int64_t dy = int64_t{points[1].y} - points[0].y;
    return CeilSqrt(dx * dx + dy * dy);
}

bool VerticalFace(const IFIMETRICS* metrics) {
    const PTRDIFF at = metrics->dpwszFaceName;
    if (at < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) ||
        at + static_cast<PTRDIFF>(sizeof(WCHAR)) > static_cast<PTRDIFF>(metrics->cjThis)) {
        return false;
    }
    const auto* name = reinterpret_cast<const BYTE*>(metrics) + at;
    return (name[0] | name[1] << 8) == '@';
}

// A zero component becomes a unit step of the other's sign, as the plotter reads ";DI".
POINTL LabelDirection(LONG run, LONG rise) {
    if (rise == 0) {
        return {run < 0 ? -1 : 1, 0};
    }
    if (run == 0) {
        return {0, rise < 0 ? -1 : 1};
    }
    return {run, rise};
}

void SetDirection(DevData* dev, bool verticalWriting, const LabelFont& font) {
    LabelState& state = dev->writer.labels;
    POINTL d = {font.run, font.rise};
    if (verticalWriting) {
        if ((state.flags & kLabelVertical) == 0) {
            tzrender::PutCmd(&dev->writer, ";DV1");
            tzrender::PutCmd(&dev->writer, ";LO3");
            state.flags |= kLabelVertical;
        }
        d = {-font.rise, font.run};
    } else if ((state.flags & kLabelVertical) != 0) {
        tzrender::PutCmd(&dev->writer, ";DV");
        tzrender::PutCmd(&dev->writer, ";LO1");
        state.flags &= ~kLabelVertical;
    }
    d = LabelDirection(d.x, d.y);
    if (state.fonts != 0 && d.x == state.direction[0] && d.y == state.direction[1]) {
        return;
    }
    tzrender::PutCmdPair(&dev->writer, ";DI", d.x, d.y);
    state.direction[0] = d.x;
    state.direction[1] = d.y;
}

// Italic leans the characters forward; turned upright in vertical writing, backward.
void SetSlant(DevData* dev, bool italic, bool verticalWriting) {
    LabelState& state = dev->writer.labels;
    if (!italic) {
        if ((state.flags & kLabelSlanted) != 0) {
            tzrender::PutCmd(&dev->writer, ";SL");
            state.flags &= ~kLabelSlanted;
        }
        return;
    }
    const WORD wanted = verticalWriting ? kLabelSlantDown : kLabelSlantUp;
    if ((state.flags & wanted) == 0) {
        tzrender::PutCmd(&dev->writer, verticalWriting ? ";SL-0.58" : ";SL0.58");
        state.flags = static_cast<WORD>((state.flags & ~kLabelSlanted) | wanted);
    }
}

// The standard font with the symbol set, selected.
void SelectStandard(DevData* dev, WORD symbolSet) {
    LabelState& state = dev->writer.labels;
    if ((state.fonts & kStandardSelected) == 0) {
        tzrender::PutCmd(&dev->writer, ";SS");
        state.fonts |= kStandardSelected;
    }
    if ((state.fonts & kSymbolSetMask) != symbolSet) {
        tzrender::PutCmd(&dev->writer, symbolSet == kRoman8 ? ";SD1,11" : ";SD1,43");
        state.fonts = static_cast<WORD>((state.fonts & ~kSymbolSetMask) | symbolSet);
    }
}

void SelectFont(DevData* dev, CharKind kind) {
    LabelState& state = dev->writer.labels;
    if (state.fonts == 0) {
        tzrender::PutCmd(&dev->writer, ";SD1,11");
        tzrender::PutCmd(&dev->writer, ";AD1,1611");
        tzrender::PutCmd(&dev->writer, ";SS");
        state.fonts = kFontsDefined;
    }
    switch (kind) {
    case CharKind::Double:
        tzrender::PutCmd(&dev->writer, ";SA;LM1");
        state.fonts &= ~kStandardSelected;
        break;
    case CharKind::Single:
        SelectStandard(dev, kRoman8);
        break;
    case CharKind::UpperHalf:
        SelectStandard(dev, kKatakana);
        break;
    }
}

// Width and height in centimetres with two decimals.
void SetSize(DevData* dev, LONG width, LONG height) {
    LabelState& state = dev->writer.labels;
    if (width == state.size[0] && height == state.size[1]) {
        return;
    }
    PutFormatted(
        dev, ";SI%l.%l%l,%l.%l%l",
        {width / 100, width % 100 / 10, width % 10, height / 100, height % 100 / 10, height % 10});
    state.size[0] = width;
    state.size[1] = height;
}

} // namespace

LONG TenthsMmOfFixed(const DevData* dev, LONG fixed) {
    const auto resolution =
        static_cast<LONG>(std::max<DWORD>(dev->writer.transform.gdiResolution, 1));
    return fixed / 16 * kTenthsMmPerInch / resolution;
}

CharKind CharKindOf(BYTE first) {
    if ((first >= 0x81 && first <= 0x9F) || first >= 0xE0) {
        return CharKind::Double;
    }
    return first >= 0x80 ? CharKind::UpperHalf : CharKind::Single;
}

LabelFont FontSetUp(const DevData* dev, FONTOBJ* font, XFORMOBJ* transform) {
    LabelFont label = {};
    const POINTL direction = Oriented(dev, Reduced(BaselineStep(transform)));
    label.run = direction.x;
    label.rise = direction.y;
    LONG unitsPerEm = kNotionalUnitsDefault;
    if ((font->flFontType & FO_TYPE_DEVICE) == 0) {
        if (const IFIMETRICS* metrics = FONTOBJ_pifi(font)) {
            if (metrics->fwdUnitsPerEm > 0) {
                unitsPerEm = metrics->fwdUnitsPerEm;
            }
            label.vertical = VerticalFace(metrics);
            // A face italic of its own slants too: the plotter's label font has no italic.
            label.italic = (metrics->fsSelection & FM_SEL_ITALIC) != 0;
        }
        label.italic = label.italic || (font->flFontType & FO_SIM_ITALIC) != 0;
    }
    label.height = TenthsMmOfFixed(dev, DeviceLength(transform, unitsPerEm));
    return label;
}

bool SetLabelFont(DevData* dev, CharKind kind, const LabelFont& font, LONG advance) {
    const LONG a = advance;
    const LONG h = font.height;
    LONG width = 0;
    LONG height = 0;
    switch (kind) {
    case CharKind::Double:
        width = (font.vertical ? h : a) * 17 / 20 * 94 / 100;
        height = (font.vertical ? a : h) * 9 / 10 * 94 / 100;
        break;
    case CharKind::Single:
        width = a * 4 / 5;
        height = h * 4 / 5;
        break;
    case CharKind::UpperHalf:
        width = a * 4 / 5 * 100 / 94;
        height = h * 7 / 10 * 100 / 94;
        break;
    }
    // A negative size would print as garbled digits; such a character is not drawn either.
    if (width <= 0 || height <= 0) {
        return false;
    }
    const bool verticalWriting = kind == CharKind::Double && font.vertical;
    SetDirection(dev, verticalWriting, font);
    SetSlant(dev, font.italic, verticalWriting);
    SelectFont(dev, kind);
    SetSize(dev, width, height);
    return true;
}

} // namespace tzvector
