/*
 * Turns the text of print options into tzhost::JobOptions fields or a code page, and puts a
 * finished job into words. Paper and quality accept several forms: a number is checked against its
 * range, and text of no other known form is stored as a name for later lookup. Bad input ends in a
 * PrintArgumentError that quotes the option. PagesWritten and MonochromeHalftoning go the other
 * way, from a DriverDevmode to phrases.
 */
#include "print_options.h"

#include "text.h"

#include <charconv>
#include <regex>
#include <string_view>

namespace tz455 {
namespace {

constexpr long kMaxPaperCode = 32767;
constexpr long kMaxResolutionIndex = 12;
constexpr long kMaxThreshold = 255;
constexpr long kMaxUserMillimetres = 1000000; // the media's limits are checked when building
constexpr SHORT kSheetBit = 0x10;             // of the media source code
constexpr UINT kJapanese = 932;
constexpr UINT kWestern = 1252;

long Number(const std::string& option, const std::string& text, long low, long high) {
    long value = 0;
    // from_chars stops at the first foreign character, so the end is compared too: "12x" is
    // refused, as is a value too big for long.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        throw PrintArgumentError(option + " wants a number from " + std::to_string(low) + " to " +
                                 std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

bool IsNumber(const std::string& text) {
    // The minus sign is accepted so that "-5" meets the range error in Number instead of passing
    // as a name.
    static const std::regex number("-?[0-9]+");
    return std::regex_match(text, number);
}

// Millimetres with at most one decimal, as tenths.
LONG Tenths(const std::string& whole, const std::string& decimal) {
    // "297" and "5" give 2970 + 5 = 2975; the limit on the whole part keeps the result well inside
    // a LONG.
    return static_cast<LONG>(Number("--paper", whole, 0, kMaxUserMillimetres) * 10 +
                             (decimal.empty() ? 0 : decimal[0] - '0'));
}

} // namespace

void ParsePaper(const std::string& text, tzhost::JobOptions& job) {
    static const std::regex userSize(
        "([0-9]+)(?:\\.([0-9]))? *[xX] *([0-9]+)(?:\\.([0-9]))? *(?:mm)?");
    std::smatch size;
    if (text.empty()) {
        throw PrintArgumentError("--paper wants a name, a code or a size");
    }
    if (IsNumber(text)) {
        // Only the field for the form recognised is set; the others keep what the caller had in
        // them.
        job.paperCode = static_cast<SHORT>(Number("--paper", text, 1, kMaxPaperCode));
    } else if (std::regex_match(text, size, userSize)) {
        // "210x297.5 mm" becomes 2100 and 2975. A second decimal does not match the pattern, so
        // "210.55x297" is taken as a name.
        job.userWidth = Tenths(size[1], size[2]);
        job.userLength = Tenths(size[3], size[4]);
    } else {
        job.paperName = Wide(text.c_str());
    }
}

void ParseQuality(const std::string& text, tzhost::JobOptions& job) {
    if (IsNumber(text)) {
        job.quality = static_cast<LONG>(Number("--quality", text, 0, kMaxResolutionIndex));
    } else if (text.empty()) {
        throw PrintArgumentError("--quality wants a resolution index or a name");
    } else {
        job.qualityName = Wide(text.c_str());
    }
}

void ParseThreshold(const std::string& text, tzhost::JobOptions& job) {
    job.threshold = static_cast<int>(Number("--threshold", text, 0, kMaxThreshold));
}

UINT ParseCodePage(const std::string& text) {
    if (text == std::to_string(kJapanese)) {
        return kJapanese;
    }
    if (text == std::to_string(kWestern)) {
        return kWestern;
    }
    throw PrintArgumentError("--code-page is 932 or 1252, not '" + text + "'");
}

UINT LocaleCodePage(const char* lcAll, const char* lcCtype, const char* lang) {
    // The first variable that is set and not empty decides alone, in the usual locale order: with
    // LC_ALL "C" and LANG "ja_JP" the answer is 1252.
    for (const char* locale : {lcAll, lcCtype, lang}) {
        if (locale != nullptr && *locale != '\0') {
            return std::string_view(locale).substr(0, 2) == "ja" ? kJapanese : kWestern;
        }
    }
    return kWestern;
}

std::string PagesWritten(int pages, const DriverDevmode& job) {
    const std::string counted = std::to_string(pages) + (pages == 1 ? " page" : " pages");
    const int copies = job.dm.dmCopies;
    if (copies <= 1) {
        return counted;
    }
    // Pages joined on a roll are one plot, which is neither repeated nor copied.
    const bool joined = (job.PrintMode & kTzModeAutoConnect) != 0;
    // A clear bit in the source code means a roll.
    const bool roll = (job.dm.dmDefaultSource & kSheetBit) == 0;
    // Copies made by the host are counted as images: 3 pages and 2 copies read "3 pages in 2
    // copies: 6 page images".
    if ((job.PrintMode & kTzProcessMask) == kTzProcessHost) {
        if (!(joined && roll)) {
            return counted + " in " + std::to_string(copies) +
                   " copies: " + std::to_string(pages * copies) + " page images";
        }
    } else if (!joined) {
        return counted + ", " + std::to_string(copies) + " copies made by the plotter";
    }
    // Left for joined pages: on a roll when the host processes them, on either source when it does
    // not.
    return counted + " (one copy of " + std::to_string(copies) +
           ": auto-connection makes no copies)";
}

std::string MonochromeHalftoning(const DriverDevmode& job) {
    return "black below grey " + std::to_string(job.Threshold) + ", error diffusion";
}

} // namespace tz455
