/*
 * Prints a job as one line per command, with extra lines for the items of a polyline and a summary
 * after each page. WriteListing pulls commands from the decoder and hands them to a Lister in job
 * order. That order matters: the Lister carries the pen position, the raster state and the plotter
 * unit from one command to the next. For each command, Add prints the line, then counts the
 * command, then follows the page size, and only then closes the page if the command was PG.
 */
#include "listing.h"

#include <cstdio>
#include <string>

#include "decoder.h"
#include "escapes.h"
#include "format.h"
#include "hpgl.h"
#include "jis_text.h"
#include "page_extent.h"
#include "raster.h"
#include "sentence.h"

namespace tzjobview {
namespace {

// With the two-space indent of a polyline item, twelve bytes just fill the 14 columns that Line
// gives to a name.
constexpr std::size_t kMaxShownBytes = 12;
// Plotter units per inch: 1016 is 40 units per millimetre, and the finer 2540 is 100.
constexpr int kUnitsPerInch = 1016;
constexpr int kFineUnitsPerInch = 2540;

// Totals of the current page; Summary prints them and starts again from zero.
struct PageCounts {
    std::size_t start = 0;
    std::size_t commands = 0;
    std::size_t sentence = 0, titles = 0, escapes = 0, transfers = 0, hpgl = 0, labels = 0,
                text = 0;
    std::size_t vectorBytes = 0, rasterBytes = 0, pictureBytes = 0;
};

// Pads to eight digits so that the columns line up: 4096 becomes 0x00001000.
std::string Hex(std::size_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08zx", offset);
    return text;
}

std::string Parameters(const Command& command) {
    std::string text;
    for (std::size_t i = 0; i < command.params.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        // An omitted parameter keeps its place between the commas, so a missing second of three
        // prints as 1,,3.
        if (command.params[i].present) {
            text += FormatNumber(command.params[i].value);
        }
    }
    return text;
}

std::string Pair(double x, double y) {
    std::string text = "(";
    text += FormatNumber(x);
    text += ',';
    text += FormatNumber(y);
    text += ')';
    return text;
}

std::string DescriptionText(const RasterState& raster) {
    // Indexed by the numeric value of Encoding, so the order here must match the enumerators.
    static constexpr const char* kEncodings[] = {"indexed by plane", "indexed by pixel",
                                                 "direct by plane", "direct by pixel",
                                                 "black, cyan, magenta, yellow planes"};
    const ColourDescription& description = raster.description();
    std::string text = kEncodings[static_cast<int>(description.encoding)];
    if (description.encoding == Encoding::IndexedByPlane ||
        description.encoding == Encoding::IndexedByPixel) {
        text += ", " + std::to_string(description.bitsPerIndex) + "-bit indices";
    }
    return text;
}

// Holds everything that outlives a single command. The page counts and the extent start afresh at
// each summary; the raster state, the unit and the pen position carry over to the next page.
class Lister {
public:
    explicit Lister(std::ostream& out) : out_(out) {}

    void Add(const Command& command, std::span<const uint8_t> job);
    void Finish(std::size_t end);

private:
    void Line(std::size_t offset, const std::string& name, const std::string& details);
    void Count(const Command& command, bool transfer);
    std::string Escape(const Command& command);
    std::string Hpgl(const Command& command);
    void Polyline(const Command& command, std::span<const uint8_t> job);
    void Summary(std::size_t end, bool advanced);
    void FollowPage(const Command& command);

    std::ostream& out_;
    RasterState raster_;
    PageCounts page_;
    PageExtent extent_;
    int unitsPerInch_ = kUnitsPerInch;
    int pageNumber_ = 1;
    double x_ = 0, y_ = 0;
    // The pen position at PM0, put back by PM2.
    double savedX_ = 0, savedY_ = 0;
    JisText jis_;
};

void Lister::Line(std::size_t offset, const std::string& name, const std::string& details) {
    std::string line = Hex(offset) + "  " + name;
    if (!details.empty()) {
        // The sizes are compared before subtracting, because an unsigned difference would wrap for
        // a name longer than 14 characters. Such a name just pushes its details to the right.
        line.append(name.size() < 14 ? 14 - name.size() : 0, ' ');
        line += "  " + details;
    }
    out_ << line << '\n';
}

// Relies on Add having described the command first, since for an escape that step also brings
// raster_ up to date.
void Lister::Count(const Command& command, bool transfer) {
    ++page_.commands;
    const std::size_t bytes = command.end - command.offset;
    switch (command.kind) {
    case Kind::Qrt:
    case Kind::Sentence:
    case Kind::SentenceCommand:
        ++page_.sentence;
        break;
    case Kind::Title:
        ++page_.titles;
        break;
    case Kind::Text:
        ++page_.text;
        break;
    case Kind::Escape:
        if (!transfer) {
            ++page_.escapes;
        } else {
            // A transfer's bytes count as picture data while the raster is scaled and as plain
            // raster data otherwise.
            ++page_.transfers;
            (raster_.scaled() ? page_.pictureBytes : page_.rasterBytes) += bytes;
        }
        break;
    case Kind::Hpgl:
        // Labels have their own counter, but their bytes still go to the vector total.
        ++(command.code == HpglCode("LB") || command.code == HpglCode("BL") ? page_.labels
                                                                            : page_.hpgl);
        page_.vectorBytes += bytes;
        break;
    }
}

std::string Lister::Escape(const Command& command) {
    const EscapeEntry* entry = FindEscape(command.code);
    // Must run once for each escape, before the details are built: the palette and the description
    // read below are those after the command took effect.
    const PlaneRow* row = raster_.Apply(command);
    std::string details = entry->meaning;
    if (row != nullptr) {
        // Row and plane are raised by one for the reader, so plane 0 of 4 prints as plane 1 of 4.
        details = "row " + std::to_string(row->row + 1) + ", plane " +
                  std::to_string(row->plane + 1) + " of " + std::to_string(row->planes) +
                  ": method " + std::to_string(row->method) + ", " + std::to_string(row->encoded) +
                  " -> " + std::to_string(row->decoded) + " bytes";
    } else if (command.code == EscCode('*', 'v', 'I')) {
        const Rgb colour = raster_.palette()[static_cast<std::size_t>(command.Param(0))];
        details += " = " + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
                   std::to_string(colour.b);
    } else if (command.code == EscCode('*', 'v', 'W') || command.code == EscCode('*', 'r', 'U')) {
        details += ": " + DescriptionText(raster_);
    } else if (command.code == EscCode('%', 0, 'A') && command.Param(0) == 1) {
        details += ", cursor at the pen";
    } else if (command.code == EscCode('*', 'r', 'A')) {
        details += raster_.scaled() ? ", scaled" : "";
    }
    return details;
}

// Describes any instruction but PE, which Add sends to Polyline, and moves the tracked position on
// the way.
std::string Lister::Hpgl(const Command& command) {
    if (command.unknown) {
        return "unknown instruction, skipped";
    }
    const HpglEntry* entry = FindHpgl(command.code);
    if (command.code == HpglCode("LB") || command.code == HpglCode("BL")) {
        if (!command.twoByteLabel) {
            return Quote(command.data) + "  " + entry->meaning;
        }
        std::string text;
        for (const std::string& character : jis_.Characters(command.data)) {
            text += character;
        }
        return "two-byte " + Quote(command.data) + " = " + text + "  " + entry->meaning;
    }
    // PA replaces the position and PR adds to it, pair by pair: from (0,0), PR10,0,10,5 ends at
    // (20,5). Writing the bound as i + 1 keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < command.params.size(); i += 2) {
        const double x = command.params[i].value, y = command.params[i + 1].value;
        if (command.code == HpglCode("PA")) {
            x_ = x, y_ = y;
        } else if (command.code == HpglCode("PR")) {
            x_ += x, y_ += y;
        }
    }
    // Entering polygon mode saves the position and leaving it restores it, so the points of the
    // polygon do not shift later relative moves.
    if (command.code == HpglCode("PM")) {
        if (command.Param(0) == 0) {
            savedX_ = x_, savedY_ = y_;
        } else if (command.Param(0) == 2) {
            x_ = savedX_, y_ = savedY_;
        }
    } else if (command.code == HpglCode("IN")) {
        x_ = y_ = 0;
    }
    const std::string parameters = Parameters(command);
    return parameters.empty() ? entry->meaning : parameters + "  " + entry->meaning;
}

// Needs the whole job, because items carry offsets into it and their raw bytes are shown beside
// the decoded values.
void Lister::Polyline(const Command& command, std::span<const uint8_t> job) {
    const std::size_t items = command.polyline.size();
    Line(command.offset, "PE",
         "polyline, " + std::to_string(items) + (items == 1 ? " item" : " items"));
    for (std::size_t i = 0; i < command.polyline.size(); ++i) {
        const PolylineItem& item = command.polyline[i];
        // An item reaches to the start of the next one, and the last item to the end of the
        // instruction.
        const std::size_t end =
            i + 1 < command.polyline.size() ? command.polyline[i + 1].offset : command.end;
        // Taking the larger of the two offsets keeps the unsigned subtraction from going below
        // zero.
        const std::size_t shown =
            std::min(std::max(end, item.offset) - item.offset, kMaxShownBytes);
        std::string raw;
        for (uint8_t byte : job.subspan(item.offset, shown)) {
            // Spaces, control bytes and bytes from 0x7F up appear as dots, which keeps one column
            // per byte.
            raw += byte > 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
        }
        std::string details;
        if (item.selectsPen) {
            // For a pen selection, x holds the pen number and the position does not change.
            details = "pen " + FormatNumber(item.x);
        } else if (item.absolute) {
            x_ = item.x, y_ = item.y;
            details = std::string(item.penUp ? "up" : "down") + " abs " + Pair(x_, y_);
        } else {
            // Relative items show both the step and the result: (3,4) from (10,10) prints as rel
            // (3,4) -> (13,14).
            x_ += item.x, y_ += item.y;
            details = std::string(item.penUp ? "up" : "down") + " rel " + Pair(item.x, item.y) +
                      " -> " + Pair(x_, y_);
        }
        Line(item.offset, "  " + raw, details);
    }
}

// Takes commands in job order, each one once, because describing a command also updates the
// tracked state.
void Lister::Add(const Command& command, std::span<const uint8_t> job) {
    bool transfer = false;
    switch (command.kind) {
    case Kind::Qrt:
        Line(command.offset, "QRT*", "QRT tool");
        break;
    case Kind::Sentence:
        Line(command.offset, "sentence", std::string(command.data.begin(), command.data.end()));
        break;
    case Kind::SentenceCommand: {
        const SentenceEntry* entry = FindSentenceCommand(command.code);
        const std::string parameters = Parameters(command);
        // Some entries have an empty meaning; then the parameters stand alone, without trailing
        // spaces.
        Line(command.offset, CommandName(command),
             *entry->meaning != 0 ? parameters + "  " + entry->meaning : parameters);
        break;
    }
    case Kind::Title:
        Line(command.offset, "*CT",
             "printer " + Quote(command.data) + ", document " + Quote(command.document));
        break;
    case Kind::Text:
        Line(command.offset, "text", Quote(command.data) + "  not printed");
        break;
    case Kind::Escape: {
        const std::string details = Escape(command);
        transfer = command.code == EscCode('*', 'b', 'V') || command.code == EscCode('*', 'b', 'W');
        Line(command.offset, CommandName(command), details);
        // The reset escape puts the tracked pen back at the origin, as IN does.
        if (command.code == kResetCode) {
            x_ = y_ = 0;
        }
        break;
    }
    case Kind::Hpgl:
        if (command.code == HpglCode("PE")) {
            Polyline(command, job);
        } else {
            Line(command.offset, CommandName(command), Hpgl(command));
        }
        break;
    }
    Count(command, transfer);
    FollowPage(command);
    // Tested last, so that PG is counted in the page it ends; the next page starts at the end of
    // PG.
    if (command.kind == Kind::Hpgl && command.code == HpglCode("PG")) {
        Summary(command.end, true);
    }
}

// The plotter units and the page of the plot, as the preview takes them.
void Lister::FollowPage(const Command& command) {
    // The kind is tested along with the code because SC is also an HP-GL/2 mnemonic, with another
    // meaning.
    if (command.kind == Kind::SentenceCommand && command.code == SentenceCode("SC")) {
        unitsPerInch_ = command.Param(1) == 1 ? kFineUnitsPerInch : kUnitsPerInch;
    } else if (command.kind == Kind::Hpgl && command.code == HpglCode("PS")) {
        if (const auto corner = PageSizeCorner(command)) {
            extent_.AddPageSize(corner->first, corner->second);
        }
    } else if (command.kind == Kind::Hpgl && command.code == HpglCode("IP") && command.Has(3)) {
        extent_.AddFrame(command.Param(0), command.Param(1), command.Param(2), command.Param(3));
    }
}

// The byte total is the whole span from the page start, so it also covers separators, sentences
// and other escapes, which the vector, raster and picture counts leave out. The page size is
// converted with the unit in force when the summary is written.
void Lister::Summary(std::size_t end, bool advanced) {
    const PageCounts& p = page_;
    out_ << "page " << pageNumber_ << ": " << Hex(p.start) << " to " << Hex(end) << ", "
         << end - p.start << " bytes" << (advanced ? "" : ", no page advance") << '\n'
         << "  commands: sentence " << p.sentence << ", title " << p.titles << ", escapes "
         << p.escapes << ", raster transfers " << p.transfers << ", HP-GL/2 " << p.hpgl
         << ", labels " << p.labels << ", text " << p.text << '\n'
         << "  bytes: vectors " << p.vectorBytes << ", raster " << p.rasterBytes << ", pictures "
         << p.pictureBytes << '\n'
         << "  page size: " << extent_.Describe(unitsPerInch_) << '\n';
    ++pageNumber_;
    page_ = {};
    extent_ = {};
    // Pages join without a gap: one starts at the offset where the last one ended.
    page_.start = end;
}

void Lister::Finish(std::size_t end) {
    // A job that ends right after PG gets no extra empty page, and an empty job gets no summary at
    // all.
    if (page_.commands > 0) {
        Summary(end, false);
    }
}

} // namespace

void WriteListing(std::span<const uint8_t> job, std::ostream& out) {
    Decoder decoder(job);
    Lister lister(out);
    Command command;
    // Each line is written as soon as its command is decoded, so the listing is already complete
    // up to the point where decoding stops.
    while (decoder.Next(command)) {
        lister.Add(command, job);
    }
    lister.Finish(job.size());
}

} // namespace tzjobview
