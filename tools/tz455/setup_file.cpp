/*
 * Reads a setup-parameter file into memory and loads its settings over a DEVMODE and printer
 * record, turning a refusal into an exception that names the file. SetupFileSettings splits the
 * two steps: it reads the file at once and returns a function that loads the kept bytes later.
 */
#include "setup_file.h"

#include "tzdataaccess/forms.h"
#include "tzkpf/kpf.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tz455 {

std::vector<BYTE> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    return bytes;
}

void LoadSetupFile(const std::string& path, const std::vector<BYTE>& bytes, DriverDevmode* devmode,
                   PrinterInfoRec* info) {
    tzaccess::FormsList forms{};
    const tzkpf::KpfResult result =
        tzkpf::LoadSettings(bytes.data(), bytes.size(), devmode, info, &forms);
    // The forms are not used here; freeing them before the status check covers the throwing path
    // too.
    tzaccess::FreeForms(&forms);
    if (result.status != tzkpf::KpfStatus::kLoaded) {
        std::string message;
        for (LPCWSTR text = tzkpf::StatusText(result.status); *text != 0; ++text) {
            message.push_back(static_cast<char>(*text));
        }
        throw std::runtime_error("cannot load " + path + ": " + message + " (" + result.detail +
                                 ")");
    }
}

std::function<void(DriverDevmode*, PrinterInfoRec*)> SetupFileSettings(const std::string& path) {
    std::vector<BYTE> bytes = ReadWholeFile(path);
    // Path and bytes are captured by value, so the function outlives this call and ignores later
    // changes to the file.
    return [path, bytes](DriverDevmode* devmode, PrinterInfoRec* info) {
        LoadSetupFile(path, bytes, devmode, info);
    };
}

} // namespace tz455
