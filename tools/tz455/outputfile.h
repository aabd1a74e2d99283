// Where a command's output file goes. A regular file, new or replaced, appears only complete:
// the output is written to a temporary file of its own in the same folder, synced, and renamed
// over it; a failed or interrupted command leaves the old file as it was and no temporary file.
// A symbolic link is followed and its target replaced by the same rule. A character device, a
// FIFO or standard output ("-") is written straight through.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace tz455 {

// What went wrong with an output, naming it and the reason in words.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class OutputFile {
public:
    // Standard output's name on the command line.
    static constexpr const char* kStandardOutput = "-";

    // Checks the target before any work: refuses a folder, one of the command's `inputs`, and a
    // folder where no file can be created; a regular file's temporary file is created here.
    OutputFile(const std::string& name, const std::vector<std::string>& inputs);
    // Removes the temporary file unless the output was committed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The name as the user gave it, for messages.
    const std::string& Name() const { return name_; }
    bool IsStandardOutput() const { return name_ == kStandardOutput; }
    // The file a writer that opens its file by path writes to (and truncates).
    const std::string& WritePath() const { return writePath_; }

    // Writes all of the bytes.
    void Write(const void* bytes, size_t size);
    // Makes the output final: the temporary file, flushed and synced, replaces the target.
    void Commit();

private:
    [[noreturn]] void Fail(int error) const;

    std::string name_;
    std::string target_;    // the file replaced, links followed
    std::string writePath_; // the temporary file, or the target written straight through
    int fd_ = -1;
    bool atomic_ = false;
    bool committed_ = false;
};

} // namespace tz455
