// tz455 inspect JOB: the listing of a plotter job on standard output.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "commands.h"
#include "decode_error.h"
#include "job_file.h"
#include "listing.h"

namespace tz455 {

// Returns 0 for a complete listing, 1 for damaged bytes or failed output, and 2 for wrong
// arguments. Only a DecodeError is caught; anything else thrown, also while opening the job,
// reaches the caller.
int Inspect(int argc, char** argv) {
    if (argc == 1 && std::strcmp(argv[0], "--help") == 0) {
        std::puts("usage: tz455 inspect JOB\n\n"
                  "Lists every command of the plotter job JOB with its offset and decoded\n"
                  "parameters, and a summary after every page. Damaged bytes end the listing\n"
                  "with a message naming their offset, and the exit code is 1.");
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: tz455 inspect JOB\n", stderr);
        return 2;
    }
    const tzjobview::JobFile job(argv[0]);
    try {
        tzjobview::WriteListing(job.bytes(), std::cout);
    } catch (const tzjobview::DecodeError& error) {
        // Puts the part already listed out before the message on the other stream.
        std::cout.flush();
        std::fprintf(stderr, "tz455 inspect: %s: %s\n", argv[0], error.what());
        return 1;
    }
    std::cout.flush();
    // The flush shows late write errors, such as a full disk.
    return std::cout ? 0 : 1;
}

} // namespace tz455
