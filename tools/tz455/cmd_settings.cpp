// tz455 settings: the driver DEVMODE as the interface module makes, checks and converts it,
// and the capabilities it reports, for a printer of the native spooler whose driver is the
// built modules.
#include <windows.h>

#include <compstui.h>
#include <winddiui.h>
#include <winspool.h>

#include "argscan.h"
#include "commands.h"
#include "devmodefile.h"
#include "modules.h"
#include "outputfile.h"
#include "registered_settings.h"
#include "settings_dialog.h"
#include "settings_fields.h"
#include "text.h"
#include "tzhost/errortext.h"
#include "tzdevmode.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tz455 {
namespace {

// Runs the settings commands against the driver's own interface module. Settings parses the
// arguments into one Options value, opens the output file if there is one, loads the module,
// registers a printer with the native spooler and hands both to the handler of the command. show,
// capabilities and registered first have the module build a DEVMODE through BuiltDevmode, while
// check and convert pass it the file's bytes as they are. Failures travel as exceptions, so a
// handler that returns has finished its output. dialog, save and load branch off before any of
// this.
constexpr const char* kUsage =
    "usage: tz455 settings show [DEVMODE] [--out FILE] [options]\n"
    "       tz455 settings check DEVMODE [options]\n"
    "       tz455 settings convert IN OUT [options]\n"
    "       tz455 settings capabilities [DEVMODE] [options]\n"
    "       tz455 settings registered [DEVMODE] [--select NAME] [--add NAME]\n"
    "                                 [--remove NAME] [--out FILE] [options]\n"
    "       tz455 settings dialog [DEVMODE] --out FILE (see --help)\n"
    "       tz455 settings save|load ... (tz455 settings save --help)\n";
constexpr const char* kHelp =
    "\n"
    "The driver's interface module answers for a printer whose driver is the built modules:\n"
    "  show          the driver DEVMODE made from the printer's defaults, or from the DEVMODE\n"
    "                file, every public and private field by name; --out FILE also writes it\n"
    "  check         judges the DEVMODE file as the spooler does before it prints a job:\n"
    "                exit code 0 when the job would print, 3 and the driver's message when not\n"
    "  convert       builds a driver DEVMODE from the foreign or older DEVMODE file IN and\n"
    "                writes it to OUT\n"
    "  capabilities  the papers with their codes, sizes (0.1 mm) and names, the copies, the\n"
    "                paper extents and the resolution of the printer's defaults or of DEVMODE\n"
    "  registered    the registered settings of every media type in the DEVMODE made as for\n"
    "                show; for the DEVMODE's media type, --remove NAME removes a user\n"
    "                setting, --add NAME registers the DEVMODE's present settings (a user\n"
    "                setting of that name and colour mode is overwritten), --select NAME\n"
    "                chooses a setting and puts it in force, in that order, as the Advanced\n"
    "                dialog does; names of at most 23 characters, letters in any case;\n"
    "                edits need --out FILE, which gets the DEVMODE\n"
    "  dialog        the driver's document sheet under Wine on this display, the DEVMODE\n"
    "                chosen with OK written to FILE (tz455 settings dialog --help)\n"
    "options:\n"
    "  --stored FILE  the printer's stored DEVMODE (default: none)\n"
    "  --ui-module PATH    the interface module (default: the build's, beside this tool)\n"
    "  --data-module PATH  the data module (default: the build's, beside this tool)\n"
    "Exit code 1 when a file cannot be read or written or the driver refuses (also an edit of\n"
    "the registered settings: nothing is written then), 2 for wrong arguments.\n";

// Kept apart from 1 and 2, so that a script can tell a job the driver turned down from a run that
// failed or was called wrongly.
constexpr int kRefused = 3;
constexpr WCHAR kPrinterName[] = TZW("TZ-455Pro");
// DC_PAPERNAMES fills one slot of 64 characters for each paper, so this number is fixed by the
// Windows interface and must not be tuned. The message buffer of Check and the text buffer of
// MediaNames merely borrow it.
constexpr int kNameSlot = 64;

// An empty string means that the option was not given. ui and data may still be empty after Parse;
// Settings then fills in the paths of the build's modules.
struct Options {
    std::string command;
    std::vector<std::string> files;
    std::string stored;
    std::string out;
    std::string ui;
    std::string data;
    RegisteredEdits edits;
};

// The array length counts the terminating zero, so one unit is taken off. The messages spell the
// result out as 23, so they have to change together with the constant.
constexpr size_t kMostNameUnits = kTzSettingNameLength - 1;

// Returns only from inside the loop, once the command has matched a shape and passed every check;
// falling out of the loop means that no shape matched. The handlers rely on this and index files
// without checking again.
Options Parse(int argc, char** argv) {
    Options options;
    ScanArguments(argc, argv,
                  {{"--stored", &options.stored},
                   {"--out", &options.out},
                   {"--ui-module", &options.ui},
                   {"--data-module", &options.data},
                   {"--select", &options.edits.select},
                   {"--add", &options.edits.add},
                   {"--remove", &options.edits.remove}},
                  CommandThenFiles(options.command, options.files));
    // An edit counts by its text, so an option given with an empty name is the same as no edit.
    const bool edits = !options.edits.select.empty() || !options.edits.add.empty() ||
                       !options.edits.remove.empty();
    // Bounds on the number of files after the command, both inclusive.
    struct Shape {
        const char* command;
        size_t least;
        size_t most;
    };
    // With convert and a single file, 1 is below the least of 2 and the arguments are refused, so
    // Convert and Settings can use files[0] and files[1].
    constexpr Shape kShapes[] = {{"show", 0, 1},
                                 {"check", 1, 1},
                                 {"convert", 2, 2},
                                 {"capabilities", 0, 1},
                                 {"registered", 0, 1}};
    const bool registered = options.command == "registered";
    for (const Shape& shape : kShapes) {
        if (options.command == shape.command) {
            if (options.files.size() < shape.least || options.files.size() > shape.most) {
                throw UsageError("wrong number of files for " + options.command);
            }
            // convert names its output as its second file, and check and capabilities only print.
            if (!options.out.empty() && options.command != "show" && !registered) {
                throw UsageError("--out belongs to show and registered");
            }
            if (edits && !registered) {
                throw UsageError("--select, --add and --remove belong to registered");
            }
            // The edits change a DEVMODE in memory only, so without a file to receive it their
            // result would be lost at exit.
            if (edits && options.out.empty()) {
                throw UsageError("--select, --add and --remove need --out FILE");
            }
            // The length is taken after conversion to wide text, because the limit is in wide
            // units and a UTF-8 byte count would be too high for accented or Japanese names. Names
            // that were not given have length 0 and pass.
            for (const std::string* name :
                 {&options.edits.select, &options.edits.add, &options.edits.remove}) {
                if (Wide(name->c_str()).size() > kMostNameUnits) {
                    throw UsageError("the name \"" + *name + "\" is longer than 23 characters");
                }
            }
            return options;
        }
    }
    throw UsageError(options.command.empty() ? "no command given"
                                             : "unknown command " + options.command);
}

// The built TZ455UI with its entry points.
class InterfaceModule {
public:
    // Loads the module and resolves all four entry points at once, so a module lacking one of them
    // is refused before a printer is registered, and the handlers can call the pointers without
    // testing them.
    explicit InterfaceModule(const std::string& path)
        : module_(LoadLibraryW(Wide(path.c_str()).c_str())) {
        if (module_ == nullptr) {
            throw std::runtime_error("cannot load the interface module " + path + ": " +
                                     tzhost::ErrorText(GetLastError()));
        }
        Resolve("DrvDocumentPropertySheets", document_sheets);
        Resolve("DrvConvertDevMode", convert);
        Resolve("DrvDeviceCapabilities", capabilities);
        Resolve("DevQueryPrintEx", query_print);
    }
    // Unloading makes the entry points invalid, so the object has to outlive every call through
    // them.
    ~InterfaceModule() { FreeLibrary(module_); }
    InterfaceModule(const InterfaceModule&) = delete;
    InterfaceModule& operator=(const InterfaceModule&) = delete;

    // The signatures are written by hand and must match the exports exactly, calling convention
    // included, since the lookup by name checks nothing but the name.
    LONG(WINAPI* document_sheets)(PPROPSHEETUI_INFO, LPARAM) = nullptr;
    BOOL(WINAPI* convert)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD) = nullptr;
    DWORD(WINAPI* capabilities)(HANDLE, LPWSTR, WORD, PVOID, PDEVMODEW) = nullptr;
    BOOL(WINAPI* query_print)(PDEVQUERYPRINT_INFO) = nullptr;

private:
    // The function type is deduced from the member passed in, so each entry point is described
    // once, at its declaration. The step through a plain void function pointer avoids the
    // compiler's warning about casting between unlike function types.
    template <typename Function>
    void Resolve(const char* name, Function& function) {
        function =
            reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
        if (function == nullptr) {
            throw std::runtime_error(std::string("the interface module does not export ") + name);
        }
    }

    HMODULE module_;
};

// The printer of the native spooler whose driver files are the modules.
class Printer {
public:
    // The order matters: the printer must exist before it can be given a stored DEVMODE, and that
    // DEVMODE is in place before the handle is opened. The interface module's path is passed for
    // two of the driver files, and the last entry stays empty.
    explicit Printer(const Options& options) : name_(kPrinterName) {
        const WideText ui = Wide(options.ui.c_str());
        const tzspool::DriverFiles files{name_, ui, Wide(options.data.c_str()), ui, WideText()};
        if (!tzspool::AddPrinter(name_, files)) {
            throw std::runtime_error("the native spooler refused the printer");
        }
        if (!options.stored.empty()) {
            const std::vector<BYTE> stored = ReadDevmode(options.stored);
            tzspool::SetStoredDevmode(name_, reinterpret_cast<const DEVMODEW*>(stored.data()));
        }
        if (!OpenPrinterW(name_.data(), &handle_, nullptr)) {
            throw std::runtime_error("cannot open the printer");
        }
    }
    // Undoes the constructor in reverse: the handle is closed while its printer still exists, then
    // the printer is removed.
    ~Printer() {
        ClosePrinter(handle_);
        tzspool::RemovePrinter(name_);
    }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    HANDLE handle() const { return handle_; }
    // Not const, because the driver entry points take a writable LPWSTR. This is why the handlers
    // receive the Printer by plain reference.
    LPWSTR name() { return name_.data(); }

private:
    WideText name_;
    HANDLE handle_ = nullptr;
};

// Turns an empty vector into a null pointer explicitly, since data() of an empty vector need not
// be null. The pointer stays valid only while the vector lives and is not resized.
DEVMODEW* AsDevmode(std::vector<BYTE>& bytes) {
    return bytes.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(bytes.data());
}

// The DEVMODE the no-UI path makes from `input` (empty: from the printer's defaults).
std::vector<BYTE> BuiltDevmode(InterfaceModule& ui, Printer& printer, std::vector<BYTE>& input) {
    // The buffer has the full size of the driver's DEVMODE, private fields included, which is what
    // lets callers view the result as a DriverDevmode.
    std::vector<BYTE> out(kTzDevmodeSize);
    // DM_COPY asks for the settings to be written to the output buffer. DM_PROMPT is not set, so
    // no dialog is requested.
    DOCUMENTPROPERTYHEADER header{
        sizeof header,  0, printer.handle(), printer.name(), AsDevmode(input),
        AsDevmode(out), 0, DM_COPY};
    // With a null first argument the entry point takes its request from the header behind the
    // second one instead of adding property sheet pages. Any result other than 1 is treated as
    // failure, and the buffer is discarded.
    if (ui.document_sheets(nullptr, reinterpret_cast<LPARAM>(&header)) != 1) {
        throw std::runtime_error("the driver made no DEVMODE (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    return out;
}

// An empty result stands for "no DEVMODE given" and reaches the driver as a null pointer through
// AsDevmode.
std::vector<BYTE> InputOf(const Options& options) {
    return options.files.empty() ? std::vector<BYTE>() : ReadDevmode(options.files[0]);
}

int Show(InterfaceModule& ui, Printer& printer, const Options& options, OutputFile* output) {
    std::vector<BYTE> input = InputOf(options);
    const std::vector<BYTE> devmode = BuiltDevmode(ui, printer, input);
    // When the DEVMODE itself goes to standard output, the listing moves to standard error so that
    // the text does not mix with the binary data.
    const bool bytesToStdout = output != nullptr && output->IsStandardOutput();
    PrintDevmode(bytesToStdout ? stderr : stdout,
                 *reinterpret_cast<const DriverDevmode*>(devmode.data()));
    if (output != nullptr) {
        output->Write(devmode.data(), devmode.size());
        output->Commit();
    }
    return 0;
}

// Judges the file's own bytes. Going through BuiltDevmode first would have the driver judge a
// DEVMODE it had just made itself, not the one in the file.
int Check(InterfaceModule& ui, Printer& printer, const Options& options) {
    std::vector<BYTE> job = ReadDevmode(options.files[0]);
    // Zero-filled, so a refusal that sets no text prints as an empty message.
    WCHAR message[kNameSlot] = {};
    // The 1 is the structure's level, and the buffer size is given in characters, not bytes.
    DEVQUERYPRINT_INFO query{sizeof query, 1, printer.handle(), AsDevmode(job), message,
                             kNameSlot,    0};
    if (ui.query_print(&query)) {
        std::printf("accepted\n");
        return 0;
    }
    // A refusal is an answer and not an error of the tool, so it goes to standard output and is
    // returned as an exit code instead of being thrown.
    std::printf("refused: %s\n", Utf8(message, kNameSlot).c_str());
    return kRefused;
}

int Convert(InterfaceModule& ui, Printer& printer, const Options& options, OutputFile* output) {
    std::vector<BYTE> in = ReadDevmode(options.files[0]);
    std::vector<BYTE> out(kTzDevmodeSize);
    // Carries a size both ways: the room in the output buffer going in, the size of the converted
    // DEVMODE coming back.
    LONG needed = kTzDevmodeSize;
    if (!ui.convert(printer.name(), AsDevmode(in), AsDevmode(out), &needed, CDM_CONVERT351)) {
        throw std::runtime_error("the driver cannot convert " + options.files[0] + " (error " +
                                 std::to_string(GetLastError()) + ")");
    }
    // Cuts the buffer to the size the driver reported, so the file holds the DEVMODE without
    // unused bytes after it.
    out.resize(static_cast<size_t>(needed));
    output->Write(out.data(), out.size());
    output->Commit();
    std::fprintf(output->IsStandardOutput() ? stderr : stdout, "wrote %s (%ld bytes)\n",
                 output->Name().c_str(), static_cast<long>(needed));
    return 0;
}

// Two DEVMODEs are in play: the queries get the input as it was read, or null, while the
// resolution line at the end comes from the one the driver built.
int Capabilities(InterfaceModule& ui, Printer& printer, const Options& options) {
    std::vector<BYTE> input = InputOf(options);
    const std::vector<BYTE> built = BuiltDevmode(ui, printer, input);
    DEVMODEW* devmode = AsDevmode(input);
    // With a null output the driver returns only a number: a count for the lists, or the value
    // itself for extents and copies.
    const auto ask = [&](WORD index, void* output) {
        return ui.capabilities(printer.handle(), printer.name(), index, output, devmode);
    };
    // The count has to be asked first, because the list queries take no buffer size and write as
    // many entries as the driver has.
    const DWORD count = ask(DC_PAPERS, nullptr);
    std::vector<WORD> codes(count);
    std::vector<POINT> sizes(count);
    // The count is widened before the multiplication so that it cannot wrap at 32 bits. For 3
    // papers this makes 192 characters, and the name at index 2 starts at 128.
    std::vector<WCHAR> names(size_t{count} * kNameSlot);
    // The three lists are read side by side by index, so each must return the same count as the
    // first query. A count of 0 stops here before any list is asked for.
    if (count == 0 || ask(DC_PAPERS, codes.data()) != count ||
        ask(DC_PAPERSIZE, sizes.data()) != count || ask(DC_PAPERNAMES, names.data()) != count) {
        throw std::runtime_error("the driver reports no papers");
    }
    std::printf("papers (%lu)\n  code   width x length  name\n", static_cast<unsigned long>(count));
    for (DWORD i = 0; i < count; ++i) {
        // A name that fills its whole slot has no terminating zero, so the slot length is passed
        // along with the pointer.
        std::printf("  %4u  %6ld x %-6ld  %s\n", codes[i], static_cast<long>(sizes[i].x),
                    static_cast<long>(sizes[i].y),
                    Utf8(names.data() + size_t{i} * kNameSlot, kNameSlot).c_str());
    }
    // Each extent packs two sizes into one DWORD, the width in the low word and the length in the
    // high word. For example, 0x03E807D0 prints as 2000 x 1000, which is 200 mm by 100 mm.
    const DWORD least = ask(DC_MINEXTENT, nullptr);
    const DWORD most = ask(DC_MAXEXTENT, nullptr);
    std::printf("copies: 1 to %lu\n", static_cast<unsigned long>(ask(DC_COPIES, nullptr)));
    std::printf("paper extents: %u x %u to %u x %u (0.1 mm)\n", LOWORD(least), HIWORD(least),
                LOWORD(most), HIWORD(most));
    // Read from the built DEVMODE because DeviceResolution is a field of the driver's own
    // structure, which the standard DEVMODE does not have.
    const auto& driver = *reinterpret_cast<const DriverDevmode*>(built.data());
    std::printf("resolution: drawn at %d x %d dpi, plotter class %d dpi\n",
                driver.dm.dmPrintQuality, driver.dm.dmYResolution, driver.DeviceResolution);
    return 0;
}

// The media types' names from the data module's strings, whose numbers are the codes.
class MediaNames {
public:
    // A module that does not load is tolerated here: the handle stays null and each code prints as
    // "(unnamed)", so the listing still appears.
    explicit MediaNames(const std::string& data)
        : module_(LoadLibraryW(Wide(data.c_str()).c_str())) {}
    ~MediaNames() { FreeLibrary(module_); }
    MediaNames(const MediaNames&) = delete;
    MediaNames& operator=(const MediaNames&) = delete;

    std::string operator()(SHORT code) const {
        WCHAR text[kNameSlot] = {};
        // LoadStringW returns the number of characters without the terminating zero, and 0 when
        // the string does not exist. A text longer than 63 characters is cut.
        const int length =
            module_ != nullptr ? LoadStringW(module_, static_cast<UINT>(code), text, kNameSlot) : 0;
        return length > 0 ? Utf8(text, length) : std::string("(unnamed)");
    }

private:
    HMODULE module_;
};

// Edits the built DEVMODE in place, lists it, then writes it. The listing therefore shows the
// state after the edits, and an edit that throws leaves before anything is written.
int Registered(InterfaceModule& ui, Printer& printer, const Options& options, OutputFile* output) {
    std::vector<BYTE> input = InputOf(options);
    std::vector<BYTE> devmode = BuiltDevmode(ui, printer, input);
    // A view into the vector, not a copy: what EditRegistered changes here is what Write later
    // puts in the file.
    auto& driver = *reinterpret_cast<DriverDevmode*>(devmode.data());
    std::FILE* report = output != nullptr && output->IsStandardOutput() ? stderr : stdout;
    std::fputs(EditRegistered(driver, options.edits).c_str(), report);
    const MediaNames names(options.data);
    PrintRegistered(report, driver, [&](SHORT code) { return names(code); });
    if (output != nullptr) {
        output->Write(devmode.data(), devmode.size());
        output->Commit();
    }
    return 0;
}

} // namespace

int Settings(int argc, char** argv) {
    // The word "dialog" is dropped before the call, while save and load below keep theirs, because
    // SetupFiles parses it as its command.
    if (argc > 0 && std::string_view(argv[0]) == "dialog") {
        return SettingsDialog(argc - 1, argv + 1);
    }
    if (argc > 0 && (std::string_view(argv[0]) == "save" || std::string_view(argv[0]) == "load")) {
        return SetupFiles(argc, argv);
    }
    Options options;
    // A value means that the run is already over and carries its exit code; otherwise options has
    // been filled.
    if (const auto ended =
            ReadArguments("tz455 settings", argc, argv, kUsage, kHelp, Parse, options)) {
        return *ended;
    }
    if (options.ui.empty()) {
        options.ui = BuiltModule("ui", "TZ455UI.so");
    }
    if (options.data.empty()) {
        options.data = BuiltModule("data", "TZ455DAT.so");
    }
    // The output is checked before any work; the DEVMODE files read are its inputs.
    const std::string& target = options.command == "convert" ? options.files[1] : options.out;
    // Stays empty when there is no target, and show and registered then receive a null pointer.
    std::optional<OutputFile> output;
    if (!target.empty()) {
        // Only the first file counts as an input, since the second one, which only convert takes,
        // is the target itself.
        const std::string input = options.files.empty() ? std::string() : options.files[0];
        output.emplace(target, std::vector<std::string>{input, options.stored});
    }
    // Both files are checked before the printer is registered, so a wrong path ends the run
    // without touching the spooler.
    RequireFile(options.ui, "interface module");
    RequireFile(options.data, "data module");
    // Declared before the printer so that it is destroyed after it: the printer is closed and
    // removed while the module is still loaded.
    InterfaceModule ui(options.ui);
    Printer printer(options);
    if (options.command == "show") {
        return Show(ui, printer, options, output ? &*output : nullptr);
    }
    if (options.command == "check") {
        return Check(ui, printer, options);
    }
    if (options.command == "registered") {
        return Registered(ui, printer, options, output ? &*output : nullptr);
    }
    if (options.command == "convert") {
        return Convert(ui, printer, options, &*output);
    }
    // Parse lets five commands through and four were handled above, so this one is capabilities.
    return Capabilities(ui, printer, options);
}

} // namespace tz455
