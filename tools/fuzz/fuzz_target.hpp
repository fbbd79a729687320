// What each fuzz target offers: libFuzzer's entry point, which takes an asset's bytes, and the
// same check run on a file where it lies, as the demo loads it, for the replay program
// (replay_main.cpp). A failed check aborts with a message, as a sanitizer finding does.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);

void checkAssetFile(const char *path);
