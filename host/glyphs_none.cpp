// Hosts built without a font renderer (the Windows lane): text cannot be drawn.
#include "glyphs.h"

namespace tzhost {

void FontDeleter::operator()(FONTOBJ*) const {}
void StringDeleter::operator()(STROBJ*) const {}

bool MakeTextLine(const std::string&, LONG, const TextStyle&, POINTL, TextLine*,
                  std::string* error) {
    *error = "this host draws no text";
    return false;
}

} // namespace tzhost
