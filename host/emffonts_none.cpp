/*
 * Provides the font functions where no fonts exist: fonts and strings are null, and measuring or
 * laying out text returns false.
 */
#include "emffonts.h"

namespace tzhost::emf {

FontCache::~FontCache() = default;

FONTOBJ* FontCache::Realise(const LOGFONTW&) {
    return nullptr;
}

bool Measure(FONTOBJ*, const std::u16string&, double*, double*) {
    return false;
}

STROBJ* MakeText(FONTOBJ*, const std::u16string&, POINTL) {
    return nullptr;
}

bool LayText(STROBJ**, FONTOBJ*, const std::u16string&, POINTL) {
    return false;
}

void DeleteText(STROBJ*) {}

} // namespace tzhost::emf
