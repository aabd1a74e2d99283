// The block copies that the compiler emits for record copies: the Windows data module links no C
// runtime, so that it imports nothing. Built with loop-pattern recognition off, or these loops
// would become calls to themselves.
#include <cstddef>

extern "C" {

void* memcpy(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    while (count-- != 0) {
        *out++ = *in++;
    }
    return to;
}

void* memmove(void* to, const void* from, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    const auto* in = static_cast<const unsigned char*>(from);
    if (out < in) {
        return memcpy(to, from, count);
    }
    while (count != 0) {
        --count;
        out[count] = in[count];
    }
    return to;
}

void* memset(void* to, int value, std::size_t count) {
    auto* out = static_cast<unsigned char*>(to);
    while (count-- != 0) {
        *out++ = static_cast<unsigned char>(value);
    }
    return to;
}

} // extern "C"
