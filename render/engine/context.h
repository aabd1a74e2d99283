#pragma once
// The halftone engine's context and the layout of its work area.

#include <cstddef>
#include <cstdint>

namespace tzengine {

struct HalftoneContext;

// Hands `length` bytes of engine output to the spool buffer. Returns 1 when the spooler write
// has failed (then nothing more reaches the spooler), else 0.
using EngineOutputHook = int (*)(HalftoneContext* context, uint32_t length, const uint8_t* bytes,
                                 void* reserved);
// The owner's write-failed flag: 1 when set, else 0.
using EngineFailedHook = int (*)(const HalftoneContext* context);
struct TransferTables;
// Builds the page's transfer tables from the recipe: 0, -1 for an unsupported recipe, -4 for an
// output mode the builder does not handle.
using TransferTableBuilder = int (*)(const uint8_t* recipe, TransferTables* tables);

// Rectangles in the engine's order: first row, first column, end row, end column (ends
// exclusive).
struct EngineRect {
    int32_t firstRow;
    int32_t firstColumn;
    int32_t endRow;
    int32_t endColumn;
};

inline constexpr int kInputGray = 2;   // one plane: black level 0..255
inline constexpr int kInputColour = 4; // three planes: red, green, blue

inline constexpr int kPageEndWhenDone = 0; // page end after the last row
inline constexpr int kPageEndNever = 1;    // joined pages: the raster stays open
inline constexpr int kPageEndNow = 2;      // close the open page at this call

struct HalftoneContext {
    void* Owner; // the device instance's writer
    EngineOutputHook Output;
    EngineFailedHook OwnerFailed;
    TransferTableBuilder BuildTables;

    int32_t RowsDone;  // destination rows rendered on this page; 0: the next band starts one
    int32_t PageRows;  // rows of PrintRect, fixed at the page's first band
    int32_t BytesSent; // bytes handed to the spool buffer for this page
    int16_t PlaneKind; // 1 black only, 3 black, cyan, magenta, yellow
    uint8_t Failed;
    uint8_t HeaderDone;
    uint8_t EndDone;
    uint8_t PageEndMode;      // kPageEnd...
    int16_t CompressionState; // RTL method last sent, -1 none yet
    int32_t PlaneRowBytes;    // one packed plane row, 32-bit aligned

    int16_t ScaleX; // percent, 100 = 1:1; 0 taken as 100
    int16_t ScaleY;
    const uint8_t* RecipeRef; // the colour-correction recipe
    const uint8_t* Matrix;    // stored threshold array, MatrixSize x MatrixSize bytes
    int16_t MatrixSize;
    uint8_t* WorkArea; // HalftoneWorkSize bytes
    uint8_t* OutBuffer;
    uint32_t OutCapacity;

    EngineRect PageRect;  // plotter dots
    EngineRect PrintRect; // plotter dots, inside PageRect
    int16_t InputFormat;  // kInput...
    int16_t SegmentCount;
    uint8_t TwoLevelInput; // the band routine gives pixels of 0 and 255 only (monochrome)
    int32_t RowStride;     // bytes between rows of an input plane
    // Source pixels in page coordinates; plane byte [r * RowStride + c] is pixel
    // (Segment.firstRow + r, Segment.firstColumn + c).
    EngineRect Segment;
    const uint8_t* GrayPlane;
    const uint8_t* RedPlane;
    const uint8_t* GreenPlane;
    const uint8_t* BluePlane;
    int32_t OutputKind;  // RTL page header variant, 0
    int16_t PageEndKind; // 2 raster mode, 0 a picture framed by its own routine
};

// Ink amounts run 0..4080 (255 x 16); densities 0..255, or 0..1020 with a gamma curve.
inline constexpr int kInkFull = 4080;
inline constexpr int kMaxDensity = 1020;
inline constexpr int kDensityEntries = kMaxDensity + 1;
inline constexpr int kOutputLevelTables = 14;
inline constexpr int kDotLevelPlanes = 8;

// The transfer tables, built at the first band of a page at the start of the work area. The
// ink tables are indexed by density 0..densityMax and give amounts 0..4080.
struct TransferTables {
    uint16_t densityMax; // 255 or 1020
    uint16_t reserved;
    uint16_t inputRed[256]; // channel byte to density; gray input uses inputRed
    uint16_t inputGreen[256];
    uint16_t inputBlue[256];
    uint16_t inkK[kDensityEntries];            // Ks
    uint16_t inkC[kDensityEntries];            // Cs
    uint16_t inkM[kDensityEntries];            // Ms
    uint16_t inkY[kDensityEntries];            // Ys
    uint16_t cyanInGreen[kDensityEntries];     // CG
    uint16_t cyanInBlue[kDensityEntries];      // CB
    uint16_t magentaInBlue[kDensityEntries];   // MB
    uint16_t magentaInRed[kDensityEntries];    // MR
    uint16_t yellowInRed[kDensityEntries];     // YR
    uint16_t yellowInGreen[kDensityEntries];   // YG
    uint16_t cyanNeutral[kDensityEntries];     // Cn
    uint16_t magentaNeutral[kDensityEntries];  // Mn
    uint16_t yellowNeutral[kDensityEntries];   // Yn
    uint16_t blackGeneration[kDensityEntries]; // Kg
    uint16_t cyanRemoval[kDensityEntries];     // Uc
    uint16_t magentaRemoval[kDensityEntries];  // Um
    uint16_t yellowRemoval[kDensityEntries];   // Uy
    uint16_t outputLevel[kOutputLevelTables][kInkFull + 1];
    uint16_t dotLevels[kDotLevelPlanes][3]; // per plane: large, medium, small dot amount
};

// Work-area regions: the transfer tables, two row buffers, the packed rows, the halftone
// memory.
inline constexpr int32_t kTransferTablesBytes = 327740;
inline constexpr int kOrderedMatrixSide = 64; // generated by the ordered method
inline constexpr int kMatrixMethodSide = 128; // the matrix method's copy of the stored array
inline constexpr int32_t kOrderedMemoryBytes = kOrderedMatrixSide * kOrderedMatrixSide * 2;
inline constexpr int32_t kMatrixMemoryBytes = kMatrixMethodSide * kMatrixMethodSide * 2;
inline constexpr int32_t kOrderedVariableDotBytes = 24576; // per plane, dot depth 2
inline constexpr int32_t kMatrixVariableDotBytes = 98304;  // per plane, dot depth 2
static_assert(sizeof(TransferTables) <= kTransferTablesBytes);
static_assert(alignof(TransferTables) <= 4 && kTransferTablesBytes % 4 == 0);

struct WorkLayout {
    int32_t tables;     // TransferTables
    int32_t rowBuffers; // two plane rows: the run-length scratch of the row writer
    int32_t packedRows; // one packed row per plane
    int32_t halftone;   // thresholds, or carry buffer then error rows
    int32_t halftoneSize;
    int32_t rowBytes; // R, one packed plane row
    int32_t total;
};

// The work-area size for the context as filled by the surface set-up, or -1 when the context
// is invalid or a region is out of range.
int32_t HalftoneWorkSize(const HalftoneContext* context);

// Renders the band described by Segment and the input planes. Returns 0, 1 when the owner's
// write-failed flag is set, -1 on an error, -4 when no band driver fits.
int RenderBand(HalftoneContext* context);

} // namespace tzengine
