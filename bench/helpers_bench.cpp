// The wildcard match against runs of "a" that never match "*a*a*a*b": linear in the text,
// against a match that tries every tail after each "*" (shown on short runs only).
#include <benchmark/benchmark.h>

#include <string>

#include "sdk/util/Wildcard.h"

namespace {

const std::wstring g_pattern = L"*a*a*a*b";

void MatchWildcardRunOfA(benchmark::State& state)
{
    const std::wstring text(static_cast<size_t>(state.range(0)), L'a');
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatchWildcard(g_pattern.data(), g_pattern.size(), text.data(), text.size(), false));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MatchWildcardRunOfA)->RangeMultiplier(4)->Range(16, 10000)->Complexity(benchmark::oN);

// Plain characters and "*" only, which is all this pattern holds.
bool TailTrying(const wchar_t* p, const wchar_t* pEnd, const wchar_t* t, const wchar_t* tEnd)
{
    while (p < pEnd) {
        if (*p == L'*') {
            while (p < pEnd && *p == L'*') ++p;
            if (p == pEnd) return true;
            if (t == tEnd) return false;
            for (const wchar_t* tail = t; tail < tEnd; ++tail) {
                if (TailTrying(p, pEnd, tail, tEnd)) return true;
            }
            return false;
        }
        if (t == tEnd || *p != *t) return false;
        ++p;
        ++t;
    }
    return t == tEnd;
}

void TailTryingRunOfA(benchmark::State& state)
{
    const std::wstring text(static_cast<size_t>(state.range(0)), L'a');
    for (auto _ : state) {
        benchmark::DoNotOptimize(TailTrying(g_pattern.data(), g_pattern.data() + g_pattern.size(), text.data(),
                                            text.data() + text.size()));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TailTryingRunOfA)->RangeMultiplier(4)->Range(16, 256)->Complexity();

}  // namespace
