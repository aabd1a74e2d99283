#pragma once
// A page for the halftone engine: recipe, transfer tables, planes and a captured spool stream,
// with a reader that decodes the captured RTL back into plane rows.

#include "render/engine/context.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace enginetest {

using Bytes = std::vector<uint8_t>;

// Transfer tables as the builder makes them from a section of linear curves with no black
// generation and no removal: densities 255 - byte for colour, the byte for gray, ink 16 x
// density, mixtures and neutrals copies of the single-ink curves.
tzengine::TransferTables LinearTables(bool grayInput);

struct Page {
    explicit Page(int method, bool colour = true, int inkCurveSet = 2);

    // Source pixels, row-major, one or three bytes per pixel (red, green, blue).
    void Fill(int width, int height, const std::vector<uint8_t>& pixels);
    // Renders source rows [first, end) as one band.
    int Band(int first, int end);
    int Close(); // PageEndMode 2 with no rows

    tzengine::HalftoneContext context{};
    tzengine::TransferTables tables{};
    Bytes recipe = Bytes(2216, 0);
    Bytes work;
    Bytes out = Bytes(4096);
    std::vector<Bytes> planes; // input planes
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::string stream;
    int sends = 0;
    int failAtSend = -1; // the send with this index fails, and every one after it
    bool ownerFailed = false;
};

// Plane rows of a decoded stream: rows[r][p] holds the plane bytes padded to rowBytes.
struct Decoded {
    std::vector<std::vector<Bytes>> rows;
    std::string error;
    bool ended = false;
    int skipped = 0;
};
Decoded DecodeRaster(const std::string& stream, int planes, size_t rowBytes);

bool Dot(const Bytes& row, int column);

// A dispersed 128 x 128 array with the stored array's value counts (every 0..253 64 times, 254
// 128 times), handed to the page for the matrix method.
const Bytes& StochasticArray();
void UseMatrix(Page& page);

// Source pixels: one colour everywhere, or smooth ramps with some noise.
std::vector<uint8_t> Flat(int width, int height, std::initializer_list<uint8_t> pixel);
std::vector<uint8_t> PhotoLike(int width, int height, int channels, unsigned seed);

// Each plane's ink amounts of the source pixels by the simple separation of the tables.
using Amounts = std::vector<std::vector<int>>; // [source row][source column]
std::vector<Amounts> Separate(const tzengine::TransferTables& t, const std::vector<uint8_t>& pixels,
                              int width, int height, bool gray);

} // namespace enginetest
