// tz455: print documents to plotter jobs, inspect and preview jobs.
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "usage: tz455 COMMAND [options]\n"
    "\n"
    "commands:\n"
    "  help        show this text\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::fprintf(stderr, "tz455: unknown command '%s'\n", argv[1]);
    return 2;
}
