// Glyphs from the system's sans-serif font through Cairo, without antialiasing.
#include "glyphs.h"

#include <cairo.h>

#include <cmath>

namespace tzhost {
namespace {

// Turns UTF-8 text into one-bit glyph bitmaps. RenderGlyphs checks the height, sets up an
// unhinted, unantialiased Cairo font on a 1x1 scratch surface and lets Cairo lay the text out from
// (0, 0). Rasterise then draws each placed glyph on its own small surface and packs the result, so
// positions are relative to the start of the baseline.
constexpr const char* kFace = "DejaVu Sans";
constexpr LONG kLargest = 2000; // em height in pixels
constexpr BYTE kInked = 128;    // alpha from which a pixel is set

GlyphImage Rasterise(cairo_scaled_font_t* font, const cairo_glyph_t& placed) {
    cairo_glyph_t glyph = {placed.index, 0, 0};
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &e);
    GlyphImage out;
    out.position = {static_cast<LONG>(std::lround(placed.x)),
                    static_cast<LONG>(std::lround(placed.y))};
    // The box starts one pixel outside the rounded-down ink edge. The two pixels added to the size
    // make up for that shift and the rounding: a bearing of 0.6 and width of 5.3 give origin -1
    // and size 8, covering -1 to 7.
    out.origin = {static_cast<LONG>(std::floor(e.x_bearing)) - 1,
                  static_cast<LONG>(std::floor(e.y_bearing)) - 1};
    out.size = {static_cast<LONG>(std::ceil(e.width)) + 2,
                static_cast<LONG>(std::ceil(e.height)) + 2};
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A8, out.size.cx, out.size.cy);
    cairo_t* cr = cairo_create(image);
    cairo_set_scaled_font(cr, font);
    glyph.x = -out.origin.x;
    glyph.y = -out.origin.y;
    cairo_show_glyphs(cr, &glyph, 1);
    cairo_destroy(cr);
    cairo_surface_flush(image);
    // Rows are packed to whole bytes, leftmost pixel in the high bit: at width 10 a row takes 2
    // bytes, and x = 9 is bit 0x40 of the second.
    const LONG rowBytes = (out.size.cx + 7) / 8;
    out.bits.assign(static_cast<size_t>(rowBytes * out.size.cy), 0);
    const unsigned char* alpha = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (LONG y = 0; alpha != nullptr && y < out.size.cy; ++y) {
        for (LONG x = 0; x < out.size.cx; ++x) {
            if (alpha[y * stride + x] >= kInked) {
                out.bits[static_cast<size_t>(y * rowBytes + x / 8)] |=
                    static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    cairo_surface_destroy(image);
    return out;
}

} // namespace

bool RenderGlyphs(const std::string& utf8, LONG height, std::vector<GlyphImage>* glyphs,
                  std::string* error) {
    glyphs->clear();
    if (height <= 0 || height > kLargest) {
        *error = "text height " + std::to_string(height) + " is outside 1 to " +
                 std::to_string(kLargest) + " pixels";
        return false;
    }
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, static_cast<double>(height));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    // The context owns this font, so it is not destroyed here, and the context must outlive the
    // Rasterise calls. The options have to be set before this call to take effect in it.
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_glyph_t* placed = nullptr;
    int count = 0;
    const cairo_status_t status =
        cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         &placed, &count, nullptr, nullptr, nullptr);
    if (status == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < count; ++i) {
            glyphs->push_back(Rasterise(font, placed[i]));
        }
    } else {
        *error = std::string("cannot lay out the text: ") + cairo_status_to_string(status);
    }
    // Cairo allocated this array because `placed` went in null.
    cairo_glyph_free(placed);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return status == CAIRO_STATUS_SUCCESS;
}

} // namespace tzhost
