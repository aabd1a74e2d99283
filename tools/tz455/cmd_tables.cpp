// tz455 tables: loads a data module by path and lists every table it holds, with the names
// from its string table, as the driver modules see them.
#include <windows.h>

#include "commands.h"
#include "tzhost/errortext.h"
#include "tz455dat.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace tz455 {
namespace {

// Prints the contents of a data module by calling its exported functions directly, with no printer
// or spooler involved. Tables checks the arguments and loads the module, and ListAll prints the
// printer information, the resolutions and then each table. ListTable does the walking for all
// tables, given the names of a count function and a row function, while the caller supplies the
// record type and the line format. Names are stored as string ids and looked up through
// DataModule::Name. A missing export throws, so the tables before it have already been printed by
// then.
constexpr char kUsage[] = "usage: tz455 tables MODULE\n"
                          "\n"
                          "Loads the data module MODULE (the built TZ455DAT) and lists its\n"
                          "printer information, resolutions, quality modes, media, paper types,\n"
                          "margin sets, papers and colour-correction recipes. The default row of\n"
                          "each table is marked with '*'. Lengths are in 0.1 mm.\n";

// Converts in two passes, the first only measuring. The length of -1 makes both passes include the
// terminating zero, so even an empty text measures 1 and a result of 0 can only mean failure.
std::basic_string<WCHAR> Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        throw std::runtime_error(std::string("path is not UTF-8: ") + text);
    }
    std::basic_string<WCHAR> wide(static_cast<std::size_t>(length), WCHAR(0));
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    // Drops the terminating zero that was converted as well: "AB" measures 3 and ends up as a
    // string of length 2.
    wide.pop_back();
    return wide;
}

// Takes an explicit length, so the text needs no terminating zero. ListPrinter depends on this for
// the model name.
std::string Narrow(const WCHAR* text, int length) {
    if (length <= 0) {
        // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
        return {};
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

// Owns the library handle. Copying is disabled so that the library is freed once, and functions
// from Resolve must not be called after the object is gone.
class DataModule {
public:
    // Throws when the module does not load, so the other methods can count on a valid handle. The
    // path is kept for the messages of Resolve.
    explicit DataModule(const char* path) : path_(path) {
        module_ = LoadLibraryW(Wide(path).c_str());
        if (module_ == nullptr) {
            throw std::runtime_error("cannot load " + path_ + ": " +
                                     tzhost::ErrorText(GetLastError()));
        }
    }
    ~DataModule() { FreeLibrary(module_); }
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    template <class Function>
    Function Resolve(const char* name) const {
        // The caller names the function type, since it cannot be deduced from the arguments.
        // Nothing compares it with the export, so the type and the name must be kept in step by
        // hand.
        const auto proc = reinterpret_cast<void (*)()>(GetProcAddress(module_, name));
        if (proc == nullptr) {
            throw std::runtime_error(path_ + " does not export " + name);
        }
        return reinterpret_cast<Function>(proc);
    }

    // The text of a string id, quoted and on one line; "(none)" when the module has no such
    // string.
    std::string Name(DWORD id) const {
        // Room for 255 characters and the terminating zero; longer strings are cut.
        WCHAR text[256];
        const int length = LoadStringW(module_, id, text, 256);
        if (length <= 0) {
            return "(none)";
        }
        std::string quoted = "\"";
        // Works on UTF-8 bytes, which is sound for this test because the byte of a line feed does
        // not occur inside a multi-byte character. A line feed comes out as a backslash and an n,
        // so each name stays within its table row.
        for (char c : Narrow(text, length)) {
            quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        return quoted + "\"";
    }

private:
    std::string path_;
    HMODULE module_ = nullptr;
};

// Rows 1 to the count, then the default row, which is marked where it equals a row.
template <class Record, class Print>
void ListTable(const DataModule& module, const char* title, const char* query,
               const char* enumerate, bool (*same)(const Record&, const Record&),
               const char* header, Print print) {
    // The count function takes no arguments, and the row function fills one record for a row
    // number, returning 0 when it has none. Both are resolved before the title is printed.
    const auto count = module.Resolve<INT(WINAPI*)()>(query)();
    const auto row = module.Resolve<INT(WINAPI*)(LONG, Record*)>(enumerate);
    Record fallback{};
    // Row -1 asks for the default record, which carries no row number; it can be located only by
    // comparing it with the rows.
    const bool hasDefault = row(-1, &fallback) != 0;
    std::printf("\n%s (%d rows)\n     row  %s\n", title, count, header);
    // Row numbers start at 1 and include the count, unlike indexes into an array.
    for (LONG n = 1; n <= count; ++n) {
        Record record{};
        // A row that is not returned is reported and skipped, and the rows after it are still
        // listed under their own numbers.
        if (row(n, &record) == 0) {
            std::printf("   %5ld  (row not returned)\n", static_cast<long>(n));
            continue;
        }
        // Without hasDefault, a row of zeros would match the untouched fallback record and be
        // marked. Since the match is by content, each row equal to the default gets the mark.
        const bool isDefault = hasDefault && same(record, fallback);
        std::printf("%s %5ld  ", isDefault ? " *" : "  ", static_cast<long>(n));
        print(record);
    }
    if (!hasDefault) {
        std::printf("  no default row\n");
    }
}

// Compares whole records, including any padding between fields, so a row matches the default only
// when every byte agrees.
template <class Record>
bool SameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ListPrinter(const DataModule& module) {
    PrinterInfoRec info{};
    // A return of 0 means failure and ends the run before anything has been printed.
    if (module.Resolve<PFN_xRtlPrinterInfo>("xRtlPrinterInfo")(&info) == 0) {
        throw std::runtime_error("xRtlPrinterInfo failed");
    }
    std::printf("printer information\n");
    int length = 0;
    // The name may fill its array without a terminating zero, so the search stops at the array's
    // length as well.
    while (length < kTzNameLength && info.modelName[length] != 0) {
        ++length;
    }
    std::printf("  model         %s\n", Narrow(info.modelName, length).c_str());
    std::printf("  version       0x%lX\n", static_cast<unsigned long>(info.version));
    std::printf("  capabilities  0x%08lX\n", static_cast<unsigned long>(info.capabilities));
    std::printf("  copies        1 to %d\n", info.maxCopies);
    std::printf("  paper width   %ld to %ld\n", static_cast<long>(info.minPaperWidth),
                static_cast<long>(info.maxPaperWidth));
    std::printf("  paper length  %ld to %ld\n", static_cast<long>(info.minPaperLength),
                static_cast<long>(info.maxPaperLength));
    // These are string ids, and each is printed with the text it stands for.
    for (DWORD id : info.aboutTextIds) {
        std::printf("  about %lu    %s\n", static_cast<unsigned long>(id), module.Name(id).c_str());
    }
}

void ListResolutions(const DataModule& module, const char* title, const char* function) {
    const auto enumerate = module.Resolve<INT(WINAPI*)(WORD*, INT)>(function);
    // The first call, with no buffer, returns the number of entries; the second call below fills a
    // buffer of that size.
    const INT count = enumerate(nullptr, 0);
    std::vector<WORD> entries(static_cast<std::size_t>(count > 0 ? count : 0));
    std::printf("%s:", title);
    // The values are printed only if the second call returns the same count. Otherwise the line
    // holds just the title and the unit.
    if (count > 0 && enumerate(entries.data(), count) == count) {
        for (WORD dpi : entries) {
            std::printf(" %u", dpi);
        }
    }
    std::printf(" dpi\n");
}

void ListAll(const DataModule& module) {
    ListPrinter(module);
    std::printf("\n");
    ListResolutions(module, "drawing resolutions", "xRtlGdiDPIEnum");
    ListResolutions(module, "device resolutions", "xRtlDevDPIEnum");

    // The print step captures the module by reference to look up names, which is fine because
    // ListTable calls it before returning.
    ListTable<QltModeRec>(module, "quality modes", "xRtlQltModeQuery", "xRtlQltModeEnum",
                          SameBytes<QltModeRec>, "index  name", [&](const QltModeRec& r) {
                              std::printf("%5ld  %s\n", static_cast<long>(r.resolutionIndex),
                                          module.Name(r.nameId).c_str());
                          });
    ListTable<MediaRec>(
        module, "media", "xRtlMediaQuery", "xRtlMediaEnum", SameBytes<MediaRec>,
        "code   width        length        placement    name", [&](const MediaRec& r) {
            std::printf("0x%03X  %4ld..%-6ld  %4ld..%-6ld  %04X/%04X    %s\n", r.code,
                        static_cast<long>(r.minWidth), static_cast<long>(r.maxWidth),
                        static_cast<long>(r.minLength), static_cast<long>(r.maxLength),
                        r.placementUpright, r.placementTurned, module.Name(r.nameId).c_str());
        });
    // The id of a paper type is also the id of its name string, so it is passed to Name directly.
    // Margin sets and colour-correction recipes work the same way, while quality modes, media and
    // papers carry a separate nameId.
    ListTable<PtypeRec>(module, "paper types", "xRtlPtypeQuery", "xRtlPtypeEnum",
                        SameBytes<PtypeRec>, "id    name", [&](const PtypeRec& r) {
                            std::printf("%lu  %s\n", static_cast<unsigned long>(r.id),
                                        module.Name(r.id).c_str());
                        });
    ListTable<MarginRec>(
        module, "margin sets", "xRtlMarginQuery", "xRtlMarginEnum", SameBytes<MarginRec>,
        "id   media  bottom top left right  type  name", [&](const MarginRec& r) {
            std::printf("%lu  0x%02X   %6d %3d %4d %5d  %4lu  %s\n",
                        static_cast<unsigned long>(r.id), r.mediaMask, r.bottom, r.top, r.left,
                        r.right, static_cast<unsigned long>(r.type), module.Name(r.id).c_str());
        });
    // The kind is printed as eight hexadecimal digits, so that single bits can be read off and
    // compared between rows.
    ListTable<PaperRec>(module, "papers", "xRtlPaperQuery", "xRtlPaperEnum", SameBytes<PaperRec>,
                        "code  width  length  kind        name", [&](const PaperRec& r) {
                            std::printf("%4u  %5ld  %6ld  0x%08lX  %s\n", r.paperCode,
                                        static_cast<long>(r.width), static_cast<long>(r.length),
                                        static_cast<unsigned long>(r.kind),
                                        module.Name(r.nameId).c_str());
                        });
    ListTable<CCRmRec>(
        module, "colour-correction recipes", "xRtlCCRmQuery", "xRtlCCRmEnum", SameBytes<CCRmRec>,
        "id    correction  default  name", [&](const CCRmRec& r) {
            std::printf("%lu  %10lu  %7lu  %s\n", static_cast<unsigned long>(r.id),
                        static_cast<unsigned long>(r.correction),
                        static_cast<unsigned long>(r.isDefault), module.Name(r.id).c_str());
        });
}

} // namespace

int Tables(int argc, char** argv) {
    // Help that was asked for goes to standard output with exit code 0; a wrong number of
    // arguments prints the same text to standard error and returns 2. The first argument is
    // already the module or --help, as the command word is not included.
    if (argc == 1 && std::strcmp(argv[0], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Loaded from the path as given, with no fallback to the build's own module.
    const DataModule module(argv[0]);
    ListAll(module);
    return 0;
}

} // namespace tz455
