// The drop shadow of a full-screen dialog is rendered on every resize and activation change;
// it should cost about as much as clearing its pixel buffer a few times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "controls/ShadowDlg.h"
#include "platform/headless.h"

namespace {

constexpr int kWidth = 1920 + 44;
constexpr int kHeight = 1080 + 44;

void BM_ShadowDoAlphaBlend(benchmark::State& state)
{
    setenv("VEKO_HEADLESS", "1", 1);
    CShadow shadow;
    shadow.CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, L"ShadowClass", L"Shadow",
                    WS_POPUP | WS_DISABLED, 0, 0, kWidth, kHeight, HWND(), HMENU());
    for (auto _ : state) shadow.DoAlphaBlend(32, 0x80000000u);
    shadow.DestroyWindow();
}
BENCHMARK(BM_ShadowDoAlphaBlend)->Unit(benchmark::kMillisecond);

void BM_MemsetShadowBuffer(benchmark::State& state)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        std::memset(pixels.data(), 0, pixels.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetShadowBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
