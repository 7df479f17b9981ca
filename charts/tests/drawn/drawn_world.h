// The world the drawn elements' tests share: one chart theme with the values these elements draw
// with, made before the process's UI property manager and kept until the program ends (the
// manager lives as long as the process), and a memory picture to draw on.
// Test thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"

namespace drawn_world {

// No two of these colours are equal, so a sampled pixel tells which theme entry painted it. The
// three price colours lie at least 255 apart, summed over the channels, which lets a tolerant
// match on smoothed text keep them apart.
inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF TabBack = RGB(40, 40, 40);
inline constexpr COLORREF TabText = RGB(200, 200, 200);
inline constexpr COLORREF TabSelected = RGB(255, 200, 0);
inline constexpr COLORREF TabHover = RGB(0, 200, 255);
inline constexpr COLORREF Boundary = RGB(120, 0, 0);
inline constexpr COLORREF HistoryBack = RGB(0, 0, 60);
inline constexpr COLORREF Text = RGB(230, 230, 0);
inline constexpr COLORREF TitleBack = RGB(0, 60, 0);
inline constexpr COLORREF TitleText = RGB(250, 250, 250);
inline constexpr COLORREF PriceUp = RGB(255, 0, 255);
inline constexpr COLORREF PriceDown = RGB(0, 255, 255);
inline constexpr COLORREF PriceFlat = RGB(0, 0, 255);
inline constexpr COLORREF Volume = RGB(255, 128, 0);

// Returned by reference so that World can assign it; the pointer is null until World has run once.
inline chartstest::ChartStage*& Stage()
{
    static chartstest::ChartStage* stage = nullptr;
    return stage;
}

inline CUIPropertyMgr* World()
{
    // The static's initialiser runs at the first call only. The stage with its colours and fonts
    // is filled before GetUIPropertyMgr is called at the end, and that order has to stay.
    [[maybe_unused]] static CUIPropertyMgr* const made = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            // 96 dots per inch is the unscaled size, so the pixel positions the tests expect do
            // not vary with the machine's screen.
            x = y = 96;
            return true;
        });
        auto* stage = Stage() = new chartstest::ChartStage(chartstest::FolderWorld {});
        stage->Color(L"分界线颜色", Boundary);
        stage->Color(L"历史背景颜色", HistoryBack);
        stage->Color(L"文字颜色", Text);
        stage->Color(L"背景色", Background);
        stage->Color(L"复式行情页签背景色", TabBack);
        stage->Color(L"内容窗口页签普通文字色", TabText);
        stage->Color(L"内容窗口页签选中文字色", TabSelected);
        stage->Color(L"内容窗口页签悬停文字色", TabHover);
        stage->Color(L"标题背景色", TitleBack);
        stage->Color(L"价格涨颜色", PriceUp);
        stage->Color(L"价格跌颜色", PriceDown);
        stage->Color(L"价格平颜色", PriceFlat);
        stage->Color(L"数量文字颜色", Volume);
        stage->Color(L"标题文字色", TitleText);
        stage->Font(L"通用汉字", L"DejaVu Sans", 12);
        stage->Font(L"查价窗口字段标题字体", L"DejaVu Sans", 12);
        stage->Font(L"查价窗口字段值字体", L"DejaVu Sans", 13);
        stage->Font(L"报表页签字体", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        return GetUIPropertyMgr();
    }();
    // Outside the one-time block, so it runs at every call.
    Stage()->Current();
    return GetUIPropertyMgr();
}

// A memory picture of a given size with a selected bitmap.
class Picture {
public:
    Picture(int width, int height) : width(width), height(height)
    {
        HDC screen = GetDC(HWND());
        dc = CreateCompatibleDC(screen);
        // The bitmap is made from the screen's context because a new memory context holds a
        // monochrome bitmap, and one made compatible with that would have no colours.
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        m_old = SelectObject(dc, m_bitmap);
    }
    ~Picture()
    {
        // A bitmap cannot be deleted while it is selected, so the old one goes back first.
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    // The object owns its context and bitmap; a copy would delete both twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    void Fill(const RECT& rect, COLORREF color)
    {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    // Row by row from the top: pixel (x, y) is at y * width + x, so (5, 2) of a 300 wide picture
    // is entry 605.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> pixels;
        pixels.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    }

    int width, height;
    HDC dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

}  // namespace drawn_world
