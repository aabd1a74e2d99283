// The colour engineer's table: the committed one parses, and faults in an edited one are
// reported with the line they are on.
#include "table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the colour table parser against the committed table, first as it stands and then with one
// fault at a time put into a copy. Lines are held in a vector so that an edit can be aimed with
// LineOf, and Parse joins them again for colorgen::ParseTable. Each faulty copy must raise a
// TableError with the expected line number and message. If the table file cannot be opened the
// vector is empty, and the tests fail on their assertions.
std::vector<std::string> CommittedLines() {
    std::ifstream in(TZ_COLOUR_TABLE_FILE);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Number of the first line beginning with prefix at or after line from (1-based), or 0.
int LineOf(const std::vector<std::string>& lines, const std::string& prefix, int from = 1) {
    for (int i = from - 1; i < static_cast<int>(lines.size()); ++i) {
        // rfind with position 0 matches only at the start of the line, so the leading spaces in a
        // prefix such as "  ink" count.
        if (lines[i].rfind(prefix, 0) == 0) {
            return i + 1;
        }
    }
    // Line numbers start at 1, so 0 cannot be mistaken for a match.
    return 0;
}

colorgen::Table Parse(const std::vector<std::string>& lines) {
    std::stringstream text;
    for (const std::string& line : lines) {
        // One newline per element keeps the parser's line numbers equal to the vector position
        // plus one.
        text << line << "\n";
    }
    return colorgen::ParseTable(text);
}

TEST(ColourTable, CommittedTableParses) {
    const colorgen::Table table = Parse(CommittedLines());
    // Asserted because media[4] is read next. That fifth medium starts at 3328 + 4 x 30 = 3448.
    ASSERT_EQ(table.media.size(), 6u);
    EXPECT_EQ(table.media[4].code, "CM");
    EXPECT_EQ(table.media[4].firstId, 3448u);
    EXPECT_EQ(table.resolutions[9].y, 2880);
    EXPECT_EQ(table.recipes[colorgen::kPresentationB].letter, 'B');
    ASSERT_EQ(table.stochastic.fixedLines.size(), 2u);
    EXPECT_EQ(table.stochastic.fixedLines[0].values.size(), 32u);
    EXPECT_EQ(table.stochastic.fixedLines[1].values.size(), 16u);
}

TEST(ColourTable, ReportsFaultsWithTheirLine) {
    enum Edit { kReplace, kRemove, kCutFrom };
    // A fault of the table as a whole is expected with line number 0.
    enum Where { kEditedLine, kMediumLine, kWholeTable };
    struct Case {
        const char* fault;
        const char* after; // the edit is made at the first line beginning with `find` after
        const char* find;  // the first line beginning with `after`
        Edit edit;
        const char* replacement;
        Where reported; // kMediumLine: the line that `after` finds
        const char* message;
    };
    // Each edit should break one rule only. A start of 3449, for example, is 121 past 3328 and so
    // no multiple of 30. Something missing, or a conflict between two lines of a medium, is
    // expected on the medium line and not where the edit was made.
    const Case cases[] = {
        {"repeated resolution", "", "resolution  4 ", kReplace,
         "resolution  3 720 720 94 99 Diagonal720", kEditedLine, "index 3 given twice"},
        {"amount beyond a byte", "medium CM", "  ink", kReplace, "  ink K 300 C 245 M 245 Y 240",
         kEditedLine, "K 300 is outside 1..255"},
        {"medium dot not below large", "medium CT", "  dots", kReplace,
         "  dots K 255 255 85 C 255 170 85 M 255 170 85 Y 255 170 85", kEditedLine,
         "medium dot 255 is outside 1..254"},
        {"labels out of order", "medium PP", "  tone", kReplace, "  tone C 112 K 110 M 112 Y 110",
         kEditedLine, "expected \"K\", found \"C\""},
        {"not a number", "medium PP", "  blackgen", kReplace, "  blackgen 128 ninety 130",
         kEditedLine, "must be a number, not \"ninety\""},
        {"unknown keyword", "medium HG", "  vector", kReplace, "  vectors gray 102", kEditedLine,
         "unknown keyword \"vectors\""},
        {"missing line", "medium CM", "  vector", kRemove, "", kMediumLine,
         "medium CM has no vector line"},
        {"removal without black generation", "medium MF", "  removal", kReplace,
         "  removal C 30 M 30 Y 30", kMediumLine, "without black generation"},
        {"unterminated name", "", "medium CM", kReplace, "medium CM 3448 \"Coated Media",
         kEditedLine, "unterminated"},
        {"block group misplaced", "", "medium CM", kReplace, "medium CM 3449 \"Coated Media\"",
         kEditedLine, "does not start a group of 30"},
        {"threshold 255 in the prefix", "", "prefix 1", kReplace, "prefix 1  107 255", kEditedLine,
         "threshold 255 is outside 0..254"},
        {"settings before any medium", "", "stochastic", kReplace, "  ink K 1 C 1 M 1 Y 1",
         kEditedLine, "before the first \"medium\" line"},
        {"a medium short", "", "medium HG", kCutFrom, "", kWholeTable,
         "needs 6 media, one per 30 blocks from 3328; it has 5"},
    };
    const std::vector<std::string> committed = CommittedLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy for each case, so faults do not pile up.
        std::vector<std::string> lines = committed;
        // Starting at the medium's own line makes a search for "  ink" find that medium's setting
        // and not an earlier one. An empty string searches from the top.
        const int from = *c.after == '\0' ? 1 : LineOf(lines, c.after);
        const int at = LineOf(lines, c.find, from);
        // A table reworded so that a search finds nothing stops here, before at - 1 is used as a
        // position.
        ASSERT_GT(from, 0);
        ASSERT_GT(at, 0);
        switch (c.edit) {
        case kReplace:
            lines[at - 1] = c.replacement;
            break;
        case kRemove:
            // Later lines move up by one, but the expected number is that of the medium line
            // above, which stays put.
            lines.erase(lines.begin() + at - 1);
            break;
        case kCutFrom:
            // Drops the found line and everything after it, which leaves five of the six media.
            lines.resize(at - 1);
            break;
        }
        const int expectedLine = c.reported == kEditedLine   ? at
                                 : c.reported == kMediumLine ? from
                                                             : 0;
        try {
            Parse(lines);
            // Reached only when the faulty table parses without an exception.
            ADD_FAILURE() << "no error";
        } catch (const colorgen::TableError& error) {
            EXPECT_EQ(error.line(), expectedLine);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
