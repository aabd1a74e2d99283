// The colour engineer's parameter table: what colorgen reads to author the colour table
// blocks and the threshold arrays.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace colorgen {

inline constexpr int kResolutionIndices = 13;

enum Ink { kBlack, kCyan, kMagenta, kYellow, kInks };
enum Mixture {
    kCyanInGreen,
    kCyanInBlue,
    kMagentaInBlue,
    kMagentaInRed,
    kYellowInRed,
    kYellowInGreen,
    kMixtures
};
enum Channel { kGray, kRed, kGreen, kBlue, kChannels };

// Colour-correction recipes that own raster columns of their own.
enum Recipe { kStandard, kPresentationA, kPresentationB, kRecipes };
inline constexpr uint32_t kPresentationAId = 3597;
inline constexpr uint32_t kPresentationBId = 3598;

struct ResolutionRow {
    std::string name; // of the quality mode
    int x = 0;
    int y = 0;
    int loadPercent = 0;       // of a medium's full-scale ink amounts
    int vectorTonePercent = 0; // of a medium's vector tone exponents
};

struct RecipeRow {
    std::string name;
    char letter = 0;     // in block names
    int loadPercent = 0; // of the standard cyan, magenta and yellow amounts
    int tonePercent = 0; // of the standard tone exponents
};

struct DotLevels {
    int large = 0;
    int medium = 0;
    int small = 0;
};

struct Medium {
    std::string code; // two letters, in block names
    std::string name;
    uint32_t firstId = 0;
    std::array<int, kInks> full{};        // full-scale bytes at the reference resolution
    std::array<int, kInks> tonePercent{}; // exponent of the curve shape, percent
    bool mixtures = false;
    std::array<int, kMixtures> mixturePercent{}; // of the single-ink amount
    bool neutrals = false;
    std::array<int, 3> neutralPercent{}; // cyan, magenta, yellow; of the single-ink amount
    bool blackGeneration = false;
    int generationStart = 0;
    int generationPercent = 0; // of the black full scale
    int generationTonePercent = 0;
    bool removal = false;
    std::array<int, 3> removalPercent{}; // of the neutral (or single-ink) amount
    std::array<DotLevels, kInks> dots{};
    std::array<int, kChannels> vectorTonePercent{};
    std::array<bool, kResolutionIndices> placeholderResolution{};
    std::array<bool, kRecipes> placeholderRecipe{};
};

struct FixedLine {
    int line = 0;
    std::vector<int> values;
};

struct StochasticParams {
    uint64_t seed = 0;
    int sigmaPercent = 0; // of one cell
    std::vector<FixedLine> fixedLines;
};

struct Table {
    std::array<ResolutionRow, kResolutionIndices> resolutions{};
    std::array<RecipeRow, kRecipes> recipes{};
    int linesTonePercent = 0;     // vector records of the line dithers
    int diffusionTonePercent = 0; // vector records of error diffusion
    std::vector<Medium> media;
    StochasticParams stochastic;
};

// A fault in the table, with the line it was found on (0 for the table as a whole).
class TableError : public std::runtime_error {
public:
    TableError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

Table ParseTable(std::istream& in);

} // namespace colorgen
