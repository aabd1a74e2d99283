// The scene as GDI calls on one surface: coordinates moved by the surface's page origin, the
// clip and brushes made per call, each call to the driver when the surface hooks it and to the
// engine's renderer otherwise.
#include "tzhost/bandloop.h"

#include "glyphs.h"
#include "tzgdi/control.h"
#include "tzgdi/drawing.h"

#include <memory>

namespace tzhost {
namespace {

constexpr LONG kFixOne = 16;
constexpr BYTE kSrcCopy = 0xCC;

ULONG PackRgb(const Rgb& c) {
    return ULONG{c.red} | ULONG{c.green} << 8 | ULONG{c.blue} << 16;
}

POINTFIX Fix(POINT p, POINTL origin) {
    return {(p.x - origin.x) * kFixOne, (p.y - origin.y) * kFixOne};
}

RECTL Moved(const RECTL& r, POINTL origin) {
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeBrush(BRUSHOBJ* b) {
    TzGdiDeleteBrush(b);
}
void FreeClip(CLIPOBJ* c) {
    EngDeleteClip(c);
}
void FreePath(PATHOBJ* p) {
    EngDeletePath(p);
}
void FreeString(STROBJ* s) {
    TzGdiDeleteString(s);
}
using BrushPtr = std::unique_ptr<BRUSHOBJ, Deleter<BRUSHOBJ, FreeBrush>>;
using ClipPtr = std::unique_ptr<CLIPOBJ, Deleter<CLIPOBJ, FreeClip>>;
using PathPtr = std::unique_ptr<PATHOBJ, Deleter<PATHOBJ, FreePath>>;
using StringPtr = std::unique_ptr<STROBJ, Deleter<STROBJ, FreeString>>;

// An engine bitmap over the image's own bytes, which the renderers only read: the image is
// held once however large it is.
HSURF ImageBitmap(const Image& image) {
    const LONG row = image.width * 3;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<size_t>(row) * static_cast<size_t>(image.height)) {
        return nullptr;
    }
    return reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{image.width, image.height}, row, BMF_24BPP,
                                                   BMF_TOPDOWN,
                                                   const_cast<BYTE*>(image.rgb.data())));
}

} // namespace

// What the items so far have set: the pen position, the clip and the raster operations.
struct ScenePlayer::State {
    POINTL origin;
    POINT current = {0, 0};
    bool clipped = false;
    RECTL clip = {};
    BYTE rop3 = 0xF0;
    MIX mix = R2_COPYPEN | R2_COPYPEN << 8;
};

ScenePlayer::ScenePlayer(SURFOBJ* surface, const Scene& scene, const DrawingEntries& entries,
                         HPALETTE palette)
    : surface_(surface), scene_(scene), entries_(entries) {
    TzGdiSurface info = {};
    if (surface != nullptr && TzGdiSurfaceInfo(surface->hsurf, &info)) {
        hooks_ = info.hooks;
    }
    toDevice_ = TzGdiCreateRgbXlate(palette);
    for (const Image& image : scene.Images()) {
        images_.push_back(ImageBitmap(image));
    }
}

ScenePlayer::~ScenePlayer() {
    for (HSURF image : images_) {
        EngDeleteSurface(image);
    }
    TzGdiDeleteXlate(toDevice_);
}

bool ScenePlayer::Draw(POINTL origin, std::string* error) {
    if (scene_.Items().empty()) {
        return true;
    }
    if (surface_ == nullptr || toDevice_ == nullptr) {
        *error = surface_ == nullptr ? "no surface to draw on"
                                     : "the surface's palette is not known to the engine";
        return false;
    }
    State state;
    state.origin = origin;
    for (const scene::Item& item : scene_.Items()) {
        if (!DrawItem(item, state, error)) {
            return false;
        }
    }
    return true;
}

bool ScenePlayer::DrawItem(const scene::Item& item, State& s, std::string* error) {
    auto clip = [&] {
        if (!s.clipped) {
            return ClipPtr(TzGdiCreateClip(nullptr, 0));
        }
        const RECTL r = Moved(s.clip, s.origin);
        return ClipPtr(TzGdiCreateClip(&r, 1));
    };
    auto brush = [&](const Rgb& c) {
        return BrushPtr(TzGdiCreateSolidBrush(XLATEOBJ_iXlate(toDevice_, PackRgb(c))));
    };
    auto hooked = [&](FLONG hook, auto entry) { return (hooks_ & hook) != 0 && entry != nullptr; };
    auto failed = [&](const char* what) {
        *error = std::string(what) + " failed";
        return false;
    };
    POINTL brushOrigin = {0, 0};

    if (const auto* m = std::get_if<scene::Move>(&item)) {
        s.current = m->to;
        return true;
    }
    if (const auto* c = std::get_if<scene::Clip>(&item)) {
        s.clipped = c->on;
        s.clip = c->rect;
        return true;
    }
    if (const auto* r = std::get_if<scene::Rop>(&item)) {
        s.rop3 = r->rop3;
        s.mix = r->mix;
        return true;
    }
    if (const auto* l = std::get_if<scene::Line>(&item)) {
        PathPtr path(EngCreatePath());
        POINTFIX to = Fix(l->to, s.origin);
        PATHOBJ_bMoveTo(path.get(), Fix(s.current, s.origin));
        PATHOBJ_bPolyLineTo(path.get(), &to, 1);
        s.current = l->to;
        LINEATTRS attributes = {};
        if (l->width > 0) {
            attributes.fl = LA_GEOMETRIC;
            attributes.elWidth.e = static_cast<FLOATL>(l->width);
            attributes.iEndCap = ENDCAP_ROUND;
            attributes.iJoin = JOIN_ROUND;
        } else {
            attributes.elWidth.l = 1;
        }
        ClipPtr region = clip();
        BrushPtr pen = brush(l->colour);
        const BOOL ok = hooked(HOOK_STROKEPATH, entries_.strokePath)
                            ? entries_.strokePath(surface_, path.get(), region.get(), nullptr,
                                                  pen.get(), &brushOrigin, &attributes, s.mix)
                            : EngStrokePath(surface_, path.get(), region.get(), nullptr, pen.get(),
                                            &brushOrigin, &attributes, s.mix);
        return ok || failed("a line");
    }
    if (const auto* p = std::get_if<scene::Polygon>(&item)) {
        if (p->points.size() < 3) {
            return true;
        }
        PathPtr path(EngCreatePath());
        PATHOBJ_bMoveTo(path.get(), Fix(p->points[0], s.origin));
        std::vector<POINTFIX> rest;
        for (size_t i = 1; i < p->points.size(); ++i) {
            rest.push_back(Fix(p->points[i], s.origin));
        }
        PATHOBJ_bPolyLineTo(path.get(), rest.data(), static_cast<ULONG>(rest.size()));
        PATHOBJ_bCloseFigure(path.get());
        ClipPtr region = clip();
        BrushPtr fill = brush(p->colour);
        const BOOL ok = hooked(HOOK_FILLPATH, entries_.fillPath)
                            ? entries_.fillPath(surface_, path.get(), region.get(), fill.get(),
                                                &brushOrigin, s.mix, p->fillMode)
                            : EngFillPath(surface_, path.get(), region.get(), fill.get(),
                                          &brushOrigin, s.mix, p->fillMode);
        return ok || failed("a polygon");
    }
    if (const auto* f = std::get_if<scene::FillRect>(&item)) {
        RECTL target = Moved(f->rect, s.origin);
        ClipPtr region = clip();
        BrushPtr fill = brush(f->colour);
        const ROP4 rop = ROP4{s.rop3} << 8 | s.rop3;
        const BOOL ok =
            hooked(HOOK_BITBLT, entries_.bitBlt)
                ? entries_.bitBlt(surface_, nullptr, nullptr, region.get(), nullptr, &target,
                                  nullptr, nullptr, fill.get(), &brushOrigin, rop)
                : EngBitBlt(surface_, nullptr, nullptr, region.get(), nullptr, &target, nullptr,
                            nullptr, fill.get(), &brushOrigin, rop);
        return ok || failed("a rectangle fill");
    }
    if (const auto* b = std::get_if<scene::Blit>(&item)) {
        if (b->image >= images_.size() || images_[b->image] == nullptr) {
            *error = "image " + std::to_string(b->image) + " is not a whole image";
            return false;
        }
        const Image& image = scene_.Images()[b->image];
        SURFOBJ* source = EngLockSurface(images_[b->image]);
        const POINT at = {b->at.x - s.origin.x, b->at.y - s.origin.y};
        RECTL target = {at.x, at.y, at.x + image.width, at.y + image.height};
        POINTL from = {0, 0};
        ClipPtr region = clip();
        const ROP4 rop = ROP4{kSrcCopy} << 8 | kSrcCopy;
        const BOOL ok = hooked(HOOK_BITBLT, entries_.bitBlt)
                            ? entries_.bitBlt(surface_, source, nullptr, region.get(), toDevice_,
                                              &target, &from, nullptr, nullptr, &brushOrigin, rop)
                            : EngBitBlt(surface_, source, nullptr, region.get(), toDevice_, &target,
                                        &from, nullptr, nullptr, &brushOrigin, rop);
        EngUnlockSurface(source);
        return ok || failed("an image transfer");
    }
    if (const auto* st = std::get_if<scene::Stretch>(&item)) {
        if (st->image >= images_.size() || images_[st->image] == nullptr) {
            *error = "image " + std::to_string(st->image) + " is not a whole image";
            return false;
        }
        const Image& image = scene_.Images()[st->image];
        SURFOBJ* source = EngLockSurface(images_[st->image]);
        RECTL target = Moved(st->to, s.origin);
        RECTL from = {0, 0, image.width, image.height};
        ClipPtr region = clip();
        const BOOL ok =
            hooked(HOOK_STRETCHBLT, entries_.stretchBlt)
                ? entries_.stretchBlt(surface_, source, nullptr, region.get(), toDevice_, nullptr,
                                      &brushOrigin, &target, &from, nullptr, COLORONCOLOR)
                : EngStretchBlt(surface_, source, nullptr, region.get(), toDevice_, nullptr,
                                &brushOrigin, &target, &from, nullptr, COLORONCOLOR);
        EngUnlockSurface(source);
        return ok || failed("a stretched image transfer");
    }
    const auto& t = std::get<scene::Text>(item);
    std::vector<GlyphImage> glyphs;
    if (!RenderGlyphs(t.utf8, t.height, &glyphs, error)) {
        return false;
    }
    // Each glyph's bits follow its GLYPHBITS header in one block, as GDI keeps them.
    std::vector<std::vector<BYTE>> blocks;
    std::vector<GLYPHDEF> defs(glyphs.size());
    std::vector<GLYPHPOS> positions;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphImage& g = glyphs[i];
        std::vector<BYTE> block(sizeof(GLYPHBITS) + g.bits.size());
        auto* bits = reinterpret_cast<GLYPHBITS*>(block.data());
        bits->ptlOrigin = g.origin;
        bits->sizlBitmap = g.size;
        std::copy(g.bits.begin(), g.bits.end(), block.data() + offsetof(GLYPHBITS, aj));
        blocks.push_back(std::move(block));
        defs[i].pgb = reinterpret_cast<GLYPHBITS*>(blocks.back().data());
        positions.push_back(
            GLYPHPOS{static_cast<HGLYPH>(i),
                     &defs[i],
                     {t.at.x + g.position.x - s.origin.x, t.at.y + g.position.y - s.origin.y}});
    }
    StringPtr string(
        TzGdiCreateString(positions.data(), static_cast<ULONG>(positions.size()), nullptr));
    ClipPtr region = clip();
    BrushPtr fore = brush(t.colour);
    const MIX mix = R2_COPYPEN | R2_NOP << 8;
    const BOOL ok = hooked(HOOK_TEXTOUT, entries_.textOut)
                        ? entries_.textOut(surface_, string.get(), nullptr, region.get(), nullptr,
                                           nullptr, fore.get(), nullptr, &brushOrigin, mix)
                        : EngTextOut(surface_, string.get(), nullptr, region.get(), nullptr,
                                     nullptr, fore.get(), nullptr, &brushOrigin, mix);
    return ok || failed("a line of text");
}

} // namespace tzhost
