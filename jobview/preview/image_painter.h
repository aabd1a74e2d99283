// Paints RTL raster (raster pages and pictures) onto the canvas, reducing rows as they arrive:
// each pixel of the picture sums the source pixels that fall on it (for ink planes the colour
// of each dot's combination of inks), so that a page of any resolution needs no more than one
// row of sums across the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "hpgl_state.h"
#include "raster.h"

namespace tzjobview {

struct ImageGeometry {
    Point origin;           // plotter position of the first pixel's corner
    double rowStep = 1;     // plotter units per source row, along X
    double columnStep = 1;  // plotter units per source pixel, along Y
    std::size_t pixels = 0; // source pixels per row
};

class ImagePainter {
public:
    // Two-bit dots: the rows of ink planes carry a dot size of two bits per dot.
    ImagePainter(Canvas& canvas, const ImageGeometry& geometry, int rop, bool twoBitDots);

    // Adds source row `row` (rows in between were skipped) from the planes the raster state
    // holds; planesSent planes carried data.
    void AddRow(const RasterState& raster, std::size_t row, int planesSent);
    void Finish();

private:
    enum Sum { kRed, kGreen, kBlue, kOpaque, kSums };
    enum Ink { kBlack, kCyan, kMagenta, kYellow };

    std::size_t FirstRow(int outputRow) const;
    std::size_t EndRow(int outputRow) const;
    void Flush();
    void AddInk(const RasterState& raster);
    void AddTwoBitLight(const uint8_t* black, const uint8_t* ink, int channel);
    void AddTwoColours(const RasterState& raster, uint32_t background, uint32_t ink);
    void AddColours(const RasterState& raster);

    Canvas& canvas_;
    ImageGeometry geometry_;
    int rop_;
    bool twoBitDots_;
    bool inkPlanes_ = false;
    double rowPixels_ = 1; // picture pixels per source row
    double originRow_ = 0; // picture row of the first source row's edge
    int firstColumn_ = 0;  // visible picture columns
    int endColumn_ = 0;
    std::vector<uint32_t> sourceStart_, sourceEnd_; // source pixels of each visible column
    int outputRow_ = 0;
    std::size_t rows_ = 0;      // source rows summed for the current picture row
    std::size_t emptyRows_ = 0; // of which rows of only the first colour
    uint32_t emptyColour_ = 0;
    bool emptyTransparent_ = false;
    std::vector<double> sums_;
    std::vector<uint32_t> colours_;
    std::vector<uint8_t> opaque_;
    std::vector<uint8_t> covered_; // dots of black or one colour ink, of the current row
};

} // namespace tzjobview
