// A plain top-level window at a known screen place for element trees to live in, with the
// element host record that points at it and a memory device context to repaint on.
// Test thread only.
#pragma once

#include <cstdlib>

#include "charts/element/BaseUI.h"
#include "platform/headless.h"
#include "platform/module.h"

namespace chartstest {

class HostWindow {
public:
    // The client area's top-left corner lies at (left, top) of the screen.
    HostWindow(int left = 100, int top = 100, int width = 400, int height = 300)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW existing;
        if (!GetClassInfoExW(instance, ClassName, &existing)) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = instance;
            wc.lpszClassName = ClassName;
            RegisterClassExW(&wc);
        }
        hwnd = CreateWindowExW(0, ClassName, L"host", WS_POPUP | WS_VISIBLE, left, top, width, height, HWND(), HMENU(),
                               instance, nullptr);
        HDC screen = GetDC(HWND());
        record.hwnd = hwnd;
        record.dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(HWND(), screen);
        m_oldBitmap = SelectObject(record.dc, m_bitmap);
        platform::headless::PumpUntilIdle();
    }
    ~HostWindow()
    {
        SelectObject(record.dc, m_oldBitmap);
        DeleteObject(m_bitmap);
        DeleteDC(record.dc);
        DestroyWindow(hwnd);
        platform::headless::PumpUntilIdle();
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // A message record as the host's hook hands it over, at a client point.
    MSG Message(UINT message, POINT client, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.pt = client;
        ClientToScreen(hwnd, &msg.pt);
        return msg;
    }

    static constexpr const wchar_t* ClassName = L"ChartsTestHost";
    HWND hwnd;
    ElementHost record {};

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
};

}  // namespace chartstest
