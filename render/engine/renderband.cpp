// The band driver loop shared by every method: page start, kernel set-up, the page raster
// header, the rows with their hand-off to the row writer, and the page end.

#include "render/engine/context.h"
#include "render/raster/engineraster.h"
#include "render/engine/kernel.h"
#include "render/engine/recipeview.h"
#include "render/engine/scratch.h"
#include "render/raster/rowchoice.h"
#include "render/engine/worklayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tzengine {
namespace {

// RenderBand returns this when no kernel fits the job's formats and method; bad arguments and
// failed steps give kError instead.
constexpr int kNoDriver = -4;
constexpr int kError = -1;
constexpr int32_t kOutputReserve = 70; // commands around four plane rows
// Fixed at four even for gray input, which then simply flushes a little earlier than it has to.
constexpr int kPlaneRowsReserved = 4;

struct Driver {
    int dotDepth;
    int inputFormat;
    int method;
    Kernel kernel;
};

// Each combination of dot depth, input format and method has one entry, so FindKernel's first
// match is the only match and the order of the entries carries no meaning.
constexpr Driver kDrivers[] = {
    {1, kInputColour, kHalftoneOrdered, OrderedColour},
    {1, kInputColour, kHalftoneMatrix, MatrixColour},
    {1, kInputColour, kHalftoneErrorDiffusion, DiffusionColour},
    {1, kInputGray, kHalftoneOrdered, OrderedGray},
    {1, kInputGray, kHalftoneMatrix, MatrixGray},
    {1, kInputGray, kHalftoneErrorDiffusion, DiffusionGray},
    {2, kInputColour, kHalftoneOrdered, OrderedVariableColour},
    {2, kInputColour, kHalftoneMatrix, MatrixVariableColour},
    {2, kInputGray, kHalftoneOrdered, OrderedVariableGray},
    {2, kInputGray, kHalftoneMatrix, MatrixVariableGray},
    {2, kInputColour, kHalftoneErrorDiffusion, DiffusionVariableColour},
    {2, kInputGray, kHalftoneErrorDiffusion, DiffusionVariableGray},
};

// Gray input prints in black whatever the output mode; colour input needs one of the two listed
// modes, and everything else gives 0.
int PlaneKindOf(int inputFormat, int outputMode) {
    if (inputFormat == kInputGray) {
        return tzraster::kPlaneKindBlack;
    }
    if (inputFormat == kInputColour &&
        (outputMode == kRecipeOutputBilevel || outputMode == kRecipeOutputVariableDot)) {
        return tzraster::kPlaneKindKcmy;
    }
    return 0;
}

Kernel FindKernel(const HalftoneContext& c, const EngineParams& p, int planeKind) {
    // On later bands the plane kind is the one stored at page start, so this also rejects an input
    // format that changed in the middle of a page.
    const bool kindFits = (c.InputFormat == kInputGray && planeKind == tzraster::kPlaneKindBlack) ||
                          (c.InputFormat == kInputColour && planeKind == tzraster::kPlaneKindKcmy);
    if (!kindFits) {
        return nullptr;
    }
    for (const Driver& d : kDrivers) {
        if (d.dotDepth == p.dotDepth && d.inputFormat == c.InputFormat &&
            d.method == p.halftoneMethod) {
            return d.kernel;
        }
    }
    return nullptr;
}

// Empty rectangles pass; only reversed ones are refused.
bool Ordered(const EngineRect& r) {
    return r.firstRow <= r.endRow && r.firstColumn <= r.endColumn;
}

// The print rectangle must lie inside the page, which keeps the row and column offsets taken from
// it non-negative. Segment counts source rows and columns, so it is checked only for its own
// order.
bool RectanglesFit(const HalftoneContext& c) {
    const EngineRect& page = c.PageRect;
    const EngineRect& print = c.PrintRect;
    return Ordered(page) && Ordered(print) && Ordered(c.Segment) &&
           print.firstRow >= page.firstRow && print.firstColumn >= page.firstColumn &&
           print.endRow <= page.endRow && print.endColumn <= page.endColumn;
}

// Source row of destination row `row` at `scale` percent.
int64_t SourceRowOf(int64_t row, int scale) {
    // The 99 picks the last source row that a destination row touches. At 50 percent, row 0 gives
    // 99 / 50 = 1 and row 1 gives 199 / 50 = 3; at 200 percent, rows 0 and 1 both give source row
    // 0.
    return (100 * row + 99) / scale;
}

// One call's worth of rendering. The object is rebuilt for each band, so whatever must last
// through the page is kept in the context or its work area.
class Band {
public:
    Band(HalftoneContext& c, const EngineParams& p, const WorkLayout& layout, Kernel kernel)
        : c_(c), params_(p), layout_(layout), kernel_(kernel), out_(c.OutBuffer, c.OutCapacity) {}

    int Run();

private:
    int SetUp();
    int WriteHeader();
    int RenderRows();
    int FinishRow();
    int Send();
    int EndPage();

    HalftoneContext& c_;
    const EngineParams& params_;
    const WorkLayout& layout_;
    // Not fixed by the constructor: SetUp may swap in the two-level kernel.
    Kernel kernel_;
    tzraster::RtlBlock out_;
    BandState b_{};
    int scaleY_ = 100;
};

// Fills b_ for this band. A nonzero result ends the band before any row is rendered; codes from
// the callbacks are passed on unchanged.
int Band::SetUp() {
    uint8_t* work = c_.WorkArea;
    auto* tables = reinterpret_cast<TransferTables*>(work + layout_.tables);
    const bool pageStart = c_.RowsDone == 0;
    // Later bands reuse the tables already in the work area, so the caller must keep that memory
    // intact between the bands of a page.
    if (pageStart) {
        const int built = c_.BuildTables(c_.RecipeRef, tables);
        if (built != 0) {
            return built;
        }
    }
    b_.tables = tables;
    // The separation belongs to this Band and points into the tables, so it is combined again for
    // every band, even when the tables are not rebuilt.
    if (c_.InputFormat == kInputGray) {
        MakeGraySeparation(b_.separation, *tables);
    } else {
        MakeSeparation(b_.separation, *tables, params_.separationKind, params_.neutralToBlack);
    }
    b_.planes = PlanesOf(c_.InputFormat);
    b_.dots = c_.PrintRect.endColumn - c_.PrintRect.firstColumn;
    b_.columnOffset = c_.PrintRect.firstColumn - c_.PageRect.firstColumn;
    b_.scaleX = EffectiveScale(c_.ScaleX);
    b_.sourceWidth = c_.Segment.endColumn - c_.Segment.firstColumn;
    for (int p = 0; p < b_.planes; ++p) {
        // The packed planes lie back to back, rowBytes apart, which lets RenderRows clear them
        // with one memset.
        b_.rows[p] = work + layout_.packedRows + int64_t{p} * layout_.rowBytes;
    }
    scaleY_ = EffectiveScale(c_.ScaleY);
    uint8_t* halftone = work + layout_.halftone;
    switch (params_.halftoneMethod) {
    case kHalftoneOrdered:
        b_.thresholds = reinterpret_cast<uint16_t*>(halftone);
        b_.side = kOrderedMatrixSide;
        BuildOrderedThresholds(reinterpret_cast<uint16_t*>(halftone));
        break;
    case kHalftoneMatrix:
        b_.thresholds = reinterpret_cast<uint16_t*>(halftone);
        b_.side = kMatrixMethodSide;
        if (!CopyMatrixThresholds(c_, reinterpret_cast<uint16_t*>(halftone))) {
            return kError;
        }
        break;
    default: {
        // Error diffusion keeps state for each source pixel, so a segment wider than the width the
        // carry was sized for would overrun it.
        b_.carryWidth = static_cast<int32_t>(SourceWidth(b_.dots, b_.scaleX));
        if (b_.sourceWidth > b_.carryWidth) {
            return kError;
        }
        b_.carry = reinterpret_cast<uint16_t*>(halftone);
        // The error rows follow the carry, which takes one 16-bit value per pixel and plane: 1000
        // pixels in 4 planes put them 8000 bytes in.
        b_.errorRows =
            reinterpret_cast<int16_t*>(halftone + int64_t{b_.carryWidth} * 2 * b_.planes);
        const bool variableDots = params_.dotDepth == 2;
        for (int p = 0; variableDots && p < b_.planes; ++p) {
            b_.intervals[p] = IntervalsOf(tables->dotLevels[p]);
        }
        const bool twoLevel = !variableDots && TakesTwoLevelDots(c_, b_);
        kernel_ = twoLevel ? TwoLevelGray : kernel_;
        // Returning here skips only steps that apply to threshold matrices.
        if (pageStart) {
            // No dot of a two-level page depends on the errors: they are not primed.
            return twoLevel ? c_.OwnerFailed(&c_) : PrimeDiffusion(c_, b_, variableDots);
        }
        break;
    }
    }
    // The level matrices start right after the side x side cells of the base matrix, in the same
    // halftone area.
    if (params_.dotDepth == 2 && b_.side > 0) {
        const int cells = b_.side * b_.side;
        BuildLevelMatrices(b_, b_.thresholds, b_.side,
                           reinterpret_cast<uint16_t*>(halftone) + cells, pageStart);
    }
    // Continues the matrix where the previous band stopped, so no seam shows between bands. With a
    // side of 16 and 100 rows done, the next matrix row is 4.
    b_.rowCounter = b_.side > 0 ? c_.RowsDone % b_.side : 0;
    return 0;
}

int Band::WriteHeader() {
    if (c_.HeaderDone) {
        return kError;
    }
    tzraster::RasterFrame frame{};
    std::memcpy(frame.pageRect, &c_.PageRect, sizeof frame.pageRect);
    std::memcpy(frame.printRect, &c_.PrintRect, sizeof frame.printRect);
    // The raster row spans the page width, not the print width; columnOffset places the printed
    // dots within it.
    frame.rowDots = c_.PageRect.endColumn - c_.PageRect.firstColumn;
    frame.resolution = params_.resolution;
    frame.twoBitsPerDot = params_.dotDepth == 2;
    frame.planeKind = c_.PlaneKind;
    frame.openLength = c_.PageEndMode == kPageEndNever;
    frame.pageEndKind = c_.PageEndKind;
    if (!tzraster::EngineRasterStart(out_, frame)) {
        return kError;
    }
    // Set before sending, because the flag records that the header was produced, not that it
    // arrived; Failed covers the latter.
    c_.HeaderDone = 1;
    return Send();
}

// Hands the buffered bytes to the Output callback and starts the buffer over. After an earlier
// failure it discards the bytes and returns 1 without calling Output again.
int Band::Send() {
    if (out_.used() == 0 || c_.Failed) {
        out_ = tzraster::RtlBlock(c_.OutBuffer, c_.OutCapacity);
        return c_.Failed ? 1 : 0;
    }
    const uint32_t length = static_cast<uint32_t>(out_.used());
    const int failed = c_.Output(&c_, length, c_.OutBuffer, nullptr);
    out_ = tzraster::RtlBlock(c_.OutBuffer, c_.OutCapacity);
    if (failed != 0) {
        c_.Failed = 1;
        return failed;
    }
    // A joined plot can hand over more than 2 GiB in one engine page: the count stops there.
    c_.BytesSent = static_cast<int32_t>(
        std::min<int64_t>(int64_t{c_.BytesSent} + length, std::numeric_limits<int32_t>::max()));
    return 0;
}

int Band::FinishRow() {
    uint8_t* scratch = c_.WorkArea + layout_.rowBuffers;
    for (int p = 0; p < b_.planes; ++p) {
        const uint8_t* bytes = b_.rows[p];
        // Trailing zero bytes are dropped four at a time, which needs rowBytes to be a multiple of
        // 4. In a 12-byte row whose last set byte is number 5, used stops at 8; a blank row ends
        // at 0 and is still written.
        int32_t used = layout_.rowBytes;
        while (used > 0 &&
               (bytes[used - 1] | bytes[used - 2] | bytes[used - 3] | bytes[used - 4]) == 0) {
            used -= 4;
        }
        if (tzraster::EngineWriteRow(out_, bytes, static_cast<size_t>(used), true,
                                     p == b_.planes - 1, c_.CompressionState, scratch) < 0) {
            return kError;
        }
    }
    if (b_.side > 0) {
        b_.rowCounter = (b_.rowCounter + 1) % b_.side;
    }
    // Flushes while a full row still fits. With rowBytes 1000 and a capacity of 10000 the reserve
    // is 4070, so sending starts above 5930 used bytes. RenderBand has checked that the capacity
    // covers the reserve, or this unsigned subtraction would wrap.
    const size_t reserve = size_t{kPlaneRowsReserved} * layout_.rowBytes + kOutputReserve;
    return out_.used() > c_.OutCapacity - reserve ? Send() : 0;
}

// Renders destination rows from RowsDone on, until the page is full or the next row needs a source
// row outside this segment.
int Band::RenderRows() {
    const int32_t rowOffset = c_.PrintRect.firstRow - c_.PageRect.firstRow;
    const size_t planeBytes = static_cast<size_t>(layout_.rowBytes) * b_.planes;
    const uint8_t* planes[3] = {c_.RedPlane, c_.GreenPlane, c_.BluePlane};
    if (c_.InputFormat == kInputGray) {
        planes[0] = c_.GrayPlane;
    }
    // Only bands with all kMaxPlanes planes keep amounts from row to row. Others ask for 0 bytes,
    // get no memory and run without a memo, as does a band whose allocation fails.
    const int64_t keptPixels =
        b_.planes == kMaxPlanes ? std::max<int64_t>(b_.sourceWidth, SourceWidth(b_.dots, b_.scaleX))
                                : 0;
    const ScratchMemory kept(keptPixels * kMaxPlanes * int64_t{sizeof(uint16_t)});
    RowMemo memo;
    memo.amounts = kept.As<uint16_t>();
    b_.memo = memo.amounts != nullptr ? &memo : nullptr;
    const uint8_t* above[3] = {};
    while (c_.RowsDone < c_.PageRows) {
        const int64_t source = SourceRowOf(int64_t{rowOffset} + c_.RowsDone, scaleY_);
        // At 200 percent with no row offset, a segment of source rows 0 to 9 serves destination
        // rows 0 to 19; row 20 maps to source row 10 and ends the loop.
        if (source < c_.Segment.firstRow || source >= c_.Segment.endRow) {
            break; // the row belongs to another band
        }
        // Asked before each row, so a cancelled job stops between rows, and the bytes still
        // buffered are not sent.
        const int failed = c_.OwnerFailed(&c_);
        if (failed != 0) {
            return failed;
        }
        // The plane pointers address the segment's first row, not the page's.
        const int64_t line = source - c_.Segment.firstRow;
        for (int i = 0; i < 3; ++i) {
            b_.source[i] = planes[i] != nullptr ? planes[i] + line * c_.RowStride : nullptr;
        }
        std::memset(c_.WorkArea + layout_.packedRows, 0, planeBytes);
        b_.row = c_.RowsDone;
        // Tells the kernel which source rows the kept amounts came from, or null when they cannot
        // be relied on. The first row of a band has nothing above it.
        for (int i = 0; i < 3; ++i) {
            memo.above[i] = memo.complete ? above[i] : nullptr;
            above[i] = b_.source[i];
        }
        // Set before the kernel runs, so the next row sees whatever the kernel leaves in the flag.
        memo.complete = true;
        kernel_(b_);
        const int finished = FinishRow();
        if (finished != 0) {
            return finished;
        }
        // Counted only once the row is written, and kept in the context so that the next band
        // resumes here.
        ++c_.RowsDone;
    }
    // The memo and its memory are local to this function, while b_ lives on.
    b_.memo = nullptr;
    // Anything still buffered must go out now, as the next band starts with an empty block.
    return Send();
}

int Band::EndPage() {
    // Without a header there is no raster to close, and a failed or already ended page must not
    // get a second ending.
    if (!c_.HeaderDone || c_.Failed || c_.EndDone) {
        return 0;
    }
    // Rows from the current position to the bottom of the page, margin included: with a page end
    // of 3300, a print start of 50 and 3200 rows done, 50 are left.
    const int32_t left = c_.PageRect.endRow - c_.PrintRect.firstRow - c_.RowsDone;
    const bool written = tzraster::EngineRasterEnd(out_, c_.PageEndKind, left);
    c_.EndDone = 1;
    if (!written) {
        return kError;
    }
    return Send();
}

int Band::Run() {
    // RowsDone at 0 is what marks a new page; the caller has to reset it between pages.
    if (c_.RowsDone == 0) {
        c_.BytesSent = 0;
        c_.Failed = c_.HeaderDone = c_.EndDone = 0;
        c_.CompressionState = tzraster::kNoMethod;
        c_.PlaneKind = static_cast<int16_t>(PlaneKindOf(c_.InputFormat, params_.outputMode));
        c_.PageRows = c_.PrintRect.endRow - c_.PrintRect.firstRow;
    }
    const int setUp = SetUp();
    if (setUp != 0) {
        return setUp;
    }
    // A page that failed or ended earlier renders nothing more, but still reaches the owner check
    // at the end.
    if (!(c_.RowsDone > 0 && (c_.Failed || c_.EndDone))) {
        // An empty print area or segment writes no header, which in turn makes EndPage do nothing.
        const bool hasRows = c_.PageRows > 0 && c_.Segment.firstRow < c_.Segment.endRow;
        if (c_.RowsDone == 0 && hasRows) {
            const int header = WriteHeader();
            if (header != 0) {
                return header;
            }
        }
        const int rows = RenderRows();
        if (rows != 0) {
            return rows;
        }
    }
    if (c_.PageEndMode == kPageEndNow ||
        (c_.PageEndMode == kPageEndWhenDone && c_.RowsDone >= c_.PageRows)) {
        const int ended = EndPage();
        if (ended != 0) {
            return ended;
        }
        // Also counts rows that were skipped by an early page end, so a further band finds nothing
        // left to render.
        c_.RowsDone = c_.PageRows;
    }
    return c_.OwnerFailed(&c_);
}

// Computed in 64 bits, so the check itself cannot overflow. At 100 percent the widest segment
// accepted is 21474836 pixels.
bool ScaledSizeFits(const HalftoneContext& c) {
    const int64_t limit = INT32_MAX;
    const int64_t width = int64_t{c.Segment.endColumn} - c.Segment.firstColumn;
    const int64_t height = int64_t{c.Segment.endRow} - c.Segment.firstRow;
    return width * EffectiveScale(c.ScaleX) <= limit && height * EffectiveScale(c.ScaleY) <= limit;
}

} // namespace

// Call once per band with the same context and work area, in row order. Returns 0 on success,
// kNoDriver, kError, or the nonzero code of a callback.
int RenderBand(HalftoneContext* context) {
    if (context == nullptr || context->Output == nullptr || context->OwnerFailed == nullptr ||
        context->BuildTables == nullptr) {
        return kError;
    }
    HalftoneContext& c = *context;
    const EngineParams params = ReadEngineParams(c.RecipeRef);
    const int planeKind =
        c.RowsDone == 0 ? PlaneKindOf(c.InputFormat, params.outputMode) : c.PlaneKind;
    const Kernel kernel = FindKernel(c, params, planeKind);
    if (kernel == nullptr) {
        return kNoDriver;
    }
    WorkLayout layout;
    // The order matters: the layout is computed only from pointers, rectangles and sizes that have
    // already passed.
    if (c.WorkArea == nullptr || c.OutBuffer == nullptr || !RectanglesFit(c) ||
        !ScaledSizeFits(c) || !ComputeWorkLayout(c, params, layout)) {
        return kError;
    }
    if (c.OutCapacity < size_t{kPlaneRowsReserved} * layout.rowBytes + kOutputReserve) {
        return kError;
    }
    Band band(c, params, layout, kernel);
    return band.Run();
}

} // namespace tzengine
