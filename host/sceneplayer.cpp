// The scene as GDI calls on one surface: the state the items set (pen position, clip, raster
// operations) turned into the calls of a GdiSurface at the surface's page origin.
#include "tzhost/bandloop.h"

#include <algorithm>

namespace tzhost {
namespace {

// An engine bitmap over the image's own bytes, which the renderers only read: the image is
// held once however large it is.
HSURF RgbBitmap(const Image& image) {
    // Rows are packed without padding: a width of 5 gives 15 bytes, not 16. The byte count must
    // match exactly, or the bitmap would reach past the vector. The vector must also outlive the
    // bitmap, which points into it.
    const LONG row = image.width * 3;
    if (image.rgb.size() != static_cast<size_t>(row) * static_cast<size_t>(image.height)) {
        return nullptr;
    }
    return reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{image.width, image.height}, row, BMF_24BPP,
                                                   BMF_TOPDOWN,
                                                   const_cast<BYTE*>(image.rgb.data())));
}

// An indexed image's indices packed into a bitmap of its own.
HSURF IndexedBitmap(const Image& image) {
    const ULONG format = image.bits == 1 ? BMF_1BPP : image.bits == 4 ? BMF_4BPP : BMF_8BPP;
    // Rows are rounded up to whole 32-bit words: 10 pixels of 4 bits are 40 bits, which takes 8
    // bytes.
    const LONG stride = (image.width * image.bits + 31) / 32 * 4;
    if ((image.bits != 1 && image.bits != 4 && image.bits != 8) ||
        image.indices.size() != static_cast<size_t>(image.width) * image.height) {
        return nullptr;
    }
    auto handle = reinterpret_cast<HSURF>(
        EngCreateBitmap(SIZEL{image.width, image.height}, stride, format, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(handle);
    if (so == nullptr) {
        EngDeleteSurface(handle);
        return nullptr;
    }
    for (LONG y = 0; y < image.height; ++y) {
        BYTE* row = static_cast<BYTE*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
        // Pixels are or-ed in below, so the row has to start at zero; this also clears the
        // padding.
        std::fill(row, row + stride, BYTE{0});
        for (LONG x = 0; x < image.width; ++x) {
            const BYTE index = image.indices[static_cast<size_t>(y) * image.width + x];
            const LONG bit = x * image.bits;
            // The leftmost pixel takes the highest bits. With 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0 within the same byte; with 1 bit, pixel 10 lands in byte 1 shifted by
            // 5. An index must fit in its bits, or it would spill into its neighbour.
            row[bit / 8] |= static_cast<BYTE>(index << (8 - image.bits - bit % 8));
        }
    }
    EngUnlockSurface(so);
    return handle;
}

// Null marks an image that cannot be used. It is reported only when an item draws it, so an unused
// bad image does not fail the scene.
HSURF ImageBitmap(const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        return nullptr;
    }
    return image.bits == 24 ? RgbBitmap(image) : IndexedBitmap(image);
}

// A line from the scene's old form: cosmetic, or geometric with round ends and joins.
Pen LinePen(const scene::Line& line) {
    Pen pen;
    pen.colour = line.colour;
    if (line.width > 0) {
        pen.geometric = true;
        pen.width = static_cast<float>(line.width);
    }
    return pen;
}

} // namespace

struct ScenePlayer::State {
    POINT current = {0, 0};
    Region clip;
    BYTE rop3 = 0xF0;
    // The low byte is the foreground mix and the next byte the background mix.
    MIX mix = R2_COPYPEN | R2_COPYPEN << 8;
};

ScenePlayer::ScenePlayer(SURFOBJ* surface, const Scene& scene, const DrawingEntries& entries,
                         HPALETTE palette)
    : scene_(scene), gdi_(surface, entries, palette) {
    for (const tzhost::Image& image : scene.Images()) {
        // Failed images are stored as null too, so that the scene's image numbers remain valid
        // indexes here.
        images_.push_back(ImageBitmap(image));
        if (image.bits != 24 && images_.back() != nullptr) {
            gdi_.SetImagePalette(images_.back(), image.palette);
        }
    }
}

ScenePlayer::~ScenePlayer() {
    // The player owns these bitmaps; deleting one that wraps an image's own bytes leaves those
    // bytes to the scene.
    for (HSURF image : images_) {
        EngDeleteSurface(image);
    }
}

bool ScenePlayer::Draw(POINTL origin, std::string* error) {
    // An empty scene succeeds without asking whether the surface is ready.
    if (scene_.Items().empty()) {
        return true;
    }
    if (!gdi_.Ready(error)) {
        return false;
    }
    gdi_.SetOrigin(origin);
    // Fresh for each call, so a clip, mix or pen position left at the end of one band does not
    // leak into the next.
    State state;
    for (const scene::Item& item : scene_.Items()) {
        if (!DrawItem(item, state, error)) {
            return false;
        }
    }
    return true;
}

// Guards the index as well as the handle, so it must come before any use of images_[image].
// `error` must not be null.
bool ScenePlayer::Image(size_t image, std::string* error) const {
    if (image >= images_.size() || images_[image] == nullptr) {
        *error = "image " + std::to_string(image) + " is not a whole image";
        return false;
    }
    return true;
}

// Items that only set state return true without drawing; the others return the result of their
// GdiSurface call, and the first failure ends Draw with the earlier items already drawn.
bool ScenePlayer::DrawItem(const scene::Item& item, State& s, std::string* error) {
    if (const auto* m = std::get_if<scene::Move>(&item)) {
        s.current = m->to;
        return true;
    }
    if (const auto* c = std::get_if<scene::Clip>(&item)) {
        s.clip = c->region;
        return true;
    }
    if (const auto* r = std::get_if<scene::Rop>(&item)) {
        s.rop3 = r->rop3;
        s.mix = r->mix;
        return true;
    }
    if (const auto* l = std::get_if<scene::Line>(&item)) {
        Shape shape;
        shape.MoveTo(s.current.x, s.current.y);
        shape.LineTo(l->to.x, l->to.y);
        // Moves on so that consecutive lines join up. Polygons and paths leave the position alone.
        s.current = l->to;
        return gdi_.StrokePath(shape, LinePen(*l), s.clip, s.mix, error);
    }
    if (const auto* p = std::get_if<scene::Polygon>(&item)) {
        // Fewer than three points enclose no area; that counts as drawn, not as an error.
        if (p->points.size() < 3) {
            return true;
        }
        Shape shape;
        shape.Polygon(p->points);
        return gdi_.FillPath(shape, Brush{p->colour}, s.clip, s.mix, p->fillMode, error);
    }
    if (const auto* p = std::get_if<scene::Path>(&item)) {
        // Every case returns. A new Draw value without a case would fall through to the tests
        // below and throw at the final std::get.
        switch (p->draw) {
        case scene::Path::Draw::Stroke:
            return gdi_.StrokePath(p->shape, p->pen, s.clip, s.mix, error);
        case scene::Path::Draw::Fill:
            return gdi_.FillPath(p->shape, p->brush, s.clip, s.mix, p->fillMode, error);
        case scene::Path::Draw::StrokeAndFill:
            return gdi_.StrokeAndFillPath(p->shape, p->pen, p->brush, s.clip, s.mix, p->fillMode,
                                          error);
        }
    }
    if (const auto* f = std::get_if<scene::FillRect>(&item)) {
        // Rectangles use the state's ternary operation, while lines, polygons and paths use its
        // mix.
        return gdi_.FillRect(f->rect, Brush{f->colour}, s.clip, s.rop3, error);
    }
    if (const auto* b = std::get_if<scene::Blit>(&item)) {
        // A blit brings its own operation, as Paint brings its own mix, so the state's values do
        // not affect them.
        return Image(b->image, error) &&
               gdi_.Blit(images_[b->image], b->at, b->brush, b->rop3, s.clip, error);
    }
    if (const auto* st = std::get_if<scene::Stretch>(&item)) {
        return Image(st->image, error) && gdi_.Stretch(images_[st->image], st->to, s.clip, error);
    }
    if (const auto* p = std::get_if<scene::Paint>(&item)) {
        return gdi_.Paint(p->brush, s.clip, p->mix, error);
    }
    // Text is the one alternative left, and std::get throws for anything else, so a new item type
    // needs its own test above.
    const auto& t = std::get<scene::Text>(item);
    return gdi_.Text(t.at, t.utf8, t.height, t.colour, s.clip, error, t.style);
}

} // namespace tzhost
