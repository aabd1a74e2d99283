// The device context's text: characters placed along the baseline by the spacing array, or by
// an estimate of their advance without one, aligned as the text alignment says; the glyphs are
// the host's, at the font's em height on the page.
#include "emfdc.h"

#include <cmath>

namespace tzhost::emf {
namespace {

constexpr uint32_t kUpdateCp = 1;
constexpr uint32_t kAlignMask = 6; // TA_LEFT 0, TA_RIGHT 2, TA_CENTER 6
constexpr uint32_t kRight = 2;
constexpr uint32_t kCentre = 6;
constexpr uint32_t kVerticalMask = 24; // TA_TOP 0, TA_BOTTOM 8, TA_BASELINE 24
constexpr uint32_t kBottom = 8;
constexpr uint32_t kBaseline = 24;
constexpr uint32_t kEtoOpaque = 2;
constexpr BYTE kPatCopy = 0xF0;
constexpr uint32_t kEtoPdy = 0x2000;
// A positive font height is the cell's: ascent and descent, about this many em.
constexpr double kCellPerEm = 1.15;
constexpr double kAscent = 0.9; // em
constexpr double kDescent = 0.25;
constexpr double kAdvance = 0.55;  // em, a character's advance without a spacing array
constexpr double kDefaultEm = 423; // 12 points in 0.01 mm, for a font of no height
constexpr double kTenthDegree = 3.14159265358979323846 / 1800;
constexpr LONG kFullCircle = 3600; // tenths of a degree

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The record's characters as code points: UTF-16 (unpaired surrogates become U+FFFD) or, for
// the ANSI record, bytes of Latin-1.
std::vector<char32_t> CodePoints(const tzemf::Text& t) {
    std::vector<char32_t> out;
    if (t.type == tzemf::kExtTextOutA) {
        out.assign(t.chars.begin(), t.chars.end());
        return out;
    }
    for (uint32_t i = 0; i < t.count; ++i) {
        const char32_t u = t.chars[2 * i] | t.chars[2 * i + 1] << 8;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < t.count) {
            const char32_t v = t.chars[2 * i + 2] | t.chars[2 * i + 3] << 8;
            if (v >= 0xDC00 && v < 0xE000) {
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                out.push_back(0); // the pair's second unit keeps its place in the spacing
                ++i;
                continue;
            }
        }
        out.push_back(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
    }
    return out;
}

// The record's characters as UTF-16 units (the ANSI record's bytes as Latin-1).
std::u16string Units(const tzemf::Text& t) {
    std::u16string units;
    if (t.type == tzemf::kExtTextOutA) {
        units.assign(t.chars.begin(), t.chars.end());
        return units;
    }
    for (uint32_t i = 0; i < t.count; ++i) {
        units.push_back(static_cast<char16_t>(t.chars[2 * i] | t.chars[2 * i + 1] << 8));
    }
    return units;
}

} // namespace

void EmfDc::OnText(const tzemf::Text& t) {
    const std::vector<char32_t> chars = CodePoints(t);
    if ((t.options & kEtoOpaque) != 0) {
        canvas_.FillRect(PageRect(t.rect), Brush{FromRef(state_.backColour)}, state_.clip,
                         kPatCopy);
    }
    if (chars.empty()) {
        return;
    }
    const bool updateCp = (state_.textAlign & kUpdateCp) != 0;
    const DPoint reference =
        updateCp ? state_.current : DPoint{double(t.reference.x), double(t.reference.y)};

    // The baseline's direction and the text's up on the page, and its scale along each.
    const double angle = state_.font.escapement * kTenthDegree;
    const DPoint along = {std::cos(angle), -std::sin(angle)};
    const DPoint up = {-along.y, -along.x};
    const DPoint pageAlong = {toPage_.a * along.x + toPage_.c * along.y,
                              toPage_.b * along.x + toPage_.d * along.y};
    const DPoint pageUp = {toPage_.a * up.x + toPage_.c * up.y,
                           toPage_.b * up.x + toPage_.d * up.y};
    const double alongScale = std::hypot(pageAlong.x, pageAlong.y);
    const double upScale = std::hypot(pageUp.x, pageUp.y);
    if (!(alongScale > 0) || !(upScale > 0)) {
        return;
    }
    const DPoint dir = {pageAlong.x / alongScale, pageAlong.y / alongScale};
    // Text stands upright on the page: up is a quarter turn from the baseline's direction.
    const DPoint rise = {dir.y, -dir.x};
    const int32_t h = state_.font.height;
    const double em = (h < 0   ? -double(h) * upScale
                       : h > 0 ? h / kCellPerEm * upScale
                               : kDefaultEm * std::abs(placement_.scaleY));

    // The text in its own face where the host has fonts: laid out by the font's advances, or
    // placed by the spacing array.
    const std::u16string units = Units(t);
    FONTOBJ* font = fonts_.Realise(PageFont(upScale, alongScale, dir));
    double endX = 0, endY = 0;
    const bool laid = font != nullptr && Measure(font, units, &endX, &endY);

    std::vector<double> advances(chars.size());
    const std::size_t step = (t.options & kEtoPdy) != 0 ? 8 : 4;
    double width = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        advances[i] = t.dx.empty()
                          ? (chars[i] == 0 ? 0 : kAdvance * em)
                          : static_cast<int32_t>(tzemf::Le32(t.dx.data() + step * i)) * alongScale;
        width += advances[i];
    }
    if (laid && t.dx.empty()) {
        width = std::hypot(endX, endY);
    }
    DPoint origin = toPage_(reference);
    const uint32_t horizontal = state_.textAlign & kAlignMask;
    const double shift = horizontal == kCentre ? width / 2 : horizontal == kRight ? width : 0;
    const uint32_t vertical = state_.textAlign & kVerticalMask;
    const double lift = vertical == kBaseline ? 0
                        : vertical == kBottom ? kDescent * em
                                              : -kAscent * em;
    origin = {origin.x - dir.x * shift + rise.x * lift, origin.y - dir.y * shift + rise.y * lift};
    if (updateCp) {
        state_.current.x += (horizontal == kRight ? -1 : 1) * width / alongScale * along.x;
        state_.current.y += (horizontal == kRight ? -1 : 1) * width / alongScale * along.y;
    }

    const Rgb colour = FromRef(state_.textColour);
    if (laid && t.dx.empty()) {
        canvas_.Glyphs(font, units, origin, colour, state_.clip);
        return;
    }
    if (laid) {
        // Each character at its place by the spacing array; a surrogate pair's second unit
        // has an advance but no glyph of its own.
        double at = 0;
        for (std::size_t i = 0; i < units.size() && i < advances.size(); ++i) {
            const std::size_t length = chars[i] >= 0x10000 ? 2 : 1;
            if (chars[i] != ' ' && chars[i] != 0) {
                canvas_.Glyphs(font, units.substr(i, length),
                               {origin.x + dir.x * at, origin.y + dir.y * at}, colour, state_.clip);
            }
            at += advances[i];
        }
        return;
    }
    if (t.dx.empty() && angle == 0) {
        std::string utf8;
        for (char32_t c : chars) {
            if (c != 0) {
                AppendUtf8(c, utf8);
            }
        }
        canvas_.Text(origin, utf8, em, colour, state_.clip);
        return;
    }
    // Each character at its own place along the baseline.
    double at = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != 0 && chars[i] != ' ') {
            std::string utf8;
            AppendUtf8(chars[i], utf8);
            canvas_.Text({origin.x + dir.x * at, origin.y + dir.y * at}, utf8, em, colour,
                         state_.clip);
        }
        at += advances[i];
    }
}

LOGFONTW EmfDc::PageFont(double up, double along, DPoint direction) const {
    const FontObject& font = state_.font;
    LOGFONTW f = {};
    f.lfHeight = font.height != 0 ? PagePixel(font.height * up)
                                  : -PagePixel(kDefaultEm * std::abs(placement_.scaleY));
    f.lfWidth = PagePixel(std::abs(double(font.width)) * along);
    const double angle = std::atan2(-direction.y, direction.x) / kTenthDegree;
    const LONG escapement = (PagePixel(angle) % kFullCircle + kFullCircle) % kFullCircle;
    f.lfEscapement = escapement;
    f.lfOrientation = escapement + (font.orientation - font.escapement) % kFullCircle;
    f.lfWeight = font.weight;
    f.lfItalic = font.italic ? 1 : 0;
    const std::size_t length = std::min<std::size_t>(font.face.size(), LF_FACESIZE - 1);
    for (std::size_t i = 0; i < length; ++i) {
        f.lfFaceName[i] = font.face[i];
    }
    return f;
}

} // namespace tzhost::emf
