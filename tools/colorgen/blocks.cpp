/*
 * Computes the colour table blocks in memory from the parsed parameter table. For each medium it
 * makes 17 raster blocks and then 13 vector blocks, which fill 30 consecutive ids. Curves come
 * from Shape as five points of a power function, except in placeholder blocks, which carry one
 * fixed curve. The engine's own record structs are filled field by field and then copied out as
 * raw bytes, so byte order is settled when a field is stored. BuildBlocks collects the results in
 * a map keyed by id, so the order of the media in the table does not affect the output.
 */
#include "blocks.h"

#include "render/engine/colourblock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace colorgen {
namespace {

using tzengine::BigEndianWord;
using tzengine::CurveSection;
using tzengine::RasterBlock;
using tzengine::VectorBlock;

// The raster table ids of a medium, in order: resolution indices 0..12 with the standard
// recipes, then the presentation recipes at indices 8 and 10.
struct RasterColumn {
    int resolution;
    Recipe recipe;
};
// The position in this array is the offset of the block's id from the medium's first id, so moving
// an entry gives its block another id.
constexpr RasterColumn kRasterColumns[] = {
    {0, kStandard},      {1, kStandard},      {2, kStandard},      {3, kStandard},
    {4, kStandard},      {5, kStandard},      {6, kStandard},      {7, kStandard},
    {8, kStandard},      {9, kStandard},      {10, kStandard},     {11, kStandard},
    {12, kStandard},     {8, kPresentationA}, {8, kPresentationB}, {10, kPresentationA},
    {10, kPresentationB}};
// Also the offset at which a medium's vector ids begin: 17 here plus 13 vector blocks make the 30
// ids that the parser reserves per medium.
constexpr uint32_t kRasterColumnCount = std::size(kRasterColumns);

// The vector table id of each resolution index, counted from the medium's first vector id
// (indices 1 and 2 trade places).
constexpr uint32_t kVectorColumn[kResolutionIndices] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

constexpr uint16_t kUnreadWords[3] = {0, 16, 0};
constexpr uint16_t kFourInkBilevel = 3;
constexpr uint8_t kPlaceholderCurve[tzengine::kCurvePoints] = {1, 64, 128, 192, 254};
constexpr char kPlaceholderName[] = "dummy";
constexpr char kModelTag[] = "455";

// Vector records: head bytes and which tone variants apply.
struct VectorRecordKind {
    uint8_t head1;
    bool lines;
    bool diffusion;
};
// Indexed by the record's position in the block. A record that has both variants gets both tone
// factors multiplied together.
constexpr VectorRecordKind kVectorRecordKinds[tzengine::kVectorRecords] = {
    {1, false, false}, {1, false, true},  {1, true, false},
    {1, true, true},   {3, false, false}, {3, false, true}};

// High byte first: 300 becomes 0x01, 0x2C. Values must lie in 0..65535, since higher bits are
// dropped.
BigEndianWord BigWord(int value) {
    return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)};
}

// Vector blocks hold their resolution low byte first, while raster blocks use StoreBig: 600
// becomes 0x58, 0x02 here and 0x02, 0x58 there.
void StoreLittle(uint8_t out[2], int value) {
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void StoreBig(uint8_t out[2], int value) {
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value & 0xFF);
}

// value * percent / 100, rounded, at most 255.
int Percent(int value, int percent) {
    // Adding 50 before the division rounds halves up: 85 at 50 percent is 4300 / 100 = 43. The cap
    // keeps the result within one curve byte.
    return std::min(255, (value * percent + 50) / 100);
}

// Points 0, f(1/4), f(1/2), f(3/4), full with f(x) = full * x^exponent.
void Shape(uint8_t out[tzengine::kCurvePoints], int full, double exponent) {
    out[0] = 0;
    for (int j = 1; j < tzengine::kCurvePoints; ++j) {
        // With full 200 and exponent 2 the points are 0, 13, 50, 113, 200. As j / 4 is at most 1
        // and the exponent is positive, no point exceeds full, so a full of at most 255 fits the
        // byte.
        out[j] = static_cast<uint8_t>(std::lround(full * std::pow(j / 4.0, exponent)));
    }
}

// Copies no terminator, so the header must already be zeroed, and the name must fit header.name.
// Block names come to 12 characters.
void SetName(tzengine::ColourBlockHeader& header, const std::string& name) {
    std::memcpy(header.name, name.data(), name.size());
}

// Medium code "AB", resolution index 8, kind 'V' and extension "RGB" give "AB08V455.RGB". The
// index is padded to two digits, which keeps names equally long.
std::string BlockName(const Medium& medium, int resolution, char kind, const char* extension) {
    const char digits[] = {static_cast<char>('0' + resolution / 10),
                           static_cast<char>('0' + resolution % 10), '\0'};
    return medium.code + digits + kind + kModelTag + "." + extension;
}

// Either mark is enough: a placeholder resolution covers its presentation recipes too, and a
// placeholder recipe applies at both resolutions that have it. Vector blocks have no recipe and
// test the resolution alone.
bool IsPlaceholder(const Medium& medium, int resolution, Recipe recipe) {
    return medium.placeholderResolution[resolution] || medium.placeholderRecipe[recipe];
}

// Works out the curves of one real raster block. The constructor settles the solid amount and
// exponent of the four inks, and Section derives the other curves from these. It keeps a reference
// to the medium, which must outlive it.
class SectionAuthor {
public:
    SectionAuthor(const Medium& medium, const ResolutionRow& resolution, const RecipeRow& recipe)
        : medium_(medium) {
        // Black takes the resolution's ink load but not the recipe's load or tone, so a
        // presentation recipe leaves the black curve as it is in the standard one.
        full_[kBlack] = Percent(medium.full[kBlack], resolution.loadPercent);
        exponent_[kBlack] = medium.tonePercent[kBlack] / 100.0;
        for (int ink = kCyan; ink < kInks; ++ink) {
            // Rounded and capped after each factor, so the order matters: 200 at 150 percent is
            // capped to 255, and 50 percent of that is 128, not 150.
            full_[ink] =
                Percent(Percent(medium.full[ink], resolution.loadPercent), recipe.loadPercent);
            // Both tones are percentages, hence the division by 100 * 100: 120 and 90 give an
            // exponent of 1.08.
            exponent_[ink] = medium.tonePercent[ink] * recipe.tonePercent / 10000.0;
        }
    }

    CurveSection Section() const {
        // Starts zeroed, so the curves of a feature that the medium switches off stay at zero.
        CurveSection section{};
        Shape(section.black, full_[kBlack], exponent_[kBlack]);
        Shape(section.cyan, full_[kCyan], exponent_[kCyan]);
        Shape(section.magenta, full_[kMagenta], exponent_[kMagenta]);
        Shape(section.yellow, full_[kYellow], exponent_[kYellow]);
        if (medium_.mixtures) {
            Mixtures(section);
        }
        if (medium_.neutrals) {
            Shape(section.cyanInNeutral, Neutral(kCyan), exponent_[kCyan]);
            Shape(section.magentaInNeutral, Neutral(kMagenta), exponent_[kMagenta]);
            Shape(section.yellowInNeutral, Neutral(kYellow), exponent_[kYellow]);
        }
        if (medium_.blackGeneration) {
            Shape(section.blackGeneration, Percent(full_[kBlack], medium_.generationPercent),
                  medium_.generationTonePercent / 100.0);
            // Shape has just set the first point to 0, so the start value must be written after
            // it.
            section.blackGeneration[0] = static_cast<uint8_t>(medium_.generationStart);
        }
        // The parser accepts removal only together with black generation, so generationStart is
        // set by the time Removal uses it.
        if (medium_.removal) {
            Removal(section.cyanRemoval, kCyan);
            Removal(section.magentaRemoval, kMagenta);
            Removal(section.yellowRemoval, kYellow);
        }
        for (int ink = 0; ink < kInks; ++ink) {
            const DotLevels& dots = medium_.dots[ink];
            section.dotSizes[ink] = {
                BigWord(dots.large), BigWord(dots.medium), BigWord(dots.small), {}};
        }
        return section;
    }

private:
    void Mixtures(CurveSection& section) const {
        struct Target {
            uint8_t* curve;
            Ink ink;
        };
        const Target targets[kMixtures] = {
            {section.cyanInGreen, kCyan},      {section.cyanInBlue, kCyan},
            {section.magentaInBlue, kMagenta}, {section.magentaInRed, kMagenta},
            {section.yellowInRed, kYellow},    {section.yellowInGreen, kYellow}};
        // With a cyan amount of 200 and 80 percent for green, the cyanInGreen curve ends at 160.
        // It keeps the exponent of the ink itself.
        for (int t = 0; t < kMixtures; ++t) {
            Shape(targets[t].curve, Percent(full_[targets[t].ink], medium_.mixturePercent[t]),
                  exponent_[targets[t].ink]);
        }
    }

    // Takes the colour inks only: the percentages start at cyan, so black would index before the
    // array. A medium without neutral curves falls back to the full ink amount, which lets removal
    // work without them.
    int Neutral(Ink ink) const {
        return medium_.neutrals ? Percent(full_[ink], medium_.neutralPercent[ink - kCyan])
                                : full_[ink];
    }

    // Removal follows the shape of the neutral amount it is taken from.
    void Removal(uint8_t curve[tzengine::kCurvePoints], Ink ink) const {
        // A full amount of 200 with 80 percent neutral and 50 percent removal peaks at 80.
        Shape(curve, Percent(Neutral(ink), medium_.removalPercent[ink - kCyan]), exponent_[ink]);
        curve[0] = static_cast<uint8_t>(medium_.generationStart);
    }

    const Medium& medium_;
    // Amount of each ink at full tone, 0..255, after the loads have been applied.
    int full_[kInks] = {};
    double exponent_[kInks] = {};
};

// Only the four plain ink curves and the dot levels are filled; the mixture, neutral, generation
// and removal curves stay zero.
CurveSection PlaceholderSection() {
    CurveSection section{};
    for (uint8_t* curve : {section.black, section.cyan, section.magenta, section.yellow}) {
        std::copy(std::begin(kPlaceholderCurve), std::end(kPlaceholderCurve), curve);
    }
    const tzengine::DotSizeGroup standard = {BigWord(255), BigWord(170), BigWord(85), {}};
    std::fill(section.dotSizes, section.dotSizes + kInks, standard);
    return section;
}

// The record's memory becomes the block's content as it stands, which is why multi-byte values are
// stored as separate bytes and not as native integers.
template <typename Record>
std::vector<uint8_t> Bytes(const Record& record) {
    const auto* first = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(first, first + sizeof(Record));
}

Block RasterBlockFor(const Table& table, const Medium& medium, uint32_t column) {
    const RasterColumn& at = kRasterColumns[column];
    const ResolutionRow& resolution = table.resolutions[at.resolution];
    const RecipeRow& recipe = table.recipes[at.recipe];
    const bool placeholder = IsPlaceholder(medium, at.resolution, at.recipe);

    RasterBlock block{};
    SetName(block.header, placeholder ? kPlaceholderName
                                      : BlockName(medium, at.resolution, recipe.letter, "CMY"));
    block.header.version = BigWord(tzengine::kRasterBlockVersion);
    for (int k = 0; k < 3; ++k) {
        block.header.unread[k] = BigWord(kUnreadWords[k]);
    }
    StoreBig(block.header.resolutionX, resolution.x);
    StoreBig(block.header.resolutionY, resolution.y);
    StoreBig(block.header.outputMode, kFourInkBilevel);
    // The same flag picks the name, the curves and the description, so a placeholder is
    // recognisable in all three.
    const CurveSection section =
        placeholder ? PlaceholderSection() : SectionAuthor(medium, resolution, recipe).Section();
    // The populated sections are identical, so the curves are worked out once and copied.
    std::fill(block.sections, block.sections + tzengine::kPopulatedSections, section);

    Block out;
    out.id = medium.firstId + column;
    out.bytes = Bytes(block);
    out.description = medium.name + ", " + resolution.name + ", " + recipe.name +
                      (placeholder ? ", placeholder" : "");
    return out;
}

Block VectorBlockFor(const Table& table, const Medium& medium, int index) {
    const ResolutionRow& resolution = table.resolutions[index];
    const bool placeholder = medium.placeholderResolution[index];

    VectorBlock block{};
    SetName(block.header, placeholder ? kPlaceholderName : BlockName(medium, index, 'V', "RGB"));
    block.header.version = BigWord(tzengine::kVectorBlockVersion);
    StoreLittle(block.header.resolutionX, resolution.x);
    StoreLittle(block.header.resolutionY, resolution.y);
    for (int k = 0; k < tzengine::kVectorRecords; ++k) {
        tzengine::ToneRecord& record = block.records[k];
        const VectorRecordKind& kind = kVectorRecordKinds[k];
        record.head[1] = kind.head1;
        uint8_t* curves[kChannels] = {record.gray, record.red, record.green, record.blue};
        for (int channel = 0; channel < kChannels; ++channel) {
            // The head byte is already set at this point, so placeholder records keep their kind
            // and differ in the curves alone.
            if (placeholder) {
                std::copy(std::begin(kPlaceholderCurve), std::end(kPlaceholderCurve),
                          curves[channel]);
                continue;
            }
            // The tone factors multiply: channel 120 and resolution 110 give 1.32, and a lines
            // tone of 90 then makes it 1.188.
            double exponent =
                medium.vectorTonePercent[channel] / 100.0 * resolution.vectorTonePercent / 100.0;
            if (kind.lines) {
                exponent *= table.linesTonePercent / 100.0;
            }
            if (kind.diffusion) {
                exponent *= table.diffusionTonePercent / 100.0;
            }
            // The curve ends at 255 whatever the ink loads are; vector blocks vary in tone alone.
            Shape(curves[channel], 255, exponent);
        }
    }

    Block out;
    // For a medium starting at 3328, index 1 gives 3328 + 17 + 2 = 3347.
    out.id = medium.firstId + kRasterColumnCount + kVectorColumn[index];
    out.bytes = Bytes(block);
    out.description = medium.name + ", " + resolution.name + ", plotter rasterising" +
                      (placeholder ? ", placeholder" : "");
    return out;
}

} // namespace

std::vector<Block> BuildBlocks(const Table& table) {
    // Sorts by id. Nothing is overwritten, because the parser rejects two media with the same
    // first id and the offsets within a medium run over 0..29 without repeats.
    std::map<uint32_t, Block> byId;
    for (const Medium& medium : table.media) {
        for (uint32_t column = 0; column < kRasterColumnCount; ++column) {
            Block block = RasterBlockFor(table, medium, column);
            byId[block.id] = std::move(block);
        }
        for (int index = 0; index < kResolutionIndices; ++index) {
            Block block = VectorBlockFor(table, medium, index);
            byId[block.id] = std::move(block);
        }
    }
    std::vector<Block> blocks;
    for (auto& entry : byId) {
        blocks.push_back(std::move(entry.second));
    }
    return blocks;
}

} // namespace colorgen
