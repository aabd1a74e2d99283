// The device context's block transfers: pictures with the transparency their raster
// operations give them on paper, and fills of the pattern-only operations.
#include "emfdc.h"

#include <algorithm>

namespace tzhost::emf {
namespace {

constexpr uint32_t kSrcPaint = 0xEE;
constexpr uint32_t kSrcAnd = 0x88;
constexpr uint32_t kPatCopy = 0xF0;
constexpr uint32_t kBlackness = 0x00;
constexpr uint32_t kWhiteness = 0xFF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kColour = 0xFFFFFF;
constexpr uint32_t kOpaque = 0xFF000000u;

// A raster operation that does not read its source: P and D alone decide it.
bool PatternOnly(uint32_t rop) {
    return ((rop >> 2) & 0x33) == (rop & 0x33);
}

uint32_t Luminance(uint32_t argb) {
    return (((argb >> 16) & 0xFF) * 30 + ((argb >> 8) & 0xFF) * 59 + (argb & 0xFF) * 11) / 100;
}

// Pixels kept where the mask is light (and was drawn at all); the rest left out.
void MaskBy(tzemf::Bitmap& picture, const tzemf::Bitmap& mask) {
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const bool keep = (mask.pixels[i] >> 24) != 0 && Luminance(mask.pixels[i]) >= 0x80;
        picture.pixels[i] = (picture.pixels[i] & kColour) | (keep ? kOpaque : 0);
    }
    picture.hasAlpha = true;
}

bool SameSize(const tzemf::Bitmap& a, const tzemf::Bitmap& b) {
    return a.width == b.width && a.height == b.height;
}

} // namespace

void EmfDc::OnTransfer(const tzemf::Transfer& t) {
    const DPoint corner = toPage_(t.dest);
    const DPoint opposite =
        toPage_(DPoint{double(t.dest.x) + t.destSize.cx, double(t.dest.y) + t.destSize.cy});
    if (t.bitmap == nullptr) {
        const RECTL r = {
            PagePixel(std::min(corner.x, opposite.x)), PagePixel(std::min(corner.y, opposite.y)),
            PagePixel(std::max(corner.x, opposite.x)), PagePixel(std::max(corner.y, opposite.y))};
        if (t.rop == kBlackness || t.rop == kWhiteness) {
            const BYTE v = t.rop == kWhiteness ? 255 : 0;
            canvas_.FillRect(r, Brush{{v, v, v}}, state_.clip, kPatCopy);
        } else if (PatternOnly(t.rop) && !state_.brush.null) {
            canvas_.FillRect(r, BrushOf(state_.brush), state_.clip, static_cast<BYTE>(t.rop));
        }
        return;
    }
    const bool pending = maskPending_;
    maskPending_ = false;
    const tzemf::Bitmap& bitmap = *t.bitmap;
    if (t.rop == kSrcPaint && t.type != tzemf::kAlphaBlend) {
        // A mask, lighter where the picture shows: the SRCAND of the picture follows.
        pendingMask_ = bitmap;
        pendingAt_ = t.dest;
        pendingSize_ = t.destSize;
        maskPending_ = true;
        return;
    }
    picture_ = bitmap;
    if (t.type == tzemf::kMaskBlt && t.mask != nullptr && SameSize(*t.mask, bitmap)) {
        MaskBy(picture_, *t.mask);
    } else if (t.rop == kSrcAnd) {
        const bool paired = pending && pendingAt_.x == t.dest.x && pendingAt_.y == t.dest.y &&
                            pendingSize_.cx == t.destSize.cx && pendingSize_.cy == t.destSize.cy &&
                            SameSize(pendingMask_, bitmap);
        if (paired) {
            MaskBy(picture_, pendingMask_);
        } else {
            // On white paper AND leaves what is not white.
            for (uint32_t& px : picture_.pixels) {
                px = (px & kColour) | ((px & kColour) == kWhite ? 0 : kOpaque);
            }
            picture_.hasAlpha = true;
        }
    } else if (t.type == tzemf::kAlphaBlend) {
        const uint32_t constant = (t.blend >> 16) & 0xFF;
        for (uint32_t& px : picture_.pixels) {
            px = (px & kColour) | ((px >> 24) * constant / 255) << 24;
        }
        picture_.hasAlpha = picture_.hasAlpha || constant != 0xFF;
    }
    // Bottom-up bitmaps of the DIB records count their source rows from the bottom.
    const bool fromBottom =
        bitmap.bottomUp && (t.type == tzemf::kStretchDiBits || t.type == tzemf::kSetDiBitsToDevice);
    const int64_t top =
        fromBottom ? int64_t{bitmap.height} - t.source.y - t.sourceSize.cy : int64_t{t.source.y};
    PicturePlace place;
    place.source = {t.source.x, top, int64_t{t.source.x} + t.sourceSize.cx, top + t.sourceSize.cy};
    place.from = corner;
    place.to = opposite;
    canvas_.Picture(picture_, place, state_.clip);
}

} // namespace tzhost::emf
