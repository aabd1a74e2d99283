// Setup-parameter files: the settings of the document sheet with the registered settings of
// every media type, kept in a file of their own (extension ".KPF") to be loaded again on this
// or another computer with the same plotter model. Bytes in and out; the caller does the file.
#pragma once

#include <windows.h>

#include "tzdataaccess/forms.h"
#include "tzdevmode.h"

#include <string>
#include <vector>

namespace tzkpf {

// Why a file was refused; each has the message box text of the interface module.
enum class KpfStatus {
    kLoaded,
    kLoadFailed,     // "File load is failed.": damaged, truncated or a count out of range
    kVersionUnknown, // "File version is unknown.": newer than the driver
    kModelDifferent, // "Plotter model is different."
};

struct KpfResult {
    KpfStatus status;
    std::string detail; // what is wrong and where, in words, for a tool's message
};

// The message box text of `status` (the caption is "Load Error").
LPCWSTR StatusText(KpfStatus status);

// The file the "Save" button writes: header, settings block and the registered settings of
// each media type, first its count records. A count outside 0 to 20 is written as the nearest
// of the two.
std::vector<BYTE> SaveSettings(const DriverDevmode& devmode);

// Loads `size` bytes of a file into `working`: the file's settings over a copy of it, built
// again by the DEVMODE builder from no stored DEVMODE (`info` and `forms` as for the builder).
// On any refusal `working` is left as it was.
KpfResult LoadSettings(const BYTE* data, size_t size, DriverDevmode* working, PrinterInfoRec* info,
                       tzaccess::FormsList* forms);

} // namespace tzkpf
