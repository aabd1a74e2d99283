// The set-up side of the native spooler (tzplatform/spooler_control.h).
#include "store.h"

#include <algorithm>
#include <cstddef>

namespace tzspool {
namespace {

// Runs change(printer) on the named printer under the lock; false when there is none.
template <typename Change>
bool Edit(const Text& name, Change change) {
    // The lock is held while change runs, so change must not call anything that takes Lock()
    // itself: std::mutex is not recursive and the thread would wait for itself.
    std::lock_guard<std::mutex> guard(Lock());
    std::shared_ptr<Printer> printer = FindPrinter(name.c_str());
    if (printer == nullptr) {
        return false;
    }
    change(*printer);
    return true;
}

} // namespace

// A printer whose name already exists is replaced by a fresh one with default settings and no
// forms, values or jobs. The old Printer object is not altered: handles opened on it share its
// ownership and go on using it until they are closed.
bool AddPrinter(const Text& name, const DriverFiles& driver) {
    if (name.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(Lock());
    auto printer = std::make_shared<Printer>();
    printer->name = name;
    printer->driver = driver;
    auto& printers = Printers();
    auto same = std::find_if(printers.begin(), printers.end(), [&](const auto& other) {
        return SameName(other->name, name.c_str());
    });
    if (same != printers.end()) {
        *same = std::move(printer);
    } else {
        printers.push_back(std::move(printer));
    }
    return true;
}

// Drops only the list's reference. A handle opened earlier keeps its printer alive and usable,
// while new lookups by name no longer find it.
bool RemovePrinter(const Text& name) {
    std::lock_guard<std::mutex> guard(Lock());
    auto& printers = Printers();
    auto same = std::find_if(printers.begin(), printers.end(), [&](const auto& other) {
        return SameName(other->name, name.c_str());
    });
    if (same == printers.end()) {
        return false;
    }
    printers.erase(same);
    return true;
}

void RemoveAllPrinters() {
    std::lock_guard<std::mutex> guard(Lock());
    Printers().clear();
}

// Stores the public part and the driver's private part as one block: dmSize 220 with dmDriverExtra
// 100 keeps 320 bytes. Null clears what was stored.
bool SetStoredDevmode(const Text& printer, const DEVMODEW* devmode) {
    std::vector<BYTE> bytes;
    if (devmode != nullptr) {
        const size_t size = size_t{devmode->dmSize} + devmode->dmDriverExtra;
        // The block must reach at least to dmFields, so that dmSize and dmDriverExtra are
        // themselves part of the stored copy.
        if (size < offsetof(DEVMODEW, dmFields)) {
            return false;
        }
        const auto* at = reinterpret_cast<const BYTE*>(devmode);
        bytes.assign(at, at + size);
    }
    return Edit(printer, [&](Printer& p) { p.devmode = std::move(bytes); });
}

// Null data is accepted only with size 0, which stores a value without bytes.
bool SetValue(const Text& printer, const Text& name, DWORD type, const void* data, DWORD size) {
    if (name.empty() || (data == nullptr && size != 0)) {
        return false;
    }
    return Edit(printer, [&](Printer& p) {
        StoreValue(p, name.c_str(), type, static_cast<const BYTE*>(data), size);
    });
}

bool SetDwordValue(const Text& printer, const Text& name, DWORD value) {
    // REG_DWORD data is little-endian whatever the host's order: 0x12345678 is stored as 78 56 34
    // 12.
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                           static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return SetValue(printer, name, REG_DWORD, bytes, sizeof bytes);
}

// Names are not compared here, so adding the same name twice gives two entries in EnumFormsW.
bool AddForm(const Text& printer, const Text& name, SIZEL size, RECTL imageable, DWORD flags) {
    return Edit(printer, [&](Printer& p) {
        p.forms.push_back(Form{name, size, imageable, flags});
    });
}

bool RefuseSetPrinterData(const Text& printer, bool refuse) {
    return Edit(printer, [&](Printer& p) { p.refuse_set_data = refuse; });
}

bool SetWriteFaults(const Text& printer, const WriteFaults& faults) {
    return Edit(printer, [&](Printer& p) { p.faults = faults; });
}

// Takes effect at the next StartDocPrinterW; a document already open keeps its destination. A path
// here wins over a descriptor, and GetPrinterW reports it as the port name.
bool SendJobsToFile(const Text& printer, const Text& path) {
    return Edit(printer, [&](Printer& p) { p.job_file = path; });
}

// A negative descriptor turns this off. The caller keeps ownership and must leave it open while
// documents may still start, since each start duplicates it.
bool SendJobsToDescriptor(const Text& printer, int descriptor) {
    return Edit(printer, [&](Printer& p) { p.job_descriptor = descriptor; });
}

// The jobs are copied under the lock, so later writes do not change the result. An unknown printer
// gives an empty list, just like one without jobs.
std::vector<Job> Jobs(const Text& printer) {
    std::vector<Job> jobs;
    Edit(printer, [&](Printer& p) {
        for (const auto& job : p.jobs) {
            jobs.push_back(*job);
        }
    });
    return jobs;
}

// A document still open survives through its handle's reference and can be written further, but
// Jobs no longer lists it.
bool ClearJobs(const Text& printer) {
    return Edit(printer, [&](Printer& p) { p.jobs.clear(); });
}

} // namespace tzspool
