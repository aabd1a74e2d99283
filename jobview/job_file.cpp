/*
 * Maps a regular file into memory for the lifetime of the object. The constructor either completes
 * the mapping or throws, and the destructor releases it.
 */
#include "job_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tzjobview {

JobFile::JobFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw std::runtime_error(path + ": " + std::strerror(errno));
    }
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        // The destructor does not run when a constructor throws, so each failure path closes the
        // descriptor itself.
        close(descriptor);
        throw std::runtime_error(path + ": not a regular file");
    }
    size_ = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of 0; an empty file keeps the null pointer and gives an empty span.
    if (size_ > 0) {
        void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (mapped == MAP_FAILED) {
            // Saved first, because close may change errno.
            const int error = errno;
            close(descriptor);
            throw std::runtime_error(path + ": " + std::strerror(error));
        }
        data_ = static_cast<const uint8_t*>(mapped);
    }
    // The mapping stays valid without the descriptor.
    close(descriptor);
}

JobFile::~JobFile() {
    if (data_ != nullptr) {
        munmap(const_cast<uint8_t*>(data_), size_);
    }
}

} // namespace tzjobview
