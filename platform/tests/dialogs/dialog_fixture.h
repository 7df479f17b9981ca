// Shared fixture of the dialog tests: stand-in "Button", "Edit" and "Static" classes (used
// only where the standard controls are not registered), a template helper and a pump that
// runs the dialog manager the way a modeless dialog's host loop does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"

namespace dlgtest {

constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetCheck = 0x00F1;
constexpr UINT kBmSetStyle = 0x00F4;
constexpr UINT kBmClick = 0x00F5;
constexpr DWORD kBsPushButton = 0x0;
constexpr DWORD kBsDefPushButton = 0x1;
constexpr DWORD kBsAutoCheckBox = 0x3;
constexpr DWORD kBsAutoRadioButton = 0x9;
constexpr DWORD kEsAutoHScroll = 0x80;

inline void PaintFramedText(HWND hwnd, bool frame)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (frame) {
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &rc, face);
        DeleteObject(face);
        HBRUSH edge = CreateSolidBrush(RGB(100, 100, 100));
        FrameRect(dc, &rc, edge);
        DeleteObject(edge);
    }
    wchar_t text[256] {};
    GetWindowTextW(hwnd, text, 256);
    HFONT font(static_cast<std::uint32_t>(SendMessageW(GetParent(hwnd), WM_GETFONT, 0, 0)));
    auto old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

inline LRESULT StandInButton(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD kind = style & 0x0F;
    switch (msg) {
    case WM_GETDLGCODE:
        if (kind == kBsDefPushButton) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == kBsPushButton) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (kind == 4 || kind == kBsAutoRadioButton) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case kBmSetStyle:
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wp));
        return 0;
    case kBmGetCheck: return GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    case kBmSetCheck: SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wp)); return 0;
    case kBmClick:
        if (kind == kBsAutoCheckBox) SetWindowLongPtrW(hwnd, GWLP_USERDATA, !GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (kind == kBsAutoRadioButton) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 1);
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), 0),
                     static_cast<LPARAM>(hwnd.value));
        return 0;
    case WM_LBUTTONUP: SendMessageW(hwnd, kBmClick, 0, 0); return 0;
    case WM_PAINT: PaintFramedText(hwnd, true); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

inline LRESULT StandInEdit(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_CHAR: {
        wchar_t text[256] {};
        GetWindowTextW(hwnd, text, 256);
        std::wstring now = text;
        now.push_back(static_cast<wchar_t>(wp));
        SetWindowTextW(hwnd, now.c_str());
        return 0;
    }
    case WM_PAINT: PaintFramedText(hwnd, true); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

inline LRESULT StandInStatic(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_GETDLGCODE) return DLGC_STATIC;
    if (msg == WM_PAINT) {
        PaintFramedText(hwnd, false);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

inline void RegisterStandIns()
{
    struct Entry {
        const wchar_t* name;
        WNDPROC proc;
    };
    for (Entry e : { Entry { L"Button", StandInButton }, Entry { L"Edit", StandInEdit }, Entry { L"Static", StandInStatic } }) {
        WNDCLASSEXW probe;
        if (GetClassInfoExW(HINSTANCE(), e.name, &probe)) continue;
        WNDCLASSEXW wc;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = e.proc;
        wc.lpszClassName = e.name;
        RegisterClassExW(&wc);
    }
}

// Dispatches through the dialog manager, as the loop of a modeless dialog's host does.
inline void PumpDialog(HWND dialog)
{
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, HWND(), 0, 0, PM_REMOVE); ++i) {
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The sample dialog: 234 x 145 units in 宋体 11, an edit, a check box, default button 1005 and Cancel.
constexpr int kEditId = 1001;
constexpr int kCheckId = 1002;
constexpr int kDefaultId = 1005;

inline platform::DialogTemplate SampleTemplate(DWORD extraStyle = 0)
{
    platform::DialogTemplate t(100, 234, 145, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extraStyle);
    t.Caption(L"委托设置").Font(L"宋体", 11);
    t.Control(-1, L"Static", L"价格:", WS_VISIBLE, 10, 12, 40, 10);
    t.Control(kEditId, L"Edit", L"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | kEsAutoHScroll, 55, 10, 120, 14,
              WS_EX_CLIENTEDGE);
    t.Control(kCheckId, L"Button", L"确认后下单", WS_VISIBLE | WS_TABSTOP | kBsAutoCheckBox, 55, 32, 100, 12);
    t.Control(kDefaultId, L"Button", L"下单", WS_VISIBLE | WS_TABSTOP | WS_GROUP | kBsDefPushButton, 120, 120, 50, 16);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP | kBsPushButton, 176, 120, 50, 16);
    return t;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        RegisterStandIns();
        platform::ClearDialogAnswers();
    }

    void TearDown() override
    {
        for (HWND h : m_windows)
            if (IsWindow(h)) DestroyWindow(h);
        platform::headless::PumpUntilIdle();
        platform::ClearDialogAnswers();
    }

    HWND Keep(HWND h)
    {
        if (h) m_windows.push_back(h);
        return h;
    }

    std::vector<HWND> m_windows;
};

}  // namespace dlgtest
