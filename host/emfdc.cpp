// The device context's state: objects, the state stack, map modes and the world transform.
#include "emfdc.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tzhost::emf {
namespace {

// Object indices and saved levels beyond these are taken as damage and ignored.
constexpr uint32_t kMaxObjects = 1 << 16;
constexpr std::size_t kMaxSaved = 1 << 12;
constexpr uint32_t kStockObject = 0x80000000u;

constexpr int32_t kMmIsotropic = 7;
constexpr int32_t kMmAnisotropic = 8;
constexpr uint32_t kMwtIdentity = 1;
constexpr uint32_t kMwtLeftMultiply = 2;
constexpr uint32_t kMwtRightMultiply = 3;
constexpr uint32_t kMwtSet = 4;
constexpr int32_t kArcClockwise = 2;

// 0.01 mm per logical unit of the fixed map modes (MM_LOMETRIC to MM_TWIPS).
constexpr double kFixedModeUnits[] = {10, 1, 25.4, 2.54, 2540.0 / 1440};

// The stock objects by their index (WHITE_BRUSH 0 to DC_PEN 19).
Object Stock(uint32_t index) {
    auto brush = [](BYTE grey) { return Object(BrushObject{false, {grey, grey, grey}, {}}); };
    auto pen = [](tzemf::ColourRef c) {
        PenObject p;
        p.colour = c;
        return Object(p);
    };
    switch (index) {
    case 0:
        return brush(255);
    case 1:
        return brush(192);
    case 2:
        return brush(128);
    case 3:
        return brush(64);
    case 4:
        return brush(0);
    case 5:
        return BrushObject{true, {}, {}};
    case 6:
        return pen(0xFFFFFF);
    case 7:
        return pen(0);
    case 8: {
        PenObject null;
        null.null = true;
        return null;
    }
    // DC_BRUSH and DC_PEN take their starting colours, white and black.
    case 18:
        return brush(255);
    case 19:
        return pen(0);
    default:
        // Indices 10 to 17 give a default font; 9 and those past 19 give an empty object.
        return index >= 10 && index <= 17 ? Object(FontObject{}) : Object();
    }
}

// The result applies x first and y after it: a shift by 10 followed by a doubling has dx = 10 * 2
// + 0 = 20. Swapping the arguments changes the result.
tzemf::Xform Multiply(const tzemf::Xform& x, const tzemf::Xform& y) {
    return {x.m11 * y.m11 + x.m12 * y.m21,      x.m11 * y.m12 + x.m12 * y.m22,
            x.m21 * y.m11 + x.m22 * y.m21,      x.m21 * y.m12 + x.m22 * y.m22,
            x.dx * y.m11 + x.dy * y.m21 + y.dx, x.dx * y.m12 + x.dy * y.m22 + y.dy};
}

// A zero extent on either side gives 1, so the mapping neither divides by zero nor collapses the
// drawing to a line.
double Ratio(int32_t a, int32_t b) {
    return b == 0 || a == 0 ? 1 : double(a) / b;
}

// The pattern as indices into its colours, in the fewest bits that hold them; none for a pattern
// of more colours than a byte tells apart, which fills with its average colour.
std::shared_ptr<const PatternBitmap> PatternOf(const tzemf::Bitmap& bitmap) {
    constexpr std::size_t kMaxColours = 256;
    auto pattern = std::make_shared<PatternBitmap>();
    pattern->width = bitmap.width;
    pattern->height = bitmap.height;
    std::unordered_map<uint32_t, BYTE> indices;
    for (uint32_t px : bitmap.pixels) {
        // Alpha is dropped, so pixels that differ only in alpha share one palette entry.
        const uint32_t rgb = px & 0xFFFFFF;
        auto found = indices.find(rgb);
        if (found == indices.end()) {
            // Tested before a colour is added: 256 colours fit, and the 257th gives up the
            // pattern.
            if (indices.size() == kMaxColours) {
                return nullptr;
            }
            // The map's size before the insertion is the new index, which is also the palette
            // position filled next. The two must grow together.
            found = indices.emplace(rgb, static_cast<BYTE>(indices.size())).first;
            pattern->palette.push_back({static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                        static_cast<BYTE>(rgb)});
        }
        pattern->indices.push_back(found->second);
    }
    const std::size_t colours = pattern->palette.size();
    // 2 colours take 1 bit, 3 take 4 bits and 17 take 8.
    pattern->bits = colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
    return pattern;
}

} // namespace

// A ColourRef has red in its lowest byte, the reverse of the ARGB pixels in bitmaps: 0x0000FF is
// red here.
Rgb FromRef(tzemf::ColourRef c) {
    return {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16)};
}

EmfDc::EmfDc(const EmfPlacement& placement, EmfCanvas& canvas)
    : placement_(placement), canvas_(canvas) {
    // A new device context starts with the black pen and the white brush. std::get throws on
    // another kind of object, so these indices must name a pen and a brush.
    state_.pen = std::get<PenObject>(Stock(7));
    state_.brush = std::get<BrushObject>(Stock(0));
}

void EmfDc::OnHeader(const tzemf::Header& header) {
    header_ = header;
    // Gives hundredths of a millimetre per device pixel, the unit of the header's frame.
    // Micrometres are preferred as the finer measure: 320000 over 1280 pixels gives 320000 / 10 /
    // 1280 = 25. Without a usable size the result is 1, which keeps the later divisions away from
    // zero.
    auto perPixel = [](int32_t micrometres, int32_t millimetres, int32_t pixels) {
        if (pixels <= 0) {
            return 1.0;
        }
        return micrometres > 0   ? micrometres / 10.0 / pixels
               : millimetres > 0 ? millimetres * 100.0 / pixels
                                 : 1.0;
    };
    devicePerFrame_ = perPixel(header.micrometres.cx, header.millimetres.cx, header.device.cx);
    devicePerFrameY_ = perPixel(header.micrometres.cy, header.millimetres.cy, header.device.cy);
    // The count comes from the file, so it is capped before memory is taken. Store enlarges the
    // table when a record uses a higher index.
    objects_.resize(std::min<uint32_t>(header.handles, kMaxObjects));
    UpdateMapping();
}

// Folds the world transform, map mode and placement into toPage_. It has to run after a change to
// any of its inputs, or later points would be placed by the old mapping.
void EmfDc::UpdateMapping() {
    const DcState& s = state_;
    // MM_TEXT and unknown modes keep this scale of one device pixel per unit.
    double sx = 1, sy = 1;
    if (s.mapMode >= 2 && s.mapMode <= 6) {
        // Device pixels per logical unit: MM_LOMETRIC with 25 hundredths of a millimetre per pixel
        // gives 10 / 25 = 0.4. The y scale is negative because y runs up in these modes.
        const double units = kFixedModeUnits[s.mapMode - 2];
        sx = units / devicePerFrame_;
        sy = -units / devicePerFrameY_;
    } else if (s.mapMode == kMmIsotropic || s.mapMode == kMmAnisotropic) {
        sx = Ratio(s.viewportExt.cx, s.windowExt.cx);
        sy = Ratio(s.viewportExt.cy, s.windowExt.cy);
        if (s.mapMode == kMmIsotropic) {
            // Both axes take the smaller scale, and each keeps its own direction: 2 and -3 become
            // 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx), sy = std::copysign(m, sy);
        }
    }
    // World to page space, page space to the reference device, the device to page pixels.
    const tzemf::Xform& w = s.world;
    // Page pixels per device pixel. The frame is already in hundredths of a millimetre, so its
    // corner below is multiplied by the placement's scale alone.
    const double kx = devicePerFrame_ * placement_.scaleX;
    const double ky = devicePerFrameY_ * placement_.scaleY;
    const double ex = ((w.dx - s.windowOrg.x) * sx + s.viewportOrg.x) * kx -
                      header_.frame.left * placement_.scaleX + placement_.left;
    const double ey = ((w.dy - s.windowOrg.y) * sy + s.viewportOrg.y) * ky -
                      header_.frame.top * placement_.scaleY + placement_.top;
    toPage_ = {w.m11 * sx * kx, w.m12 * sy * ky, w.m21 * sx * kx, w.m22 * sy * ky, ex, ey};
}

// For points already in device pixels, which skip the world transform and map mode. With 25 units
// per pixel, frame left 100, scale 0.2 and placement left 50, x = 4 gives (100 - 100) * 0.2 + 50 =
// 50, the left edge of the placement.
DPoint EmfDc::FromDevice(tzemf::Point p) const {
    return {(p.x * devicePerFrame_ - header_.frame.left) * placement_.scaleX + placement_.left,
            (p.y * devicePerFrameY_ - header_.frame.top) * placement_.scaleY + placement_.top};
}

// The root of the determinant is the mean scale of both axes: scales of 2 and 8 give 4, so a width
// of 3 becomes 12. Rotation does not change it, and the absolute value removes the sign of a
// mirrored axis.
double EmfDc::DeviceWidth(double logical) const {
    return logical * std::sqrt(std::abs(toPage_.a * toPage_.d - toPage_.b * toPage_.c));
}

void EmfDc::Store(uint32_t index, Object object) {
    // Checked before the table grows, so a damaged index can neither take huge amounts of memory
    // nor wrap index + 1 around to 0.
    if (index >= kMaxObjects) {
        return;
    }
    if (index >= objects_.size()) {
        objects_.resize(index + 1);
    }
    objects_[index] = std::move(object);
}

// The object is copied into the state, so deleting or replacing its table entry later leaves the
// selected pen, brush or font in use.
void EmfDc::Select(uint32_t index) {
    const Object* object = nullptr;
    Object stock;
    // The high bit marks a stock object: 0x80000007 is stock index 7, the black pen. `stock` is
    // declared outside this block because `object` points to it until the end.
    if ((index & kStockObject) != 0) {
        stock = Stock(index & ~kStockObject);
        object = &stock;
    } else if (index < objects_.size()) {
        object = &objects_[index];
    }
    if (object == nullptr) {
        return;
    }
    if (const auto* pen = std::get_if<PenObject>(object)) {
        state_.pen = *pen;
    } else if (const auto* brush = std::get_if<BrushObject>(object)) {
        state_.brush = *brush;
    } else if (const auto* font = std::get_if<FontObject>(object)) {
        state_.font = *font;
    }
}

// RESTOREDC: a negative level counts back from the last save, a positive one names a level.
void EmfDc::Restore(int32_t level) {
    // With three saved states, level -1 keeps 2 and restores the last one, level 1 keeps 0 and
    // restores the first, and level 0 gives -1 and is ignored. 64-bit arithmetic holds even the
    // lowest int32 level.
    const auto depth = static_cast<int64_t>(saved_.size());
    const int64_t keep = level < 0 ? depth + level : int64_t{level} - 1;
    if (keep < 0 || keep >= depth) {
        return;
    }
    state_ = std::move(saved_[static_cast<std::size_t>(keep)]);
    // The restored level goes too, along with those saved after it, so a state can be restored
    // only once.
    saved_.resize(static_cast<std::size_t>(keep));
    // toPage_ is not part of the saved state and has to be worked out again from it.
    UpdateMapping();
}

void EmfDc::OnValue(uint32_t type, int32_t value) {
    switch (type) {
    case tzemf::kSetMapMode:
        state_.mapMode = value;
        UpdateMapping();
        break;
    case tzemf::kSetBkMode:
        state_.backMode = value;
        break;
    case tzemf::kSetPolyFillMode:
        state_.fillMode = value;
        break;
    case tzemf::kSetRop2:
        // The sixteen mix modes are numbered from 1; another value leaves the current one.
        state_.rop2 = value >= 1 && value <= 16 ? value : state_.rop2;
        break;
    case tzemf::kSetTextAlign:
        state_.textAlign = static_cast<uint32_t>(value);
        break;
    case tzemf::kSetTextColor:
        state_.textColour = static_cast<uint32_t>(value);
        break;
    case tzemf::kSetBkColor:
        state_.backColour = static_cast<uint32_t>(value);
        break;
    case tzemf::kSetArcDirection:
        state_.arcClockwise = value == kArcClockwise;
        break;
    case tzemf::kSaveDc:
        if (saved_.size() < kMaxSaved) {
            saved_.push_back(state_);
        }
        break;
    case tzemf::kRestoreDc:
        Restore(value);
        break;
    case tzemf::kSelectObject:
        Select(static_cast<uint32_t>(value));
        break;
    case tzemf::kDeleteObject:
        // Empties the slot only; the table keeps its size, and other objects keep their indices.
        Store(static_cast<uint32_t>(value), Object());
        break;
    case tzemf::kSelectClipPath:
        ClipToPath(static_cast<uint32_t>(value));
        break;
    case tzemf::kSetMiterLimit:
        // A limit below 1 is ignored and the former one stays.
        state_.miterLimit = value >= 1 ? static_cast<float>(value) : state_.miterLimit;
        break;
    default:
        break; // the stretching mode: pictures are stretched one way
    }
}

// The extents and origins break out of the switch to reach UpdateMapping; the other cases return
// because they leave the mapping as it is.
void EmfDc::OnPoint(uint32_t type, tzemf::Point p) {
    switch (type) {
    case tzemf::kSetWindowExtEx:
        state_.windowExt = {p.x, p.y};
        break;
    case tzemf::kSetWindowOrgEx:
        state_.windowOrg = p;
        break;
    case tzemf::kSetViewportExtEx:
        state_.viewportExt = {p.x, p.y};
        break;
    case tzemf::kSetViewportOrgEx:
        state_.viewportOrg = p;
        break;
    case tzemf::kMoveToEx:
        // The position is kept in logical units, not as a page point. Clearing figureOpen_ parts
        // the lines that follow from those drawn before the move.
        state_.current = {double(p.x), double(p.y)};
        figureOpen_ = false;
        return;
    case tzemf::kLineTo:
        // The point goes along in both forms: mapped to the page for drawing, and logical.
        Continue({toPage_(p)}, {double(p.x), double(p.y)});
        return;
    case tzemf::kOffsetClipRgn:
        OffsetClip(p);
        return;
    default:
        return; // the brush origin: fills are solid
    }
    UpdateMapping();
}

void EmfDc::OnScale(uint32_t type, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom) {
    tzemf::Size& ext = type == tzemf::kScaleViewportExtEx ? state_.viewportExt : state_.windowExt;
    auto scaled = [](int32_t v, int32_t num, int32_t denom) {
        // A zero denominator leaves the extent alone. The product is 64-bit and is clamped after
        // the division, which cuts towards zero: 1000 by 1/3 becomes 333.
        return denom == 0 ? v
                          : static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * num / denom,
                                                                     INT32_MIN, INT32_MAX));
    };
    ext = {scaled(ext.cx, xNum, xDenom), scaled(ext.cy, yNum, yDenom)};
    UpdateMapping();
}

void EmfDc::OnTransform(uint32_t type, const tzemf::Xform& x, uint32_t mode) {
    // A plain set ignores `mode`, while an unknown mode falls through the whole chain and leaves
    // the transform as it was.
    if (type == tzemf::kSetWorldTransform || mode == kMwtSet) {
        state_.world = x;
    } else if (mode == kMwtIdentity) {
        state_.world = {};
    } else if (mode == kMwtLeftMultiply) {
        // The new transform acts before the current one here, and after it in the right-hand case.
        state_.world = Multiply(x, state_.world);
    } else if (mode == kMwtRightMultiply) {
        state_.world = Multiply(state_.world, x);
    }
    UpdateMapping();
}

void EmfDc::OnPen(const tzemf::Pen& pen) {
    constexpr uint32_t kStyleMask = 0xF, kNull = 5, kGeometric = 0x10000, kBrushNull = 1;
    constexpr uint32_t kEndMask = 0xF00, kEndSquare = 0x100, kEndFlat = 0x200;
    constexpr uint32_t kJoinMask = 0xF000, kJoinBevel = 0x1000, kJoinMiter = 0x2000;
    PenObject p;
    p.colour = pen.colour;
    p.style = pen.style & kStyleMask;
    const uint32_t end = pen.style & kEndMask, join = pen.style & kJoinMask;
    // Round is the fallback for caps and joins, whose style bits are then zero or unknown.
    p.endCap = end == kEndSquare ? ENDCAP_SQUARE : end == kEndFlat ? ENDCAP_BUTT : ENDCAP_ROUND;
    p.join = join == kJoinBevel ? JOIN_BEVEL : join == kJoinMiter ? JOIN_MITER : JOIN_ROUND;
    // Worked out before the style may be reset to solid below, so a wide null pen still draws
    // nothing.
    p.null = p.style == kNull || pen.brushStyle == kBrushNull;
    // An old-style pen wider than a pixel, and any geometric pen, has a width in logical
    // units; old-style wide pens draw solid.
    const bool extended = !pen.dashes.empty() || pen.brushStyle != 0 || (pen.style & kGeometric);
    // An old-style pen of width 5 keeps 5, and one of width 1 gets 0. An extended pen without the
    // geometric bit gets 0 whatever its width.
    const bool geometric = extended ? (pen.style & kGeometric) != 0 : pen.width > 1;
    p.width = geometric ? pen.width : 0;
    if (!extended && pen.width > 1) {
        p.style = 0;
        p.endCap = ENDCAP_ROUND;
        p.join = JOIN_ROUND;
    }
    p.dashes = pen.dashes;
    Store(pen.index, std::move(p));
}

void EmfDc::OnBrush(const tzemf::Brush& brush) {
    constexpr uint32_t kSolid = 0, kNull = 1, kHatched = 2, kLastHatch = HS_DIAGCROSS;
    BrushObject b;
    // A null brush also runs through the last branch and gets white, but the flag is what marks
    // it.
    b.null = brush.style == kNull;
    if (brush.style == kSolid) {
        b.colour = FromRef(brush.colour);
    } else if (brush.style == kHatched && brush.hatch <= kLastHatch) {
        b.colour = FromRef(brush.colour);
        b.hatch = brush.hatch;
    } else if (brush.pattern != nullptr && !brush.pattern->pixels.empty()) {
        // The sums are 64-bit so that a large pattern cannot overflow them. One black and one
        // white pixel average to 255 / 2 = 127.
        uint64_t r = 0, g = 0, bl = 0;
        for (uint32_t px : brush.pattern->pixels) {
            r += (px >> 16) & 0xFF, g += (px >> 8) & 0xFF, bl += px & 0xFF;
        }
        const uint64_t n = brush.pattern->pixels.size();
        b.colour = {static_cast<BYTE>(r / n), static_cast<BYTE>(g / n), static_cast<BYTE>(bl / n)};
        // May be null when there are too many colours; the average set above then fills alone.
        b.pattern = PatternOf(*brush.pattern);
    } else {
        b.colour = {255, 255, 255};
    }
    Store(brush.index, b);
}

// Sizes stay as the record gives them; the mapping is not applied here.
void EmfDc::OnFont(const tzemf::Font& font) {
    Store(font.index, FontObject{font.height, font.width, font.escapement, font.orientation,
                                 font.weight, font.italic, font.face});
}

// An empty object takes the slot, so that a pen, brush or font stored there earlier can no longer
// be selected by this index.
void EmfDc::OnPalette(const tzemf::Palette& palette) {
    // Palettes matter only to DIB_PAL_COLORS bitmaps, which draw in their own colours here.
    Store(palette.index, Object());
}

} // namespace tzhost::emf
