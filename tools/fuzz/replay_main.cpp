// Runs a fuzz target's check on asset files where they lie, as the demo loads them: the
// regression files under the sanitizer build, or an input the fuzzer saved. Status 0 when every
// check ran to its end; a sanitizer finding or a failed check ends the program before that.
#include <cstdio>

#include "fuzz_target.hpp"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; i++) {
        std::fprintf(stderr, "replay: %s\n", argv[i]);
        checkAssetFile(argv[i]);
    }
    std::fprintf(stderr, "replay: %d file(s), no finding\n", argc - 1);
    return 0;
}
