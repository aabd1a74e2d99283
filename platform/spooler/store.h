// The native spooler's state: printers by name and the handles opened on them. One lock
// guards all of it; every entry point takes it for its whole call.
#pragma once

#include <windows.h>
#include <winspool.h>

#include "tzplatform/spooler_control.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace tzspool {

struct Value {
    Text name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct Form {
    Text name;
    SIZEL size{};
    RECTL imageable{};
    DWORD flags = FORM_USER;
};

struct Printer {
    Text name;
    DriverFiles driver;
    std::vector<BYTE> devmode; // empty: none stored
    std::vector<Value> values;
    std::vector<Form> forms;
    bool refuse_set_data = false;
    WriteFaults faults;
    Text job_file;
    int job_descriptor = -1;
    std::vector<std::shared_ptr<Job>> jobs;
};

// The document open on a handle, between StartDocPrinterW and EndDocPrinter.
struct OpenJob {
    std::shared_ptr<Job> job;
    DWORD calls = 0;
    bool page_open = false;
    std::FILE* file = nullptr;
};

struct Handle {
    std::shared_ptr<Printer> printer;
    bool has_job = false;
    OpenJob job;
};

std::mutex& Lock();

// Case-insensitive, as the spooler compares printer and value names.
bool SameName(const Text& a, const WCHAR* b);

std::shared_ptr<Printer> FindPrinter(const WCHAR* name);
std::vector<std::shared_ptr<Printer>>& Printers();

// The live handle behind h, or null (and ERROR_INVALID_HANDLE as the last error).
Handle* FindHandle(HANDLE h);
HANDLE NewHandle(std::shared_ptr<Printer> printer);
void DeleteHandle(Handle* handle);

// Creates or replaces the named value.
void StoreValue(Printer& printer, const WCHAR* name, DWORD type, const BYTE* data, DWORD size);

// Ends the handle's open document, if any: closes its file and marks the job ended.
void EndJob(Handle& handle);

} // namespace tzspool
