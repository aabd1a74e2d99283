/*
 * Lists the attached data module's standard papers with the keywords that tie a PPD choice to the
 * paper a page header names.
 */
#include "choices.h"

#include "text.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/formrec.h"

namespace tzcups {

std::string PaperKeyword(const std::string& name) {
    std::string keyword;
    // Without a bracket find gives npos and substr keeps the whole name.
    for (const char c : name.substr(0, name.find('('))) {
        if (c != ' ') {
            keyword.push_back(c);
        }
    }
    return keyword;
}

std::vector<Paper> StandardPapers() {
    std::vector<Paper> papers;
    const INT count = tzaccess::PaperQuery();
    // The module's rows count from 1; a row that cannot be read is passed over.
    for (INT row = 1; row <= count; ++row) {
        tzaccess::FormRec form = {};
        if (!tzaccess::PaperEnum(row, &form) || (form.kind & tzaccess::kUserSizeKind) != 0) {
            continue;
        }
        const std::string name = tz455::Utf8(form.name, tzaccess::kFormNameLength);
        papers.push_back({PaperKeyword(name), name, form.paperCode, form.width, form.length});
    }
    return papers;
}

} // namespace tzcups
