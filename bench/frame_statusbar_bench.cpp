// One animation tick of a status-bar item showing an index quote of five segments (a move of
// one pixel, then the repaint through its memory DC), against the floor: the five segments
// drawn once with DrawTextW into a memory DC of the item's size. Headless screen.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include "frame/panels/StatusBarMessage.h"
#include "frame/panels/StatusBarStatic.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 24;

const bool g_headless = [] { return setenv("VEKO_HEADLESS", "1", 1) == 0; }();

LOGFONTW Face(int height)
{
    LOGFONTW font {};
    font.lfHeight = -height;
    wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return font;
}

const wchar_t* const Texts[] = { L"沪深300", L"3862.45", L"+12.30", L"0.32%", L"1.25亿" };

std::wstring QuoteMessage()
{
    StatusBarMessage message;
    for (const wchar_t* text : Texts) message.AddItem(text, RGB(255, 60, 60), 10);
    return message.ToText();
}

void BM_StatusBarAnimationTick(benchmark::State& state)
{
    const HWND parent = ::CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_VISIBLE, 0, 0, Width + 20, Height + 10,
                                          HWND(), HMENU(), HINSTANCE(), nullptr);
    CStatusBarStatic item;
    item.m_mode = 0;
    item.m_leftSeparator = item.m_rightSeparator = true;
    item.SetTextFont(Face(12));
    item.SetChineseFont(Face(12));
    item.SetDigitFont(Face(13));
    item.Create(L"指标1", WS_CHILD | WS_VISIBLE, RECT { 0, 0, Width, Height }, CWnd::FromHandle(parent), 10012);
    item.SetMessage(0, QuoteMessage());
    platform::headless::PumpUntilIdle();
    for (auto _ : state) {
        // The move-in step: one pixel, then the repaint it asks for.
        item.SendMessage(WM_TIMER, CStatusBarStatic::MoveInTimer);
        item.UpdateWindow();
        benchmark::DoNotOptimize(item.TextX());
    }
    item.DestroyWindow();
    ::DestroyWindow(parent);
}
BENCHMARK(BM_StatusBarAnimationTick)->Unit(benchmark::kMicrosecond);

void BM_FloorSegmentsIntoMemoryDc(benchmark::State& state)
{
    const HDC screen = ::GetDC(HWND());
    const HDC memory = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, Width, Height);
    const HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    LOGFONTW logFont = Face(12);
    const HFONT font = ::CreateFontIndirectW(&logFont);
    const HGDIOBJ oldFont = ::SelectObject(memory, font);
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, RGB(255, 60, 60));
    for (auto _ : state) {
        RECT rect { 8, 0, Width, Height };
        for (const wchar_t* text : Texts) {
            ::DrawTextW(memory, text, -1, &rect, DT_SINGLELINE | DT_VCENTER);
            rect.left += 60;
        }
        benchmark::DoNotOptimize(rect.left);
    }
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(font);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(HWND(), screen);
}
BENCHMARK(BM_FloorSegmentsIntoMemoryDc)->Unit(benchmark::kMicrosecond);

}  // namespace
