// The libFuzzer entry of one target, chosen at build time by INK_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

namespace {

const ink::fuzz::Target& Chosen() {
    static const ink::fuzz::Target* target = ink::fuzz::FindTarget(INK_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target called %s\n", INK_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Chosen().run(data, size);
    return 0;
}
