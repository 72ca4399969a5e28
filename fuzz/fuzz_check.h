#pragma once

// The fuzz targets' invariant check: it stays on in every build type (assert does not) and ends the run
// with the failed condition and its line, which libFuzzer then reports with the input that broke it.

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzInvariantViolated(const char *what, int line) {
    std::fprintf(stderr, "invariant violated (line %d): %s\n", line, what);
    std::abort();
}

#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            fuzzInvariantViolated(#condition, __LINE__);                                                     \
    } while (false)
