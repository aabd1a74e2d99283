// The pictures of the Basic and Option pages: the preview of each key (the paper on its sheet
// or roll, its direction, mirroring, margins and whether it is turned), the preview's
// background, and the colour-mode icons of the registered-setting list; the Version dialog's
// logo and the Warning dialog's icon.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace previewgen {

enum class Format { kFourBit, kTrueColour, kIcon };

struct Picture {
    int id; // bitmap or icon resource number
    Canvas canvas;
    Format format;
};

// Every picture, in resource order.
std::vector<Picture> AllPictures();

} // namespace previewgen
