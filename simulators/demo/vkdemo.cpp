// vkdemo: the end-to-end demonstration until the terminal's own windows exist. It takes a
// trading day of the simulated market and draws its 5-minute K-line through our window and
// drawing layers, headless, into a PNG.
//   vkdemo [--code CODE] [--out FILE.png]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "platform/windows.h"

namespace {

using sim::market::Bar;

struct Chart {
    std::wstring title;
    std::vector<Bar> bars;
    double priceRate { 1 };
};

Chart g_chart;

constexpr int kWidth = 1000;
constexpr int kHeight = 560;
constexpr COLORREF kBack = RGB(0, 0, 0);
constexpr COLORREF kGrid = RGB(60, 0, 0);
constexpr COLORREF kUp = RGB(255, 60, 60);
constexpr COLORREF kDown = RGB(84, 255, 255);
constexpr COLORREF kText = RGB(220, 220, 220);

int Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void Paint(HDC dc, const RECT& client)
{
    HBRUSH back = CreateSolidBrush(kBack);
    FillRect(dc, &client, back);
    DeleteObject(back);
    if (g_chart.bars.empty()) return;

    const int left = 70, top = 40, right = client.right - 20, bottom = client.bottom - 30;
    int high = g_chart.bars.front().high, low = g_chart.bars.front().low;
    for (const Bar& b : g_chart.bars) {
        high = std::max(high, b.high);
        low = std::min(low, b.low);
    }
    if (high == low) ++high;
    auto y = [&](int price) { return bottom - (price - low) * (bottom - top) / (high - low); };

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kText);
    HFONT font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"宋体");
    HGDIOBJ oldFont = SelectObject(dc, font);
    HPEN grid = CreatePen(PS_DOT, 1, kGrid);
    HGDIOBJ oldPen = SelectObject(dc, grid);
    for (int i = 0; i <= 4; ++i) {
        int price = low + (high - low) * i / 4;
        MoveToEx(dc, left, y(price), nullptr);
        LineTo(dc, right, y(price));
        std::wstring label = platform::FormatW(L"%.2f", price / g_chart.priceRate);
        RECT r { 0, y(price) - 8, left - 6, y(price) + 8 };
        DrawTextW(dc, label.c_str(), -1, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    RECT titleRect { left, 8, right, 32 };
    DrawTextW(dc, g_chart.title.c_str(), -1, &titleRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);

    const int slot = std::max(3, (right - left) / static_cast<int>(g_chart.bars.size()));
    for (size_t i = 0; i < g_chart.bars.size(); ++i) {
        const Bar& b = g_chart.bars[i];
        const COLORREF colour = b.close >= b.open ? kUp : kDown;
        const int x = left + static_cast<int>(i) * slot + slot / 2;
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        SelectObject(dc, pen);
        MoveToEx(dc, x, y(b.high), nullptr);
        LineTo(dc, x, y(b.low) + 1);
        RECT body { x - slot / 3, y(std::max(b.open, b.close)), x + slot / 3 + 1,
                    y(std::min(b.open, b.close)) + 1 };
        HBRUSH brush = CreateSolidBrush(colour);
        if (b.close >= b.open) FrameRect(dc, &body, brush);
        else FillRect(dc, &body, brush);
        DeleteObject(brush);
        SelectObject(dc, grid);
        DeleteObject(pen);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldFont);
    DeleteObject(grid);
    DeleteObject(font);
}

LRESULT ChartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        Paint(dc, client);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string code = "rb2705";
    std::string out = "vkdemo_kline.png";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--code") == 0) code = argv[i + 1];
        else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
    }

    sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
    int day = Today();
    if (!model.GetCalendar().IsTradingDay(day)) day = model.GetCalendar().PrevTradingDay(day);
    g_chart.bars = model.Bars(code, day, 5);
    auto values = model.Day(code, day);
    if (g_chart.bars.empty() || !values) {
        std::fprintf(stderr, "vkdemo: no data for %s on %d\n", code.c_str(), day);
        return 2;
    }
    for (const auto& contract : model.GetUniverse().Contracts())
        if (contract.code == code) g_chart.priceRate = contract.priceRate;
    g_chart.title = platform::FormatW(L"%s  %d  5分钟K线  收 %.2f  结 %.2f", platform::Utf8ToWide(code).c_str(),
                                      day, values->close / g_chart.priceRate,
                                      values->settlement / g_chart.priceRate);

    WNDCLASSEXW wc {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ChartProc;
    wc.lpszClassName = L"VkDemoChart";
    RegisterClassExW(&wc);
    HWND hwnd = CreateWindowExW(0, L"VkDemoChart", L"vkdemo", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, HWND(), HMENU(), HINSTANCE(), nullptr);
    UpdateWindow(hwnd);
    platform::headless::PumpUntilIdle();
    if (!platform::headless::CaptureWindowToPng(hwnd, out)) {
        std::fprintf(stderr, "vkdemo: could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("vkdemo: %s %d, %zu five-minute bars drawn into %s\n", code.c_str(), day,
                g_chart.bars.size(), out.c_str());
    DestroyWindow(hwnd);
    return 0;
}
