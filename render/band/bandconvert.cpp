/*
 * Turns a rectangle of bitmap pixels into one or three byte planes and runs the halftone engine
 * over them. BandRoutineFor picks the entry point; each entry point chooses a pixel type and calls
 * ConvertBand, which checks everything through PlanBand before SendBand converts and renders. The
 * plane buffers hold at most planeRows rows and are refilled for each chunk, so the engine must be
 * done with a chunk when its call returns. The pixel types carry the plane count and the
 * conversion, which lets one set of loops serve each format.
 */
#include "render/band/bandconvert.h"

#include "render/band/bandsaturation.h"
#include "render/band/bandwalk.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tzband {
namespace {

// Full ink in the planes of the grey formats. They count ink, not light, so white 255 becomes 0
// and black 0 becomes 255.
constexpr uint8_t kInk = 255;
constexpr int32_t kRgbBytes = 3;

// Copies the first three bytes in memory order to planes 0, 1 and 2. In a four-byte pixel the last
// byte is ignored.
struct RgbPixel {
    static constexpr int kPlanes = 3;
    void Put(const uint8_t* p, uint8_t* const* rows, int32_t c) const {
        rows[0][c] = p[0];
        rows[1][c] = p[1];
        rows[2][c] = p[2];
    }
};

#if defined(__SSE2__)
constexpr int32_t kSplitPixels = 16;

// Sixteen 24-bit pixels into their three plane rows at column c. Each round interleaves the
// bytes of the vectors' halves; four rounds take every third byte together.
void SplitRgb(const uint8_t* p, uint8_t* const* rows, int32_t c) {
    __m128i v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    }
    for (int round = 0; round < 4; ++round) {
        // All three inputs are copied first, because each result mixes two of them and would
        // otherwise overwrite one that a later line needs.
        const __m128i a = v[0], b = v[1], d = v[2];
        v[0] = _mm_unpacklo_epi8(a, _mm_unpackhi_epi64(b, b));
        v[1] = _mm_unpacklo_epi8(_mm_unpackhi_epi64(a, a), d);
        v[2] = _mm_unpacklo_epi8(b, _mm_unpackhi_epi64(d, d));
    }
    for (int i = 0; i < 3; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[i] + c), v[i]);
    }
}
#endif

// Looks up one index byte in three tables. It points at the job's own array and copies nothing, so
// the job must outlive it.
struct IndexedPixel {
    static constexpr int kPlanes = 3;
    const uint8_t* const* tables;
    void Put(const uint8_t* p, uint8_t* const* rows, int32_t c) const {
        rows[0][c] = tables[0][p[0]];
        rows[1][c] = tables[1][p[0]];
        rows[2][c] = tables[2][p[0]];
    }
};

// The comparison is strict: with threshold 128, grey 127 is inked and 128 is not, and threshold 0
// inks nothing.
struct ThresholdPixel {
    static constexpr int kPlanes = 1;
    uint8_t threshold;
    void Put(const uint8_t* p, uint8_t* const* rows, int32_t c) const {
        rows[0][c] = p[0] < threshold ? kInk : 0;
    }
};

struct GreyPixel {
    static constexpr int kPlanes = 1;
    void Put(const uint8_t* p, uint8_t* const* rows, int32_t c) const {
        rows[0][c] = static_cast<uint8_t>(kInk - p[0]);
    }
};

// A band checked against the job, ready to be walked.
struct BandPlan {
    // box places the band on the page in scan order and becomes the engine's segment; walk tells
    // how to step through the bitmap's memory in that order.
    ScanBox box;
    BandWalk walk;
    int32_t pixelBytes;
};

// Empty is a success with nothing to send, so the page goes on without an engine call.
enum class Check { Fail, Empty, Ready };

// end is exclusive, so it may equal the limit.
bool Inside(int32_t first, int32_t end, int32_t limit) {
    return first >= 0 && end <= limit;
}

Check PlanBand(const BandJob& job, const BandBitmap& band, const BandRect& rect, int planeCount,
               BandPlan& plan) {
    // Format and page mapping are checked before emptiness, so an empty band in an unusable format
    // still fails. Bounds and pointers come later, so an empty band may have a null scan0.
    plan.pixelBytes = BandPixelBytes(band.format);
    if (plan.pixelBytes == 0 ||
        !MapToScanOrder(job.pageKind, job.pageWidth, job.pageHeight, rect, plan.box)) {
        return Check::Fail;
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return Check::Empty;
    }
    // The subtraction comes after the empty test, so both sizes are at least 1. The bitmap starts
    // at the rectangle's corner, so its size is compared with these and not with the page
    // coordinates.
    const int32_t columns = rect.right - rect.left;
    const int32_t lines = rect.bottom - rect.top;
    if (!Inside(rect.left, rect.right, job.pageWidth) ||
        !Inside(rect.top, rect.bottom, job.pageHeight) || band.scan0 == nullptr ||
        columns > band.width || lines > band.height) {
        return Check::Fail;
    }
    // Just the planes the pixel type writes are required; the grey formats may leave planes 1 and
    // 2 null.
    for (int p = 0; p < planeCount; ++p) {
        if (job.planes[p] == nullptr) {
            return Check::Fail;
        }
    }
    // With planeRows at 0 the loop in SendBand would not advance, and a stride shorter than the
    // scan row would let each plane row overwrite the start of the next.
    if (job.engine == nullptr || job.render == nullptr || job.planeRows <= 0 ||
        job.planeStride < plan.box.endColumn - plan.box.firstColumn) {
        return Check::Fail;
    }
    return PlanWalk(job.pageKind, job.mirrored, band, plan.pixelBytes, columns, lines, plan.walk)
               ? Check::Ready
               : Check::Fail;
}

// One scan line of pixels `Step` bytes apart into the plane rows.
template <int Step, typename Pixel>
void ConvertLine(const uint8_t* line, uint8_t* const* rows, int32_t columns, const Pixel& pixel) {
    // Shared by both loops: the second takes up where the first stops. With 50 columns, three
    // splits cover 0 to 47 and Put does the last two. The bound keeps each 48-byte read inside the
    // line.
    int32_t c = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<Pixel, RgbPixel> && Step == kRgbBytes) {
        for (; c + kSplitPixels <= columns; c += kSplitPixels) {
            SplitRgb(line + kRgbBytes * c, rows, c);
        }
    }
#endif
    for (; c < columns; ++c) {
        pixel.Put(line + Step * c, rows, c);
    }
}

// Plane rows [first, first + count) of the band into the plane buffers' rows 0 .. count - 1.
template <typename Pixel>
void ConvertChunk(const BandJob& job, const BandWalk& walk, int32_t first, int32_t count,
                  const Pixel& pixel) {
    // Widened before multiplying, so a row far down a large bitmap does not overflow 32 bits.
    const uint8_t* line = walk.start + ptrdiff_t{first} * walk.rowStep;
    uint8_t* rows[Pixel::kPlanes];
    uint8_t* next[Pixel::kPlanes];
    const ptrdiff_t stride = job.planeStride;
    int32_t r = 0;
    // On a rotated page, neighbours in a plane row lie on different scan lines, so each step jumps
    // through memory. Two plane rows at once read pixels that lie close together and need half as
    // many passes. With count 5 this does rows 0 to 3.
    if (RotatedKind(job.pageKind)) {
        // Two source columns per pass down the scan lines.
        for (; r + 1 < count; r += 2, line += 2 * walk.rowStep) {
            for (int p = 0; p < Pixel::kPlanes; ++p) {
                rows[p] = job.planes[p] + r * stride;
                next[p] = rows[p] + stride;
            }
            const uint8_t* src = line;
            for (int32_t c = 0; c < walk.columns; ++c, src += walk.pixelStep) {
                pixel.Put(src, rows, c);
                pixel.Put(src + walk.rowStep, next, c);
            }
        }
    }
    // Takes the odd last row of a rotated page, or the whole chunk otherwise; r and line already
    // stand behind the pairs done above.
    for (; r < count; ++r, line += walk.rowStep) {
        for (int p = 0; p < Pixel::kPlanes; ++p) {
            rows[p] = job.planes[p] + r * stride;
        }
        // Pixels side by side, as grey and 24-bit bands hold them, in loops the compiler
        // vectorises.
        if (walk.pixelStep == 1) {
            ConvertLine<1>(line, rows, walk.columns, pixel);
        } else if (walk.pixelStep == kRgbBytes) {
            ConvertLine<kRgbBytes>(line, rows, walk.columns, pixel);
        } else {
            // Other steps, such as a negative one, are taken pixel by pixel with the step read at
            // run time.
            const uint8_t* src = line;
            for (int32_t c = 0; c < walk.columns; ++c, src += walk.pixelStep) {
                pixel.Put(src, rows, c);
            }
        }
    }
}

// Needed once per band, since the chunks reuse the same buffers. A single-plane band leaves the
// engine's three colour pointers as they were.
void HandPlanes(const BandJob& job, int planeCount) {
    tzengine::HalftoneContext& engine = *job.engine;
    engine.RowStride = job.planeStride;
    if (planeCount == 1) {
        engine.GrayPlane = job.planes[0];
        return;
    }
    engine.RedPlane = job.planes[0];
    engine.GreenPlane = job.planes[1];
    engine.BluePlane = job.planes[2];
}

template <typename Pixel>
int SendBand(const BandJob& job, const BandPlan& plan, const Pixel& pixel) {
    HandPlanes(job, Pixel::kPlanes);
    // The feed offset moves rows only; columns keep their place on the page.
    const int32_t firstRow = plan.box.firstRow + job.feedOrigin;
    const int32_t rows = plan.walk.rows;
    for (int32_t done = 0; done < rows;) {
        // The last chunk may be shorter. With 100 rows, planeRows 64 and firstRow 10, the chunks
        // are 64 and 36 rows, and the segments run from 10 to 74 and from 74 to 110.
        const int32_t count = rows - done < job.planeRows ? rows - done : job.planeRows;
        ConvertChunk(job, plan.walk, done, count, pixel);
        // Set before the engine call, which gets nothing but the context. The order is first row,
        // first column, end row, end column, with exclusive ends.
        job.engine->Segment = {firstRow + done, plan.box.firstColumn, firstRow + done + count,
                               plan.box.endColumn};
        // A failure stops the band at once; the chunks rendered before it are not taken back.
        if (job.render(job.engine) != 0) {
            return 0;
        }
        done += count;
    }
    return 1;
}

// Checks the band, lets `prepare` look at it (false fails the band), then sends it.
template <typename Pixel, typename Prepare>
int ConvertBand(const BandJob& job, const BandBitmap& band, const BandRect& rect,
                const Pixel& pixel, Prepare prepare) {
    BandPlan plan;
    switch (PlanBand(job, band, rect, Pixel::kPlanes, plan)) {
    case Check::Fail:
        return 0;
    case Check::Empty:
        return 1;
    case Check::Ready:
        break;
    }
    // prepare runs after the checks, so it may rely on the rectangle fitting the bitmap, and
    // before any pixel is converted, so its changes reach the planes.
    return prepare(plan) ? SendBand(job, plan, pixel) : 0;
}

bool AsDrawn(const BandPlan&) {
    return true;
}

// Changes the bitmap itself, so converting the same bitmap again would saturate it twice. It walks
// in bitmap order, whatever the page's rotation, since each pixel is treated on its own.
void SaturateBand(const uint8_t* table, const BandBitmap& band, const BandRect& rect,
                  int32_t pixelBytes) {
    const int32_t columns = rect.right - rect.left;
    const int32_t lines = rect.bottom - rect.top;
    for (int32_t y = 0; y < lines; ++y) {
        uint8_t* p = band.scan0 + ptrdiff_t{y} * band.delta;
        for (int32_t x = 0; x < columns; ++x, p += pixelBytes) {
            SaturatePixel(table, p);
        }
    }
}

} // namespace

int BandToEngineRGB(const BandJob& job, const BandBitmap& band, const BandRect& rect) {
    return ConvertBand(job, band, rect, RgbPixel{}, [&](const BandPlan& plan) {
        // RgbPixel reads three bytes, so a narrower format would take its neighbours' bytes as
        // colour. An empty band does not get this far and still returns 1.
        if (plan.pixelBytes < kRgbBytes) {
            return false;
        }
        if (job.saturation != nullptr) {
            SaturateBand(job.saturation, band, rect, plan.pixelBytes);
        }
        return true;
    });
}

int BandToEngineIndexed(const BandJob& job, const BandBitmap& band, const BandRect& rect) {
    // Checked before the band is planned, so a missing table fails even an empty band.
    for (const uint8_t* table : job.channelTable) {
        if (table == nullptr) {
            return 0;
        }
    }
    return ConvertBand(job, band, rect, IndexedPixel{job.channelTable}, AsDrawn);
}

int BandToEngineGrey(const BandJob& job, const BandBitmap& band, const BandRect& rect) {
    job.engine->TwoLevelInput = job.surfaceFormat == kColourModeMonochrome ? 1 : 0;
    if (job.surfaceFormat == kColourModeMonochrome) {
        return ConvertBand(job, band, rect, ThresholdPixel{job.threshold}, AsDrawn);
    }
    // Keeps the shades: grey 100 becomes 155 here, while the branch above with threshold 128 would
    // make it 255.
    return ConvertBand(job, band, rect, GreyPixel{}, AsDrawn);
}

// Monochrome and grey share a routine that reads job.surfaceFormat again, so the job must carry
// the format given here. The caller must test for null before the call.
BandRoutine BandRoutineFor(uint32_t surfaceFormat) {
    switch (surfaceFormat) {
    case kColourModeRgb24:
        return BandToEngineRGB;
    case kColourModeIndexed8:
        return BandToEngineIndexed;
    case kColourModeMonochrome:
    case kColourModeGray:
        return BandToEngineGrey;
    default:
        return nullptr;
    }
}

} // namespace tzband
