// Hosts built without a font renderer (the Windows lane): text cannot be drawn.
#include "glyphs.h"

namespace tzhost {

bool RenderGlyphs(const std::string&, LONG, std::vector<GlyphImage>* glyphs, std::string* error) {
    glyphs->clear();
    *error = "this host draws no text";
    return false;
}

} // namespace tzhost
