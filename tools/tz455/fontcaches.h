// Text leaves glyph caches behind in Cairo and fontconfig; they go when the command's drawing
// is done, so that the process ends owning nothing.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace tz455 {

struct FontCaches {
    FontCaches() = default;
    FontCaches(const FontCaches&) = delete;
    FontCaches& operator=(const FontCaches&) = delete;
    ~FontCaches() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

} // namespace tz455
