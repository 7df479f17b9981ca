// A visible host that records the commands its buttons send and answers their background
// brush, pictures whose columns have colours of their own (frame strips and surfaces come
// from the push buttons' tests), pixel reads of the shown window, and a window that plays
// scripted steps one per paint, so that input can be given while a control runs its own
// message loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "../buttons/buttons_fixture.h"
#include "../input_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"

namespace picbtn {

namespace hl = platform::headless;

using btntest::FrameColor;
using btntest::Strip;
using btntest::Surface;

// Column x of a picture is painted ColumnColor(x), so that a pixel tells where it came from.
inline COLORREF ColumnColor(int x) { return RGB(60 + x, 40, 120); }

inline std::unique_ptr<Gdiplus::Bitmap> ColumnPicture(int width, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = ColumnColor(x);
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// A GDI bitmap with column x painted ColumnColor(x), and column `white` (when given) white;
// the caller deletes it.
inline HBITMAP ColumnBitmap(int width, int height, int white = -1)
{
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(HWND(), screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) ::SetPixel(dc, x, y, x == white ? RGB(255, 255, 255) : ColumnColor(x));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// Buttons of one class share the last mouse point they saw (a move to that point of any of them
// is no move): a test takes it somewhere no test moves to, whatever ran before, with a button
// of the class made for that and destroyed here.
inline void ForgetLastMousePoint(CWnd& button)
{
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-1000, -1000));
    button.DestroyWindow();
}

struct Command {
    WORD id;
    WORD code;
    HWND control;
};

// The push buttons' recording host, which also keeps the commands it gets.
class Host : public btntest::RecordingHost {
public:
    std::vector<Command> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back({ LOWORD(wParam), HIWORD(wParam), HWND(static_cast<std::uint32_t>(lParam)) });
        return RecordingHost::WindowProc(message, wParam, lParam);
    }
};

class Buttons : public testing::Test {
protected:
    Buttons()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        white = ::CreateSolidBrush(RGB(255, 255, 255));
        host.ctlBrush = white;
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300, 200,
                      HWND(), HMENU());
        hl::PumpUntilIdle();
    }
    ~Buttons() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        host.DestroyWindow();
        hl::PumpUntilIdle();
        ::DeleteObject(white);
    }
    static COLORREF PixelAt(const CWnd& wnd, int x, int y) { return ctltest::PixelAt(wnd.m_hWnd, x, y); }
    static void Move(const CWnd& wnd, int x, int y) { ctltest::Move(wnd, x, y); }
    static void Down(const CWnd& wnd, int x, int y) { ctltest::Down(wnd, x, y); }
    static void Up(const CWnd& wnd, int x, int y) { ctltest::Up(wnd, x, y); }
    // Lets hover requests fall due.
    static void Rest(std::uint64_t ms)
    {
        hl::AdvanceClock(ms);
        hl::PumpUntilIdle();
    }

    HBRUSH white;
    Host host;
};

// A 1 x 1 pop-up far from the controls that runs one step at each of its paints and asks for
// the next paint while steps remain. Paints come after posted messages and input, so each step
// runs only once the input the step before gave has been taken, by whichever loop pumps.
class StepWindow : public CWnd {
public:
    explicit StepWindow(std::vector<std::function<void()>> steps) : m_steps(std::move(steps))
    {
        CreateEx(0, AfxDefaultWndClass(), L"steps", WS_POPUP | WS_VISIBLE, 1900, 1060, 1, 1, HWND(), HMENU());
    }
    ~StepWindow() override
    {
        if (m_hWnd) DestroyWindow();
    }
    bool Done() const { return m_next == m_steps.size(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        ::ValidateRect(m_hWnd, nullptr);
        if (m_next < m_steps.size()) m_steps[m_next++]();
        if (m_next < m_steps.size()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    }

private:
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next { 0 };
};

}  // namespace picbtn
