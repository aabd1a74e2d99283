// The tool's commands: one file per command, each registered in the table of main.cpp.
#pragma once

namespace tz455 {

// Runs one command with the arguments after its name; returns the process exit code
// (0 success, 1 failure of the work, 2 bad arguments).
using CommandMain = int (*)(int argc, char** argv);

struct Command {
    const char* name;
    const char* summary;
    CommandMain run;
};

int Tables(int argc, char** argv);      // cmd_tables.cpp
int Inspect(int argc, char** argv);     // cmd_listing.cpp
int Preview(int argc, char** argv);     // cmd_preview.cpp
int Settings(int argc, char** argv);    // cmd_settings.cpp
int Print(int argc, char** argv);       // cmd_print.cpp
int SetupFiles(int argc, char** argv);  // cmd_setup_files.cpp: settings save and load
int Maintenance(int argc, char** argv); // cmd_maintenance.cpp

} // namespace tz455
