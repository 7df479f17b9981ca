// The screen capture's repaint for a mouse move while a selection is dragged: the whole
// 1920 × 1080 snapshot, the selection's frame and handles, and the panel's lines, on the headless
// surface; against one plain BitBlt of the same size in the same run. Target: at most twice it.
#include <benchmark/benchmark.h>

#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "tools/capture/DlgCaptureScreen.h"

namespace {

namespace hl = platform::headless;

CWinApp theApp;

constexpr int Width = 1920;
constexpr int Height = 1080;

void BM_PlainBlitOfTheScreen(benchmark::State& state)
{
    HDC screen = GetDC(HWND());
    HDC source = CreateCompatibleDC(screen);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP from = CreateCompatibleBitmap(screen, Width, Height);
    HBITMAP to = CreateCompatibleBitmap(screen, Width, Height);
    HGDIOBJ oldFrom = SelectObject(source, from);
    HGDIOBJ oldTo = SelectObject(target, to);
    for (auto _ : state) {
        BitBlt(target, 0, 0, Width, Height, source, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(GetPixel(target, 5, 5));
    }
    SelectObject(source, oldFrom);
    SelectObject(target, oldTo);
    DeleteObject(from);
    DeleteObject(to);
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(HWND(), screen);
}
BENCHMARK(BM_PlainBlitOfTheScreen)->Unit(benchmark::kMicrosecond);

void BM_CaptureRepaintsForAMoveWhileSelecting(benchmark::State& state)
{
    hl::SetMonitors({});
    zrtools::CDlgCaptureScreen capture(nullptr);
    if (!capture.CreateCapture()) {
        state.SkipWithError("no capture window");
        return;
    }
    hl::PumpUntilIdle();
    hl::MouseMove(600, 400);
    hl::MouseDown(600, 400);
    hl::MouseMove(900, 700);
    hl::PumpUntilIdle();
    int step = 0;
    for (auto _ : state) {
        ++step;
        hl::MouseMove(900 + (step & 1), 700);
        hl::PumpUntilIdle();
    }
    hl::MouseUp(901, 700);
    hl::PumpUntilIdle();
}
BENCHMARK(BM_CaptureRepaintsForAMoveWhileSelecting)->Unit(benchmark::kMicrosecond);

}  // namespace
