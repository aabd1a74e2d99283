/*
 * Reads the parameter table from text and stops at the first fault with a TableError that carries
 * the line number. SplitWords cuts a text line into words, Line hands them out in order with range
 * checks, and Parser picks a handler by the first word. Medium settings belong to the latest
 * "medium" line, so the parser keeps track of the current medium and of the keywords it has had. A
 * medium is checked for completeness when the next one starts or the input ends, and the rules for
 * the whole table are checked last.
 */
#include "table.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace colorgen {
namespace {

constexpr uint32_t kFirstBlockId = 3328;
constexpr uint32_t kBlocksPerMedium = 30;
// Six media of 30 blocks each, so the ids run from 3328 to 3507.
constexpr uint32_t kBlockCount = 180;
// Bounds both the line numbers of the array and the count of values that a prefix line may give.
constexpr int kStochasticSide = 128;

// A label's position is the index of its value in the medium's arrays, so this follows the order
// of Ink.
constexpr const char* kInkLabels[kInks] = {"K", "C", "M", "Y"};
// The order must match the target list in SectionAuthor::Mixtures, which reads mixturePercent by
// the same index.
constexpr const char* kMixtureLabels[kMixtures] = {"CG", "CB", "MB", "MR", "YR", "YG"};
constexpr const char* kChannelLabels[kChannels] = {"gray", "red", "green", "blue"};
constexpr const char* kColourInkLabels[3] = {"C", "M", "Y"};

// One line of the table split into words; quoted words may hold blanks.
class Line {
public:
    Line(int number, std::vector<std::string> words) : number_(number), words_(std::move(words)) {}

    int number() const { return number_; }
    bool AtEnd() const { return next_ == words_.size(); }

    // The argument names the expected item for the error message. Fail throws, so the read below
    // it stays within the words.
    std::string Word(const char* what) {
        if (AtEnd()) {
            Fail(std::string("missing ") + what);
        }
        return words_[next_++];
    }

    // Reads a whole decimal word within low..high, both included. A word such as "12x" fails
    // because parsing stops before its end, and a number too large for long long is also reported
    // as not a number.
    long long Number(const char* what, long long low, long long high) {
        const std::string word = Word(what);
        long long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail(std::string(what) + " must be a number, not \"" + word + "\"");
        }
        if (value < low || value > high) {
            Fail(std::string(what) + " " + word + " is outside " + std::to_string(low) + ".." +
                 std::to_string(high));
        }
        return value;
    }

    // The bounds are ints, so a value that passes the range check fits the cast.
    int Int(const char* what, int low, int high) {
        return static_cast<int>(Number(what, low, high));
    }

    // Consumes one word that must equal the label; on a line that has ended, the label is named as
    // the missing item.
    void Expect(const char* label) {
        const std::string word = Word(label);
        if (word != label) {
            Fail(std::string("expected \"") + label + "\", found \"" + word + "\"");
        }
    }

    // "none" as the only remaining word.
    bool TakeNone() {
        // Any other word is left unread, so the caller can go on to parse the values. "none"
        // followed by more words fails in End.
        if (!AtEnd() && words_[next_] == "none") {
            ++next_;
            End();
            return true;
        }
        return false;
    }

    // Handlers call this after their last value, so surplus words are reported and not silently
    // ignored.
    void End() {
        if (!AtEnd()) {
            Fail("unexpected \"" + words_[next_] + "\"");
        }
    }

    // Marked noreturn because callers rely on not continuing, for instance before they index with
    // a checked value.
    [[noreturn]] void Fail(const std::string& message) const { throw TableError(number_, message); }

private:
    int number_;
    std::vector<std::string> words_;
    // Index of the next unread word; it equals the word count once the line is used up.
    size_t next_ = 0;
};

// A line reading medium AB 3328 "Plain paper" # note gives four words, the last being Plain paper
// without its quotes. A '#' inside quotes is part of the name, and a pair of quotes with nothing
// between them gives an empty word.
std::vector<std::string> SplitWords(const std::string& text, int number) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            break;
        }
        // Treating '\r' as a blank lets tables with CRLF line ends parse the same way.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                throw TableError(number, "unterminated quoted name");
            }
            words.push_back(text.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A bare word also ends at '#' or a quote, so no blank is needed before either. The
        // current character is none of the delimiters, so the word has at least one character and
        // the loop moves on.
        const size_t end = text.find_first_of(" \t\r#\"", i);
        words.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? text.size() : end;
    }
    return words;
}

// Reads label and value pairs in the fixed order of the labels, as in "K 200 C 180 M 180 Y 190",
// and then requires the end of the line. N ties the number of labels to the size of the output
// array.
template <size_t N>
void LabelledValues(Line& line, const char* const (&labels)[N], int low, int high,
                    std::array<int, N>& out) {
    for (size_t k = 0; k < N; ++k) {
        line.Expect(labels[k]);
        out[k] = line.Int(labels[k], low, high);
    }
    line.End();
}

// Tones are percentages of an exponent, so 25..400 allows exponents from 0.25 to 4.
constexpr int kMinTone = 25;
constexpr int kMaxTone = 400;
constexpr int kMaxPercent = 200;

// The keywords of a medium block, each required exactly once.
enum MediumField {
    // The values index both kMediumKeywords and mediumSeen_, so the order here and in the keyword
    // list must agree. kMediumFields is the count.
    kInk,
    kTone,
    kMixture,
    kNeutral,
    kGeneration,
    kRemoval,
    kDots,
    kVector,
    kMediumFields
};
constexpr const char* kMediumKeywords[kMediumFields] = {"ink",      "tone",    "mixture", "neutral",
                                                        "blackgen", "removal", "dots",    "vector"};

// Serves a single table: the rows and the sets of seen items build up during Parse and are not
// reset.
class Parser {
public:
    Table Parse(std::istream& in) {
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            // Blank and comment lines count too, so reported numbers match the file.
            ++number;
            Line line(number, SplitWords(text, number));
            if (!line.AtEnd()) {
                Statement(line);
            }
        }
        // The last medium has no following "medium" line to trigger its check, so it is done here.
        FinishMedium();
        CheckComplete();
        return table_;
    }

private:
    void Statement(Line& line) {
        const std::string keyword = line.Word("keyword");
        if (keyword == "resolution") {
            Resolution(line);
        } else if (keyword == "recipe") {
            RecipeLine(line);
        } else if (keyword == "vector-variant") {
            VectorVariant(line);
        } else if (keyword == "stochastic") {
            Stochastic(line);
        } else if (keyword == "prefix") {
            Prefix(line);
        } else if (keyword == "medium") {
            StartMedium(line);
        } else if (keyword == "placeholder") {
            Placeholder(line);
        } else {
            // Words that are not table-wide statements may be medium settings. The position found
            // in the list converts directly to the MediumField.
            const auto* field =
                std::find(std::begin(kMediumKeywords), std::end(kMediumKeywords), keyword);
            if (field == std::end(kMediumKeywords)) {
                line.Fail("unknown keyword \"" + keyword + "\"");
            }
            MediumLine(line, static_cast<MediumField>(field - std::begin(kMediumKeywords)));
        }
    }

    void Resolution(Line& line) {
        const int index = line.Int("resolution index", 0, kResolutionIndices - 1);
        // The insert reports false for an index already present, which catches a repeat before the
        // earlier row is overwritten.
        if (!resolutionsSeen_.insert(index).second) {
            line.Fail("resolution index " + std::to_string(index) + " given twice");
        }
        ResolutionRow& row = table_.resolutions[index];
        // The blocks store a resolution in two bytes, which sets the upper limit.
        row.x = line.Int("x resolution", 1, 65535);
        row.y = line.Int("y resolution", 1, 65535);
        row.loadPercent = line.Int("ink load", 1, kMaxPercent);
        row.vectorTonePercent = line.Int("vector tone", kMinTone, kMaxTone);
        row.name = line.Word("quality name");
        line.End();
    }

    void RecipeLine(Line& line) {
        const std::string key = line.Word("recipe");
        // The presentation recipes are keyed by the decimal text of their ids, so the word is
        // compared as text and "03597" would not match.
        const std::map<std::string, Recipe> keys = {
            {"standard", kStandard},
            {std::to_string(kPresentationAId), kPresentationA},
            {std::to_string(kPresentationBId), kPresentationB}};
        const auto found = keys.find(key);
        if (found == keys.end()) {
            line.Fail("recipe must be standard, 3597 or 3598, not \"" + key + "\"");
        }
        if (!recipesSeen_.insert(found->second).second) {
            line.Fail("recipe " + key + " given twice");
        }
        RecipeRow& row = table_.recipes[found->second];
        const std::string letter = line.Word("name letter");
        // The letter fills one character of the block name, so exactly one is accepted.
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') {
            line.Fail("name letter must be one capital letter, not \"" + letter + "\"");
        }
        row.letter = letter[0];
        row.loadPercent = line.Int("ink load", 1, kMaxPercent);
        row.tonePercent = line.Int("tone", kMinTone, kMaxTone);
        row.name = line.Word("recipe name");
        line.End();
    }

    void VectorVariant(Line& line) {
        const std::string which = line.Word("variant");
        // Selects the field to fill, with a null pointer standing for an unknown variant, so the
        // tone is read in one place.
        int* target = which == "lines"       ? &table_.linesTonePercent
                      : which == "diffusion" ? &table_.diffusionTonePercent
                                             : nullptr;
        if (target == nullptr) {
            line.Fail("vector variant must be lines or diffusion, not \"" + which + "\"");
        }
        *target = line.Int("tone", kMinTone, kMaxTone);
        line.End();
    }

    void Stochastic(Line& line) {
        if (stochasticSeen_) {
            line.Fail("stochastic given twice");
        }
        stochasticSeen_ = true;
        table_.stochastic.seed = static_cast<uint64_t>(line.Number("seed", 0, 0x7FFFFFFF));
        table_.stochastic.sigmaPercent = line.Int("sigma", 50, 400);
        line.End();
    }

    // Fixes the values of one array line. Between 1 and 128 thresholds are accepted, so a prefix
    // may be shorter than the line.
    void Prefix(Line& line) {
        FixedLine fixed;
        fixed.line = line.Int("array line", 0, kStochasticSide - 1);
        for (const FixedLine& other : table_.stochastic.fixedLines) {
            if (other.line == fixed.line) {
                line.Fail("prefix of line " + std::to_string(fixed.line) + " given twice");
            }
        }
        while (!line.AtEnd()) {
            // Tested before the next value is read, so 128 values pass and a 129th is refused.
            if (fixed.values.size() == kStochasticSide) {
                line.Fail("more than 128 values");
            }
            fixed.values.push_back(line.Int("threshold", 0, 254));
        }
        if (fixed.values.empty()) {
            line.Fail("missing threshold");
        }
        table_.stochastic.fixedLines.push_back(fixed);
    }

    void StartMedium(Line& line) {
        // Must come before the new medium is added, because the check looks at the last one in the
        // list.
        FinishMedium();
        Medium medium;
        medium.code = line.Word("medium code");
        if (medium.code.size() != 2 || !std::all_of(medium.code.begin(), medium.code.end(),
                                                    [](char c) { return c >= 'A' && c <= 'Z'; })) {
            line.Fail("medium code must be two capital letters, not \"" + medium.code + "\"");
        }
        medium.firstId = static_cast<uint32_t>(
            line.Number("first block id", kFirstBlockId, kFirstBlockId + kBlockCount - 1));
        // Accepts 3328, 3358, 3388 and so on. 3340 is refused because its offset of 12 falls
        // inside the first group.
        if ((medium.firstId - kFirstBlockId) % kBlocksPerMedium != 0) {
            line.Fail("first block id " + std::to_string(medium.firstId) +
                      " does not start a group of 30 blocks");
        }
        medium.name = line.Word("medium name");
        line.End();
        // With starts on group boundaries, distinct first ids are enough to keep the blocks of two
        // media from sharing an id.
        for (const Medium& other : table_.media) {
            if (other.firstId == medium.firstId) {
                line.Fail("blocks from " + std::to_string(medium.firstId) + " given twice");
            }
        }
        table_.media.push_back(medium);
        // From here on the settings go to this medium, and its required keywords are counted
        // afresh.
        mediumLine_ = line.number();
        mediumSeen_.fill(false);
    }

    // Guards back() against an empty list. The reference is good until another medium is added,
    // since that may move the elements.
    Medium& Current(Line& line) {
        if (mediumLine_ == 0) {
            line.Fail("medium settings before the first \"medium\" line");
        }
        return table_.media.back();
    }

    // Stores one keyword's settings in the current medium. The keyword counts as seen even when
    // its value is "none", so switching a feature off still takes an explicit line.
    void MediumLine(Line& line, MediumField field) {
        Medium& medium = Current(line);
        if (mediumSeen_[field]) {
            line.Fail(std::string(kMediumKeywords[field]) + " given twice for medium " +
                      medium.code);
        }
        mediumSeen_[field] = true;
        switch (field) {
        case kInk:
            LabelledValues(line, kInkLabels, 1, 255, medium.full);
            break;
        case kTone:
            LabelledValues(line, kInkLabels, kMinTone, kMaxTone, medium.tonePercent);
            break;
        case kMixture:
            // The flag must be set before the values are read: "none" ends the line, and otherwise
            // the percentages follow.
            medium.mixtures = !line.TakeNone();
            if (medium.mixtures) {
                LabelledValues(line, kMixtureLabels, 1, 100, medium.mixturePercent);
            }
            break;
        case kNeutral:
            medium.neutrals = !line.TakeNone();
            if (medium.neutrals) {
                LabelledValues(line, kColourInkLabels, 1, 100, medium.neutralPercent);
            }
            break;
        case kGeneration:
            medium.blackGeneration = !line.TakeNone();
            if (medium.blackGeneration) {
                medium.generationStart = line.Int("generation start", 1, 254);
                medium.generationPercent = line.Int("generation amount", 1, 100);
                medium.generationTonePercent = line.Int("generation tone", kMinTone, kMaxTone);
                line.End();
            }
            break;
        case kRemoval:
            medium.removal = !line.TakeNone();
            if (medium.removal) {
                LabelledValues(line, kColourInkLabels, 1, 100, medium.removalPercent);
            }
            break;
        case kDots:
            for (int ink = 0; ink < kInks; ++ink) {
                line.Expect(kInkLabels[ink]);
                DotLevels& dots = medium.dots[ink];
                dots.large = line.Int("large dot", 1, 255);
                // The levels must fall strictly from large to small. A large dot of 10 allows a
                // medium of 1..9, and a large dot of 2 leaves no room for a small one, so 3 is the
                // least that works.
                dots.medium = line.Int("medium dot", 1, dots.large - 1);
                dots.small = line.Int("small dot", 1, dots.medium - 1);
            }
            line.End();
            break;
        case kVector:
            LabelledValues(line, kChannelLabels, kMinTone, kMaxTone, medium.vectorTonePercent);
            break;
        // The count is not a keyword and cannot come from Statement; the case is there so that the
        // switch names each enumerator.
        case kMediumFields:
            break;
        }
    }

    // Optional and repeatable, unlike the keyword lines: flags are switched on and not off, so
    // several lines add up.
    void Placeholder(Line& line) {
        Medium& medium = Current(line);
        const std::string what = line.Word("placeholder kind");
        if (what == "resolution") {
            // The loop body runs before the end is tested, so a line without an index fails with a
            // missing word.
            do {
                medium.placeholderResolution[line.Int("resolution index", 0,
                                                      kResolutionIndices - 1)] = true;
            } while (!line.AtEnd());
        } else if (what == "recipe") {
            do {
                // The two ids are neighbours, so the range check leaves just these values and the
                // choice below needs no third case. The standard recipe cannot be marked.
                const long long id = line.Number("recipe", kPresentationAId, kPresentationBId);
                medium.placeholderRecipe[id == kPresentationAId ? kPresentationA : kPresentationB] =
                    true;
            } while (!line.AtEnd());
        } else {
            line.Fail("placeholder must name resolution or recipe, not \"" + what + "\"");
        }
    }

    // Checks the medium being closed; does nothing before the first one. Faults are reported at
    // its "medium" line, because a missing keyword has no line of its own.
    void FinishMedium() {
        if (mediumLine_ == 0) {
            return;
        }
        const Medium& medium = table_.media.back();
        for (int field = 0; field < kMediumFields; ++field) {
            if (!mediumSeen_[field]) {
                throw TableError(mediumLine_, std::string("medium ") + medium.code + " has no " +
                                                  kMediumKeywords[field] + " line");
            }
        }
        // The removal curves take their first point from generationStart, which is read only when
        // black generation is on.
        if (medium.removal && !medium.blackGeneration) {
            throw TableError(mediumLine_, "medium " + medium.code +
                                              " removes under-colour without black generation");
        }
    }

    void CheckComplete() const {
        // The indices were checked to lie in 0..12 and kept in a set, so 13 entries mean that none
        // is missing.
        if (resolutionsSeen_.size() != kResolutionIndices) {
            throw TableError(0, "the table needs a resolution line for each index 0..12");
        }
        if (recipesSeen_.size() != kRecipes) {
            throw TableError(0, "the table needs recipe lines for standard, 3597 and 3598");
        }
        // Accepted tones start at 25, so 0 marks a variant whose line has not been given.
        if (table_.linesTonePercent == 0 || table_.diffusionTonePercent == 0) {
            throw TableError(0, "the table needs vector-variant lines for lines and diffusion");
        }
        if (!stochasticSeen_) {
            throw TableError(0, "the table needs a stochastic line");
        }
        // The first ids are distinct, in range and on group boundaries, so six media cover the 180
        // ids without a gap.
        if (table_.media.size() * kBlocksPerMedium != kBlockCount) {
            throw TableError(0, "the table needs 6 media, one per 30 blocks from 3328; it has " +
                                    std::to_string(table_.media.size()));
        }
    }

    Table table_;
    std::set<int> resolutionsSeen_;
    std::set<Recipe> recipesSeen_;
    bool stochasticSeen_ = false;
    // Line number of the current "medium" statement. Lines count from 1, so 0 means that no medium
    // has started.
    int mediumLine_ = 0;
    std::array<bool, kMediumFields> mediumSeen_{};
};

} // namespace

// A fresh Parser per call keeps the state of one table out of the next.
Table ParseTable(std::istream& in) {
    return Parser().Parse(in);
}

} // namespace colorgen
