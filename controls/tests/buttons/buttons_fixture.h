// A visible host that records the owner-draw records its buttons send before reflecting them,
// generated frame strips, and pixel reads of a memory surface, for the buttons' tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "../input_fixture.h"
#include "platform/afx/afxwin.h"
#include "platform/gdiplus.h"

namespace btntest {

namespace hl = platform::headless;

// Frame i of a strip is painted FrameColor(i).
inline COLORREF FrameColor(int i) { return RGB(20 + 25 * i, 200 - 20 * i, (60 * i) % 256); }

inline std::unique_ptr<Gdiplus::Bitmap> Strip(int frames, int frameWidth, int height)
{
    auto image = std::make_unique<Gdiplus::Bitmap>(frames * frameWidth, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < frames * frameWidth; ++x) {
            const COLORREF c = FrameColor(x / frameWidth);
            image->SetPixel(x, y, Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// A GDI bitmap strip of `frames` frames; frame i is FrameColor(i + first). The caller deletes it.
inline HBITMAP BitmapStrip(int frames, int frameWidth, int height, int first = 0)
{
    const HDC screen = ::GetDC(HWND());
    const HDC dc = ::CreateCompatibleDC(screen);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, frames * frameWidth, height);
    ::ReleaseDC(HWND(), screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int i = 0; i < frames; ++i) {
        const HBRUSH brush = ::CreateSolidBrush(FrameColor(i + first));
        const RECT r { i * frameWidth, 0, (i + 1) * frameWidth, height };
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

// Makes `main` the thread's main window for the object's life, with an application object of
// its own when the test program has none.
class MainWindowScope {
public:
    explicit MainWindowScope(CWnd* main)
    {
        if (!AfxGetThread()) m_app = std::make_unique<CWinApp>(L"buttons");
        m_thread = AfxGetThread();
        m_old = m_thread->m_pMainWnd;
        m_thread->m_pMainWnd = main;
    }
    ~MainWindowScope() { m_thread->m_pMainWnd = m_old; }
    void Set(CWnd* main) { m_thread->m_pMainWnd = main; }

private:
    std::unique_ptr<CWinApp> m_app;
    CWinThread* m_thread { nullptr };
    CWnd* m_old { nullptr };
};

// A parent that answers WM_CTLCOLORBTN with `ctlBrush` only, none while it is null (the default
// procedure would answer the button face), so the buttons' own fills show.
class RecordingHost : public CWnd {
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    HBRUSH ctlBrush;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DRAWITEM && lParam) drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        if (message == WM_CTLCOLORBTN) return static_cast<LRESULT>(ctlBrush.value);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class Buttons : public testing::Test {
protected:
    Buttons()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100, 300, 200,
                      HWND(), HMENU());
    }
    ~Buttons() override
    {
        if (::GetCapture()) ::ReleaseCapture();
        host.DestroyWindow();
        hl::PumpUntilIdle();
    }
    static COLORREF PixelAt(const CWnd& wnd, int x, int y) { return ctltest::PixelAt(wnd.m_hWnd, x, y); }
    static void Move(const CWnd& wnd, int x, int y) { ctltest::Move(wnd, x, y); }

    RecordingHost host;
};

// A white memory surface of the given size that a button can paint into.
class Surface {
public:
    Surface(int width, int height) : w(width), h(height)
    {
        const HDC screen = ::GetDC(HWND());
        dc = ::CreateCompatibleDC(screen);
        bitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(HWND(), screen);
        old = ::SelectObject(dc, bitmap);
        const RECT all { 0, 0, width, height };
        ::FillRect(dc, &all, HBRUSH(::GetStockObject(WHITE_BRUSH)));
    }
    ~Surface()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(dc, x, y) & 0xFFFFFF; }
    bool Ink(int x, int y) const { return At(x, y) != RGB(255, 255, 255); }

    int w, h;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

}  // namespace btntest
