// What every picture shares: its geometry in the plotter's scan order, the raster start that
// positions it and describes its colours and size, and the raster end.
#pragma once

#include "render/vector/images.h"

namespace tzvector {

// The source pixels of a picture in scan order: pixel c of picture row r is source pixel
// (x + r * rowX + c * columnX, y + r * rowY + c * columnY).
struct PictureWalk {
    LONG columns; // pixels per picture row
    LONG rows;
    LONG x;
    LONG y;
    LONG columnX;
    LONG columnY;
    LONG rowX;
    LONG rowY;
};

struct Picture {
    PictureWalk walk;
    LONG destinationColumns; // scan order, device pixels
    LONG destinationRows;
    POINTL corner; // device point where the scan starts
    POINTL cursor; // page scan order: x the column, y the row
};

enum class Planned {
    kPicture,
    kEmpty,   // nothing to send: the member succeeds
    kRefused, // an unknown page kind, a source without pixels or rows too long to buffer
};

// The picture of the source rectangle (limited to the bitmap) on the destination.
Planned PlanPicture(const DevData* dev, const ImageSource& source, const ImageRects& rects,
                    Picture& picture);

// How the picture describes its colours.
enum class PictureKind {
    kEngineColour, // the engine's four planes, the KCMY palette
    kEngineMono,   // the engine's one plane, white and black
    kIndexed,      // the member's palette and index depth
    kDirect,       // 8 bits per primary, by pixel
};

struct PictureColours {
    PictureKind kind;
    BYTE bitsPerIndex;
    bool byPixel;
    const ULONG* palette; // colours as palette entries (red in the low byte)
    ULONG count;
    bool transparent;
};

// The built-in palettes.
extern const ULONG kInkPalette[2];     // white, black
extern const ULONG kSurfacePalette[2]; // black, white
extern const ULONG kCmyPalette[8];

// Positions the pen and the raster cursor, pushes the palette, describes the colours and opens
// the picture.
void ImageRasterStart(DevData* dev, const Picture& picture, const PictureColours& colours);
// Closes the picture and advances the raster cursor past it.
void ImageRasterEnd(DevData* dev, const Picture& picture);

inline bool WriteFailed(const DevData* dev) {
    return (dev->writer.jobFlags & tzrender::kWriteFailed) != 0;
}

// The surface format of the colour mode word.
DWORD SurfaceFormat(const DevData* dev);

// One "\e*b<n>V" or "W" transfer with its data, after the method switch it asks for.
void SendRow(DevData* dev, int switchTo, const BYTE* data, size_t size, bool lastPlane);

// "\e*b2M": indexed pictures start in the run-length method.
void StartPlaneRows(DevData* dev, int& mode);
// A plane row of an indexed picture: an empty transfer without ink, else raw only when shorter
// than run-length encoded (`packed` holds PackRowBound(n) bytes).
void SendPlaneRow(DevData* dev, const BYTE* row, size_t n, BYTE* packed, int& mode, bool lastPlane);

} // namespace tzvector
