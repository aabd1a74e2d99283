#include "emffonts.h"

namespace tzhost::emf {

FontCache::~FontCache() = default;

FONTOBJ* FontCache::Realise(const LOGFONTW&) {
    return nullptr;
}

bool LayOut(FONTOBJ*, const std::u16string&, Layout*) {
    return false;
}

} // namespace tzhost::emf
