/*
 * Looks up papers and quality modes in the data module's lists, comparing names folded to lower
 * case without spaces. A query call gives the number of rows, which are then read one by one from
 * 1; a row that cannot be read is passed over. Each lookup reads its list afresh, so nothing is
 * cached between calls.
 */
#include "jobdevmode_names.h"

#include "tzdataaccess/client.h"
#include "tzdataaccess/formrec.h"

#include <stdexcept>
#include <vector>

namespace tzhost {
namespace {

// Lower case without spaces, so that "Arch D" and "archd" meet.
Name Folded(const Name& text) {
    Name folded;
    for (WCHAR c : text) {
        if (c == ' ') {
            continue;
        }
        // Only A to Z change; other letters must match exactly.
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<WCHAR>(c + ('a' - 'A')) : c);
    }
    return folded;
}

// The name before its parenthesis: "A3" of "A3 (297x420mm)", "Arch E1" of "Arch E1(30x42in)".
Name ShortName(const Name& name) {
    // Without a parenthesis find gives npos and the whole name is kept. A space left before the
    // parenthesis disappears in Folded.
    return name.substr(0, name.find('('));
}

struct Paper {
    Name name;
    WORD code;
    DWORD kind;
};

std::vector<Paper> Papers() {
    std::vector<Paper> papers;
    const INT rows = tzaccess::PaperQuery();
    for (INT row = 1; row <= rows; ++row) {
        tzaccess::FormRec form = {};
        if (tzaccess::PaperEnum(row, &form)) {
            papers.push_back({form.name, form.paperCode, form.kind});
        }
    }
    return papers;
}

} // namespace

std::string Narrow(const Name& text) {
    std::string narrow;
    for (WCHAR c : text) {
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return narrow;
}

WORD PaperCodeByName(const Name& name) {
    const Name wanted = Folded(name);
    const std::vector<Paper> papers = Papers();
    std::vector<const Paper*> beginning;
    for (const Paper& paper : papers) {
        const Name folded = Folded(ShortName(paper.name));
        // A full match returns at once, whatever beginnings were collected before it: "arche"
        // finds "Arch E" even when "Arch E1" is listed first.
        if (Folded(paper.name) == wanted || folded == wanted) {
            return paper.code;
        }
        // An empty name would be the beginning of every paper, so it is kept out.
        if (!wanted.empty() && folded.compare(0, wanted.size(), wanted) == 0) {
            beginning.push_back(&paper);
        }
    }
    if (beginning.size() == 1) {
        return beginning.front()->code;
    }
    if (beginning.empty()) {
        throw std::runtime_error("no paper named '" + Narrow(name) + "'");
    }
    std::string candidates;
    for (const Paper* paper : beginning) {
        candidates += (candidates.empty() ? "\"" : ", \"") + Narrow(paper->name) + "\"";
    }
    throw std::runtime_error("the paper '" + Narrow(name) + "' could be any of " + candidates);
}

WORD FirstUserSizeCode() {
    for (const Paper& paper : Papers()) {
        if ((paper.kind & tzaccess::kUserSizeKind) != 0) {
            return paper.code;
        }
    }
    return 0;
}

bool QualityByName(const Name& name, QltModeRec* record) {
    const INT rows = tzaccess::QltModeQuery();
    for (INT row = 1; row <= rows; ++row) {
        // The record is overwritten row by row, so its content means something only when true is
        // returned.
        if (tzaccess::QltModeEnum(row, record) && Folded(record->name) == Folded(name)) {
            return true;
        }
    }
    return false;
}

} // namespace tzhost
