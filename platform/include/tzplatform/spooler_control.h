// Set-up and inspection of the native spooler for tests and tools: printers with their driver
// files, stored DEVMODE, printer data values and forms; where job bytes go; and the faults a
// real spooler can show (a user without rights, a job cancelled while it is written).
#pragma once

#include <winspool.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tzspool {

using Text = std::basic_string<WCHAR>;

// What GetPrinterDriverW reports. An empty help file reads as none.
struct DriverFiles {
    Text name;
    Text driver;
    Text data;
    Text config;
    Text help;
};

constexpr DWORD kNoLimit = UINT32_MAX;

// Faults of WritePrinter, counted per job. The first fault cancels the job: that call and
// every later one fail with ERROR_PRINT_CANCELLED.
struct WriteFaults {
    DWORD failing_call = 0;       // the n-th call of a job fails (1-based); 0 never
    DWORD byte_limit = kNoLimit;  // bytes a job takes; the call that reaches it is cut short
    DWORD chunk_limit = kNoLimit; // bytes one call takes at most; 0 makes every call write nothing
};

struct Job {
    DWORD id = 0;
    Text document;
    Text output_file;        // empty: the bytes are in memory or at the printer's descriptor
    std::vector<BYTE> bytes; // the job's bytes when kept in memory
    uint64_t written = 0;    // bytes accepted, wherever they went
    DWORD pages = 0;
    bool ended = false;     // EndDocPrinter (or ClosePrinter) ended it
    bool cancelled = false; // a write fault or a failed file write cancelled it
};

// Adds a printer, or replaces the one of that name (names compare without case). The new
// printer has no stored DEVMODE, values, forms or faults, and keeps its jobs in memory.
bool AddPrinter(const Text& name, const DriverFiles& driver);
bool RemovePrinter(const Text& name);
void RemoveAllPrinters();

// Stores a copy of the DEVMODE (its dmSize plus dmDriverExtra bytes); null stores none.
bool SetStoredDevmode(const Text& printer, const DEVMODEW* devmode);

// Sets a printer data value even where SetPrinterDataW is refused.
bool SetValue(const Text& printer, const Text& name, DWORD type, const void* data, DWORD size);
bool SetDwordValue(const Text& printer, const Text& name, DWORD value);

// Appends a form to the printer's forms (micrometres).
bool AddForm(const Text& printer, const Text& name, SIZEL size, RECTL imageable, DWORD flags);

// SetPrinterDataW fails with ERROR_ACCESS_DENIED while refused, as for a user without rights.
bool RefuseSetPrinterData(const Text& printer, bool refuse);

bool SetWriteFaults(const Text& printer, const WriteFaults& faults);

// Jobs started after this write their bytes to the file (created anew for each job), or, for
// an empty path, to memory. A document's own output file takes precedence.
bool SendJobsToFile(const Text& printer, const Text& path);
// Jobs started after this write their bytes to the open file descriptor one after the other,
// as a filter writes to its standard output (which it may not be able to open by name); -1
// ends it. A document's own output file and SendJobsToFile take precedence.
bool SendJobsToDescriptor(const Text& printer, int descriptor);

// The printer's jobs in the order they started; empty for an unknown printer.
std::vector<Job> Jobs(const Text& printer);
bool ClearJobs(const Text& printer);

} // namespace tzspool
