/*
 * Gives the picture members declared in images.h, ImageTwoColours and the raster cursor reset
 * bodies that do no work: each picture function returns TRUE without reading its arguments or
 * writing output, and ResetRasterCursor changes nothing. A caller therefore takes every picture as
 * handled, whatever its format or size. ImageStretchIndexed and ImageStretchOther are also defined
 * with the same signatures in imageindexed.cpp, so one program can link only one of the two files.
 */
#include "render/vector/images.h"

namespace tzvector {

BOOL ImageDirect(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&, const RasterOp&) {
    return TRUE;
}
BOOL ImageViaEngine(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&, const RasterOp&) {
    return TRUE;
}
BOOL ImageDitherColour(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&,
                       const RasterOp&) {
    return TRUE;
}
BOOL ImageViaEngineGrey(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&,
                        const RasterOp&) {
    return TRUE;
}
BOOL ImageDitherGrey(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&, const RasterOp&) {
    return TRUE;
}
BOOL ImageBilevel(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&, const RasterOp&) {
    return TRUE;
}
BOOL ImageStretchIndexed(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&,
                         const RasterOp&) {
    return TRUE;
}
BOOL ImageStretchOther(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&,
                       const RasterOp&) {
    return TRUE;
}
BOOL ImageFewColours(DevData*, const ImageSource&, XLATEOBJ*, const ImageRects&, const RasterOp&) {
    return TRUE;
}
BOOL ImageTwoColours(DevData*, const ImageSource&, const ImageRects&, const TwoColours&) {
    return TRUE;
}
void ResetRasterCursor(DevData*) {}

} // namespace tzvector
