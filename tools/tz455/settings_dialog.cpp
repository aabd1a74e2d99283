/*
 * Lets the user choose print settings in the driver's own document sheet by running a Windows
 * program under Wine and taking over the DEVMODE file it writes. SettingsDialog deals with help
 * and wrong arguments and hands the rest to Dialog, which checks the display and the files,
 * prepares the output and the Wine prefix, and starts the program through Run. The exit status
 * decides the outcome: 0 leads to the commit, 3 means cancelled, anything else throws. Exceptions
 * from Dialog pass through SettingsDialog to its caller.
 */
#include "settings_dialog.h"

#include "argscan.h"
#include "devmodefile.h"
#include "modules.h"
#include "outputfile.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tz455 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: tz455 settings dialog [DEVMODE] --out FILE [--windows-build DIR]\n"
    "\n"
    "Opens the driver's document sheet (Basic, Option, Utility) of the Windows lane's modules\n"
    "under Wine on this display, starting from the DEVMODE file or the driver's defaults,\n"
    "and writes the DEVMODE chosen with OK to FILE (for tz455 print --devmode FILE).\n"
    "  --windows-build DIR  the Windows lane's build (default: build/windows beside this\n"
    "                       tool's build)\n"
    "Wine runs in a private prefix, made on first use: $TZ455_WINEPREFIX, else\n"
    "$XDG_DATA_HOME/tz455/wineprefix (~/.local/share/tz455/wineprefix).\n"
    "Exit status 0 when FILE was written, 3 when the sheet was cancelled (nothing written),\n"
    "1 when Wine, the modules or the display are missing, 2 for wrong arguments.\n";

// Serves both as the status by which the sheet program reports a cancel and as the status this
// command then returns, so the two programs have to agree on it.
constexpr int kCancelled = 3;

struct DialogArgs {
    std::string devmode;
    std::string out;
    std::string windowsBuild;
};

DialogArgs Parse(int argc, char** argv) {
    DialogArgs args;
    ScanArguments(argc, argv, {{"--out", &args.out}, {"--windows-build", &args.windowsBuild}},
                  [&](std::string_view arg) {
                      if (!args.devmode.empty()) {
                          throw UsageError("one DEVMODE file at most");
                      }
                      args.devmode = arg;
                  });
    if (args.out.empty()) {
        throw UsageError("--out FILE is missing");
    }
    return args;
}

// Unset and empty variables look the same to the callers, so an empty TZ455_WINEPREFIX or
// XDG_DATA_HOME falls through to the next choice.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Prefix() {
    if (std::string own = Environment("TZ455_WINEPREFIX"); !own.empty()) {
        return own;
    }
    std::string data = Environment("XDG_DATA_HOME");
    if (data.empty()) {
        data = Environment("HOME") + "/.local/share";
    }
    return data + "/tz455/wineprefix";
}

// A Unix path as Wine's drive Z: names it.
std::string WindowsPath(const std::string& path) {
    // A relative path is first resolved against the current directory, since the drive letter
    // needs a full path behind it: /tmp/a/../b.dm becomes Z:\tmp\b.dm.
    std::string windows = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : windows) {
        c = c == '/' ? '\\' : c;
    }
    return windows;
}

// Runs the program with Wine's settings in the environment; its exit status.
int Run(const std::vector<std::string>& command, const std::string& prefix) {
    // A 32-bit prefix without debug output; disabling mscoree and mshtml keeps Wine from offering
    // to install Mono and Gecko.
    std::vector<std::string> settings = {"WINEPREFIX=" + prefix, "WINEARCH=win32", "WINEDEBUG=-all",
                                         "WINEDLLOVERRIDES=mscoree,mshtml="};
    std::vector<char*> env;
    // Inherited values of the four Wine variables are dropped, not left beside the new ones: with
    // a name present twice, it is uncertain which entry the child would read.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        bool replaced = entry.starts_with("WINEPREFIX=") || entry.starts_with("WINEARCH=") ||
                        entry.starts_with("WINEDEBUG=") || entry.starts_with("WINEDLLOVERRIDES=");
        if (!replaced) {
            env.push_back(*e);
        }
    }
    // The array holds pointers into these strings, so settings must stay alive and unchanged until
    // the spawn.
    for (std::string& setting : settings) {
        env.push_back(setting.data());
    }
    env.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) {
        throw std::runtime_error("cannot run " + command[0] + " (is Wine installed?)");
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and counts as 1, which Dialog treats as a
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

int Dialog(const DialogArgs& args) {
    if (Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty()) {
        throw std::runtime_error("no display to show the sheet on (DISPLAY is not set)");
    }
    const fs::path build = args.windowsBuild.empty() ? fs::path(BuiltModule("..", "windows"))
                                                     : fs::path(args.windowsBuild);
    const std::string render = (build / "render/TZ455GFX.dll").string();
    const std::string data = (build / "data/TZ455DAT.dll").string();
    const std::string ui = (build / "ui/TZ455UI.dll").string();
    const std::string sheet = (build / "tools/tz455dialog/tz455dialog.exe").string();
    for (const std::string& file : {render, data, ui, sheet}) {
        RequireFile(file, "Windows lane file (build it: scripts/common.sh build_windows)");
    }
    // The result is dropped: reading the file here lets an exception stop the command before a
    // prefix is made or the sheet is started.
    if (!args.devmode.empty()) {
        ReadDevmode(args.devmode);
    }
    OutputFile output(args.out, {args.devmode});
    const std::string prefix = Prefix();
    // Wine keeps its registry in system.reg, so that file tells a prefix that has been set up from
    // an absent or empty directory.
    if (!fs::exists(fs::path(prefix) / "system.reg")) {
        std::fprintf(stderr, "tz455: making the Wine prefix %s (once)\n", prefix.c_str());
        fs::create_directories(prefix);
        if (Run({"wineboot", "-i"}, prefix) != 0) {
            throw std::runtime_error("cannot make the Wine prefix " + prefix);
        }
    }
    // Wine takes the program by its Unix path, but the arguments are for Windows code and need
    // drive Z: names.
    std::vector<std::string> command = {"wine",
                                        sheet,
                                        WindowsPath(render),
                                        WindowsPath(data),
                                        WindowsPath(ui),
                                        WindowsPath(output.WritePath())};
    if (!args.devmode.empty()) {
        command.push_back(WindowsPath(args.devmode));
    }
    const int status = Run(command, prefix);
    if (status == kCancelled) {
        std::fprintf(stderr, "tz455: the sheet was cancelled; %s not written\n", args.out.c_str());
        return kCancelled;
    }
    if (status != 0) {
        throw std::runtime_error("the document sheet failed under Wine (status " +
                                 std::to_string(status) + ")");
    }
    // The sheet's result is read back before the commit, so an exception from the read means
    // Commit is not reached.
    ReadDevmode(output.WritePath());
    output.Commit();
    std::printf("wrote %s\n", args.out.c_str());
    return 0;
}

} // namespace

int SettingsDialog(int argc, char** argv) {
    // argv[0] is the first word after "dialog", not a program name; help is recognised only when
    // it stands alone.
    if (argc == 1 && (std::string_view(argv[0]) == "--help" || std::string_view(argv[0]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    DialogArgs args;
    try {
        args = Parse(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tz455 settings dialog: %s\n\n%s", error.what(), kUsage);
        return 2;
    }
    return Dialog(args);
}

} // namespace tz455
