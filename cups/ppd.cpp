/*
 * Writes the printer's PPD as text. Papers, size limits, quality modes and paper types come from
 * the attached data module, the default choices from a DEVMODE that the driver builds. MakePpd
 * passes that DEVMODE and one Writer through the section functions, which append their lines in
 * call order. The code of a choice sets fields of the raster page header that PageOptions reads
 * back, so a slot or value changed here must change there too. A module that offers no paper,
 * quality mode or paper type makes it throw.
 */
#include "ppd.h"

#include "choices.h"
#include "text.h"
#include "tzdataaccess/placement.h"
#include "tzdataaccess/client.h"
#include "tzdevmode.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace tzcups {
namespace {

// The inverse of the factor in PageOptions: 2100 tenths of a millimetre are 595.28 points.
constexpr double kPointsPerTenth = 72.0 / 254.0;
constexpr char kMaker[] = "Kesto";
constexpr char kProduct[] = "Velmor 5580";

struct Dither {
    const char* keyword;
    const char* text;
    DWORD value;
};
constexpr Dither kDithers[] = {
    {"Pattern", "Pattern", kTzPatternDither},
    {"Random", "Random", kTzRandomDither},
    {"Photo", "Error diffusion for photos", kTzDiffusionPhoto},
    {"Lines", "Error diffusion for lines", kTzDiffusionLines},
};

// Grayscale and monochrome ask for the same one-channel raster, so only `mode`, sent in the colour
// slot, tells them apart.
struct ColourMode {
    const char* keyword;
    const char* text;
    int space; // cupsColorSpace: 1 RGB, 0 W
    unsigned mode;
};
constexpr ColourMode kColourModes[] = {
    {"RGB", "Colour", 1, kColour},
    {"Gray", "Grayscale", 0, kGrayscale},
    {"Mono", "Monochrome", 0, kMonochrome},
};

// Two decimals keep a size well within the tolerance by which PageOptions finds a paper again.
std::string Points(LONG tenths) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", tenths * kPointsPerTenth);
    return text;
}

// One entry of a page device dictionary: slot 0 with value 3 gives "/cupsInteger0 3".
std::string Integer(int slot, unsigned value) {
    return "/cupsInteger" + std::to_string(slot) + " " + std::to_string(value);
}

// The quotes belong to the PPD syntax, which takes a choice's code as a quoted value.
std::string SetPageDevice(const std::string& entries) {
    return "\"<<" + entries + ">>setpagedevice\"";
}

// Makes a name fit for a PPD keyword, which may hold no spaces: "Plain Paper 2" becomes
// "PlainPaper2". The cast matters because isalnum is undefined for negative characters, such as
// the bytes of UTF-8 beyond ASCII where char is signed.
std::string Alphanumeric(const std::string& text) {
    std::string keyword;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            keyword.push_back(c);
        }
    }
    return keyword;
}

// A PPD resolution name: digits, optionally "x" and digits, then "dpi".
bool IsResolution(const std::string& name) {
    const size_t digits = name.find_first_not_of("0123456789");
    // Refuses a name that does not begin with a digit, and one of digits alone, which lacks the
    // "dpi".
    if (digits == 0 || digits == std::string::npos) {
        return false;
    }
    std::string rest = name.substr(digits);
    if (rest[0] == 'x') {
        // Searches from behind the "x": "720xdpi" has no digits there and "720x720" has nothing
        // after them, so both are refused.
        const size_t more = rest.find_first_not_of("0123456789", 1);
        if (more == 1 || more == std::string::npos) {
            return false;
        }
        rest = rest.substr(more);
    }
    return rest == "dpi";
}

// A quality mode whose name is no resolution ("Diagonal720", "HS360dpi") is offered as the
// square resolution its name carries written out in full ("720x720dpi"), beside the plain
// mode's "720dpi"; the choice's text keeps the mode's name.
std::string ResolutionKeyword(const std::string& name) {
    if (IsResolution(name)) {
        return name;
    }
    // Takes the first run of digits: in "HS360dpi" it starts at 2 and ends before 5, giving
    // "360x360dpi".
    const size_t start = name.find_first_of("0123456789");
    if (start == std::string::npos) {
        throw std::runtime_error("the quality mode '" + name + "' names no resolution");
    }
    // When the digits end the name, as in "Diagonal720", the search gives npos; the count is then
    // larger than what is left, and substr stops at the end.
    const std::string dpi = name.substr(start, name.find_first_not_of("0123456789", start) - start);
    return dpi + "x" + dpi + "dpi";
}

// Collects the PPD's lines. An option is written as Open, its Choice lines and Close, all with the
// same keyword.
class Writer {
public:
    void Line(const std::string& text) { text_ += text + "\n"; }
    void Open(const std::string& keyword, const std::string& text, const char* kind, int order,
              const std::string& choice) {
        Line("*OpenUI *" + keyword + "/" + text + ": " + kind);
        // The order number settles when the option's code is sent among the others: lower ones
        // come first, so the page size (10) precedes the resolution (20).
        Line("*OrderDependency: " + std::to_string(order) + " AnySetup *" + keyword);
        // `choice` must be the keyword of one of the Choice lines that follow, or the default
        // names nothing.
        Line("*Default" + keyword + ": " + choice);
    }
    void Choice(const std::string& keyword, const std::string& choice, const std::string& text,
                const std::string& code) {
        Line("*" + keyword + " " + choice + "/" + text + ": " + code);
    }
    void Close(const std::string& keyword) { Line("*CloseUI: *" + keyword); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

void Header(Writer& w, const Plotter& plotter, const std::string& filter) {
    const PrinterInfoRec& info = plotter.Info();
    const std::string model = tz455::Utf8(info.modelName, kTzNameLength);
    // The second byte is the major version and the low four bits are the minor one: 0x0302 is
    // written as 3.2.
    const unsigned major = (info.version >> 8) & 0xFF;
    const unsigned minor = info.version & 0x0F;
    w.Line("*PPD-Adobe: \"4.3\"");
    w.Line("*% The " + model + " as a CUPS printer: made by tz455ppd from its data module.");
    w.Line("*FormatVersion: \"4.3\"");
    w.Line("*FileVersion: \"" + std::to_string(major) + "." + std::to_string(minor) + "\"");
    w.Line("*LanguageVersion: English");
    w.Line("*LanguageEncoding: ISOLatin1");
    w.Line("*PCFileName: \"TZ455.PPD\"");
    w.Line(std::string("*Manufacturer: \"") + kMaker + "\"");
    w.Line(std::string("*Product: \"(") + kProduct + ")\"");
    w.Line("*ModelName: \"" + std::string(kMaker) + " " + model + "\"");
    w.Line("*ShortNickName: \"" + std::string(kMaker) + " " + model + "\"");
    w.Line("*NickName: \"" + std::string(kMaker) + " " + model + " (" + kProduct + ")\"");
    w.Line("*PSVersion: \"(3010.000) 0\"");
    w.Line("*LanguageLevel: \"3\"");
    w.Line(std::string("*ColorDevice: ") + ((info.capabilities & kTzCapColour) ? "True" : "False"));
    w.Line("*DefaultColorSpace: RGB");
    w.Line("*FileSystem: False");
    w.Line("*Throughput: \"1\"");
    w.Line("*LandscapeOrientation: Plus90");
    w.Line("*TTRasterizer: Type42");
    w.Line("*cupsVersion: 2.4");
    w.Line("*cupsModelNumber: 0");
    // Copies are not repeated as pages in the raster; the count reaches the driver through
    // PageOptions.
    w.Line("*cupsManualCopies: False");
    // `filter` is the program CUPS runs to turn its raster into the printer's data; 0 is the
    // relative cost of that step.
    w.Line("*cupsFilter: \"application/vnd.cups-raster 0 " + filter + "\"");
}

struct SizeLimits {
    LONG minWidth, maxWidth, minLength, maxLength; // 0.1 mm
};

// The sizes of a job's own that some media takes within the printer's limits (a roll's length
// is its media's longest).
SizeLimits CustomLimits(const PrinterInfoRec& info) {
    // Starts as an empty range, so the first media record replaces all four values. If no record
    // can be read it stays empty, and the test further down throws.
    SizeLimits media = {INT_MAX, 0, INT_MAX, 0};
    const INT count = tzaccess::MediaQuery();
    for (INT row = 1; row <= count; ++row) {
        MediaRec record = {};
        if (tzaccess::MediaEnum(row, &record)) {
            // Widens the range to take in this media, width and length each on its own.
            media = {std::min(media.minWidth, record.minWidth),
                     std::max(media.maxWidth, record.maxWidth),
                     std::min(media.minLength, record.minLength),
                     std::max(media.maxLength, record.maxLength)};
        }
    }
    // Keeps what the printer and the media have in common, the larger minimum and the smaller
    // maximum: a printer limit of 9140 against media up to 10600 leaves 9140.
    const SizeLimits limits = {std::max(info.minPaperWidth, media.minWidth),
                               std::min(info.maxPaperWidth, media.maxWidth),
                               std::max(info.minPaperLength, media.minLength),
                               std::min(info.maxPaperLength, media.maxLength)};
    if (limits.minWidth > limits.maxWidth || limits.minLength > limits.maxLength) {
        throw std::runtime_error("the data module's media take no size of the printer's");
    }
    return limits;
}

// Falls back to the first paper when the driver's default is not among the standard ones. `papers`
// must not be empty, which PageSizes checks before the call.
const Paper& DefaultPaper(const std::vector<Paper>& papers, const DriverDevmode& defaults) {
    for (const Paper& paper : papers) {
        if (paper.code == static_cast<WORD>(defaults.dm.dmPaperSize)) {
            return paper;
        }
    }
    return papers.front();
}

// Every paper with its printable area inside the default margins; sizes of the job's own
// within the printer's limits.
void PageSizes(Writer& w, const Plotter& plotter, const DriverDevmode& defaults) {
    const std::vector<Paper> papers = StandardPapers();
    if (papers.empty()) {
        throw std::runtime_error("the data module offers no paper");
    }
    const std::string chosen = DefaultPaper(papers, defaults).keyword;
    // A PPD gives the sizes under both keywords, and the two lists must offer the same choices.
    for (const char* keyword : {"PageSize", "PageRegion"}) {
        w.Open(keyword, "Media Size", "PickOne", 10, chosen);
        for (const Paper& p : papers) {
            w.Choice(keyword, p.keyword, p.name,
                     SetPageDevice("/PageSize[" + Points(p.width) + " " + Points(p.length) +
                                   "]/ImagingBBox null"));
        }
        w.Close(keyword);
    }
    const MarginRec& m = defaults.Margin;
    w.Line("*DefaultImageableArea: " + chosen);
    for (const Paper& p : papers) {
        // The area is written as left, bottom, right and top, counted from the sheet's lower left
        // corner, so the right and top margins are taken off the size. With margins of 50 on a
        // sheet of 2100 by 2970 the right edge is 2050, or 581.10 points, and the top 2920, or
        // 827.72.
        w.Line("*ImageableArea " + p.keyword + "/" + p.name + ": \"" + Points(m.left) + " " +
               Points(m.bottom) + " " + Points(p.width - m.right) + " " + Points(p.length - m.top) +
               "\"");
    }
    w.Line("*DefaultPaperDimension: " + chosen);
    for (const Paper& p : papers) {
        w.Line("*PaperDimension " + p.keyword + "/" + p.name + ": \"" + Points(p.width) + " " +
               Points(p.length) + "\"");
    }
    const SizeLimits limits = CustomLimits(plotter.Info());
    w.Line("*VariablePaperSize: True");
    w.Line("*MaxMediaWidth: \"" + Points(limits.maxWidth) + "\"");
    w.Line("*MaxMediaHeight: \"" + Points(limits.maxLength) + "\"");
    // The order differs from a CSS-like one: left, bottom, right, top, as PPD readers expect.
    w.Line("*HWMargins: " + Points(m.left) + " " + Points(m.bottom) + " " + Points(m.right) + " " +
           Points(m.top));
    // The five parameters declared below arrive on the stack in their numbered order. The three
    // pops drop orientation and the two offsets, leaving width and height. After "<<", the key and
    // "[" have been pushed, "5 -2 roll" brings those two back to the top, inside the array.
    w.Line("*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>"
           "setpagedevice\"");
    // The numbers 1 to 5 fix the order on the stack, so they must agree with the pops in the code
    // above.
    w.Line("*ParamCustomPageSize Width: 1 points " + Points(limits.minWidth) + " " +
           Points(limits.maxWidth));
    w.Line("*ParamCustomPageSize Height: 2 points " + Points(limits.minLength) + " " +
           Points(limits.maxLength));
    // The last three parameters are dropped by that code, so their ranges allow only 0.
    w.Line("*ParamCustomPageSize WidthOffset: 3 points 0 0");
    w.Line("*ParamCustomPageSize HeightOffset: 4 points 0 0");
    w.Line("*ParamCustomPageSize Orientation: 5 int 0 0");
}

// The quality modes, each rasterised at the drawing resolution the driver gives it.
void Resolutions(Writer& w, const Plotter& plotter, const DriverDevmode& defaults) {
    struct Mode {
        std::string keyword, name;
        LONG index;
        int dpi;
    };
    std::vector<Mode> modes;
    std::set<std::string> keywords;
    std::string chosen;
    const INT count = tzaccess::QltModeQuery();
    for (INT row = 1; row <= count; ++row) {
        QltModeRec record = {};
        if (!tzaccess::QltModeEnum(row, &record)) {
            continue;
        }
        const std::string name = tz455::Utf8(record.name, kTzNameLength);
        // A trial job is built for each mode, because the resolution to rasterise at is what the
        // driver puts into its DEVMODE and is not taken from the mode's name.
        tzhost::JobOptions options;
        options.hostRasterises = true;
        options.quality = record.resolutionIndex;
        const int dpi = plotter.Job(options)->dm.dmPrintQuality;
        modes.push_back({ResolutionKeyword(name), name, record.resolutionIndex, dpi});
        // Two choices under one keyword could not be told apart. "HS360dpi" and "Diagonal360"
        // would both become "360x360dpi", and that throws.
        if (!keywords.insert(modes.back().keyword).second) {
            throw std::runtime_error("two quality modes would both be offered as " +
                                     modes.back().keyword);
        }
        // The default is found by its resolution index, since the keyword may differ from the
        // mode's name.
        if (record.resolutionIndex == defaults.QltMode.resolutionIndex) {
            chosen = modes.back().keyword;
        }
    }
    // Also throws when modes were read but the driver's default is not among them, because the
    // option would have no valid default.
    if (modes.empty() || chosen.empty()) {
        throw std::runtime_error("the data module offers no quality mode");
    }
    w.Open("Resolution", "Quality", "PickOne", 20, chosen);
    for (const Mode& m : modes) {
        const std::string dpi = std::to_string(m.dpi);
        // The index goes out plus 1, since 0 in this slot leaves the choice to the printer;
        // PageOptions takes the 1 off again. The same resolution is asked for on both axes.
        w.Choice("Resolution", m.keyword, m.name,
                 SetPageDevice("/HWResolution[" + dpi + " " + dpi + "]" +
                               Integer(kQualityInteger, static_cast<unsigned>(m.index) + 1)));
    }
    w.Close("Resolution");
}

void MediaTypes(Writer& w, const DriverDevmode& defaults) {
    struct Type {
        std::string keyword, name;
        DWORD id;
    };
    std::vector<Type> types;
    std::string chosen;
    const INT count = tzaccess::PtypeQuery();
    for (INT row = 1; row <= count; ++row) {
        PtypeRec record = {};
        if (tzaccess::PtypeEnum(row, &record)) {
            const std::string name = tz455::Utf8(record.name, kTzNameLength);
            types.push_back({Alphanumeric(name), name, record.id});
            // Keeps what was chosen so far unless this record is the driver's default type.
            chosen = record.id == defaults.PaperType.id ? types.back().keyword : chosen;
        }
    }
    if (types.empty()) {
        throw std::runtime_error("the data module offers no paper type");
    }
    // If the default type is not in the list, the first one stands in for it.
    w.Open("MediaType", "Media Type", "PickOne", 30, chosen.empty() ? types[0].keyword : chosen);
    for (const Type& t : types) {
        // The keyword is there for CUPS to show and match, while the driver is given the number:
        // PageOptions reads cupsMediaType as the paper type.
        w.Choice(
            "MediaType", t.keyword, t.name,
            SetPageDevice("/MediaType(" + t.keyword + ")/cupsMediaType " + std::to_string(t.id)));
    }
    w.Close("MediaType");
}

void ColourModes(Writer& w, const DriverDevmode& defaults) {
    const bool colour = defaults.dm.dmColor == DMCOLOR_COLOR;
    // Looked at only when the default is not colour; anything but monochrome is then offered as
    // gray.
    const bool mono = (defaults.ColorSetting & kTzGrayMask) == kTzMonochrome;
    w.Open("ColorModel", "Colour Mode", "PickOne", 40, colour ? "RGB" : mono ? "Mono" : "Gray");
    for (const ColourMode& c : kColourModes) {
        // Colour order 0, chunked, and 8 bits per colour are what UnreadableRaster accepts, so
        // these values cannot be changed on their own.
        w.Choice("ColorModel", c.keyword, c.text,
                 SetPageDevice("/cupsColorSpace " + std::to_string(c.space) +
                               "/cupsColorOrder 0/cupsBitsPerColor 8" +
                               Integer(kColourInteger, c.mode)));
    }
    w.Close("ColorModel");
}

void Dithers(Writer& w, const DriverDevmode& defaults) {
    // The first dither stays the default when the driver's setting matches none in the table.
    const char* chosen = kDithers[0].keyword;
    for (const Dither& d : kDithers) {
        chosen = (defaults.ColorSetting & kTzDitherMask) == d.value ? d.keyword : chosen;
    }
    w.Open("TZDither", "Dither", "PickOne", 50, chosen);
    for (const Dither& d : kDithers) {
        // The driver's own constant is sent as it is, and PageOptions takes only these same four
        // values or 0.
        w.Choice("TZDither", d.keyword, d.text, SetPageDevice(Integer(kDitherInteger, d.value)));
    }
    w.Close("TZDither");
}

void Sources(Writer& w, const DriverDevmode& defaults) {
    // The default source is a roll when the sheet bit is clear, whatever its other bits say.
    const bool roll = (defaults.dm.dmDefaultSource & tzaccess::kSheetMediaBit) == 0;
    w.Open("InputSlot", "Media Source", "PickOne", 60, roll ? "Roll" : "Sheet");
    w.Choice("InputSlot", "Roll", "Roll", SetPageDevice(Integer(kSourceInteger, kRollSource)));
    w.Choice("InputSlot", "Sheet", "Sheet", SetPageDevice(Integer(kSourceInteger, kSheetSource)));
    w.Close("InputSlot");
}

void AutoConnection(Writer& w, const DriverDevmode& defaults) {
    // PrintMode holds other flags too, so only this bit is tested.
    const bool on = (defaults.PrintMode & kTzModeAutoConnect) != 0;
    w.Open("TZAutoConnect", "Join Pages on the Roll", "Boolean", 70, on ? "True" : "False");
    w.Choice("TZAutoConnect", "True", "Yes", SetPageDevice(Integer(kAutoConnectInteger, 1)));
    // The 0 is written out, so choosing No also clears the slot if it was set before.
    w.Choice("TZAutoConnect", "False", "No", SetPageDevice(Integer(kAutoConnectInteger, 0)));
    w.Close("TZAutoConnect");
}

} // namespace

// The data module must be attached, as it is for the whole life of a Plotter. A throw from a
// section passes to the caller, and no partial text is returned.
std::string MakePpd(const Plotter& plotter, const std::string& filter) {
    tzhost::JobOptions host;
    // The only option set, here and in the trial jobs of Resolutions, so the defaults are the
    // driver's own for pages that CUPS has rasterised.
    host.hostRasterises = true;
    const std::unique_ptr<DriverDevmode> defaults = plotter.Job(host);
    Writer w;
    Header(w, plotter, filter);
    PageSizes(w, plotter, *defaults);
    Resolutions(w, plotter, *defaults);
    MediaTypes(w, *defaults);
    ColourModes(w, *defaults);
    Dithers(w, *defaults);
    Sources(w, *defaults);
    AutoConnection(w, *defaults);
    return w.Text();
}

} // namespace tzcups
