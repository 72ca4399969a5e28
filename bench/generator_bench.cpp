// What a generation costs: the normal case, the worst case (every attempt rejected) with and without
// repeats, the floor that the worst case is measured against, and an exclusion text of a megabyte.

#include "password_generator.h"
#include "random.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace quillmint {
namespace {

constexpr int kWorstCaseLength = 32;

// Digits are required but all excluded, so every one of the attempts is drawn and rejected.
void makeWorstCase(PasswordGenerator &generator, bool forbidRepeat) {
    generator.setCharRange(CharRange::custom);
    generator.setExcludes("0123456789");
    generator.setLength(kWorstCaseLength);
    generator.setForbidRepeat(forbidRepeat);
}

std::size_t availableCount(const PasswordGenerator &generator) {
    std::size_t count = 0;
    for (const CharStatus &status : generator.charList())
        count += status.available;
    return count;
}

void runGenerations(benchmark::State &state, PasswordGenerator &generator, bool expectSuccess) {
    for (auto _ : state) {
        generator.generate();
        benchmark::DoNotOptimize(generator.password().data());
    }
    if (generator.statusGenerated() != expectSuccess)
        state.SkipWithError("the generation did not end as this benchmark assumes");
}

void BM_NormalGeneration(benchmark::State &state) {
    PasswordGenerator generator;
    runGenerations(state, generator, true);
}
BENCHMARK(BM_NormalGeneration)->Unit(benchmark::kMicrosecond);

void BM_WorstCaseWithRepeats(benchmark::State &state) {
    PasswordGenerator generator;
    makeWorstCase(generator, false);
    runGenerations(state, generator, false);
}
BENCHMARK(BM_WorstCaseWithRepeats)->Unit(benchmark::kMicrosecond);

void BM_WorstCaseWithoutRepeats(benchmark::State &state) {
    PasswordGenerator generator;
    makeWorstCase(generator, true);
    runGenerations(state, generator, false);
}
BENCHMARK(BM_WorstCaseWithoutRepeats)->Unit(benchmark::kMicrosecond);

// The floor: the worst case's draws and nothing else, from a fresh source as a generation takes one.
void BM_FloorBareDraws(benchmark::State &state) {
    PasswordGenerator generator;
    makeWorstCase(generator, false);
    const std::size_t count = availableCount(generator);
    const int draws = PasswordGenerator::kMaxAttempts * kWorstCaseLength;
    for (auto _ : state) {
        const auto random = makeSecureRandom();
        std::size_t sum = 0;
        for (int i = 0; i < draws; ++i)
            sum += random->uniform(count);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["candidates"] = static_cast<double>(count);
    state.counters["draws"] = draws;
}
BENCHMARK(BM_FloorBareDraws)->Unit(benchmark::kMicrosecond);

// A megabyte of Japanese with emoji and tabs: none of it excludes a universe character.
std::string megabyteOfText() {
    std::string text;
    while (text.size() < (1u << 20))
        text += "日本語のパスワード生成😀\t";
    return text;
}

// Storing a pasted megabyte (its set of ASCII characters is built once) and the generation that follows,
// as on a keystroke in the exclusion field. The copy of the text into the setter is included.
void BM_SetOneMegabyteExcludes(benchmark::State &state) {
    PasswordGenerator generator;
    generator.setCharRange(CharRange::custom);
    const std::string text = megabyteOfText();
    for (auto _ : state) {
        generator.setExcludes(text);
        benchmark::DoNotOptimize(generator.password().data());
    }
    if (!generator.statusGenerated())
        state.SkipWithError("the generation failed");
}
BENCHMARK(BM_SetOneMegabyteExcludes)->Unit(benchmark::kMicrosecond);

// Generating again with that megabyte in place costs what any other generation costs.
void BM_GenerateWithOneMegabyteExcludes(benchmark::State &state) {
    PasswordGenerator generator;
    generator.setCharRange(CharRange::custom);
    generator.setExcludes(megabyteOfText());
    runGenerations(state, generator, true);
}
BENCHMARK(BM_GenerateWithOneMegabyteExcludes)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillmint

BENCHMARK_MAIN();
