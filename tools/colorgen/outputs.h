// Everything colorgen writes, as files relative to the repository's top folder.
#pragma once

#include "table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace colorgen {

struct OutputFile {
    std::string path; // relative, '/'-separated
    std::string bytes;
};

// The colour table blocks with their resource script, and the two threshold arrays as
// initialiser lists that the render module includes.
std::vector<OutputFile> BuildOutputs(const Table& table);

// Writes every file under root, each through a temporary file renamed into place. Throws
// std::runtime_error naming the file that could not be written.
void WriteOutputs(const std::vector<OutputFile>& files, const std::filesystem::path& root);

} // namespace colorgen
