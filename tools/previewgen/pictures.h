// The pictures of the Basic and Option pages: the preview of each key (the paper on its sheet
// or roll, its direction, mirroring, margins and whether it is turned), the preview's
// background, and the colour-mode icons of the registered-setting list.
#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace previewgen {

struct Picture {
    int id; // bitmap resource number
    Canvas canvas;
    bool trueColour;
};

// Every picture, in resource order.
std::vector<Picture> AllPictures();

} // namespace previewgen
