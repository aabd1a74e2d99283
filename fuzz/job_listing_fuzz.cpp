// Any bytes as a plotter job: the listing ends normally or with DecodeError.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "decode_error.h"
#include "listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::ostringstream listing;
    try {
        tzjobview::WriteListing({data, size}, listing);
    } catch (const tzjobview::DecodeError&) {
    }
    return 0;
}
