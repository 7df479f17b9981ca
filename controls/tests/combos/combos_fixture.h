// A top-level host at the screen's origin that records what its children post and notify,
// helpers to read a combo box and the golden comparison of a captured window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace combotest {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Host : public CWnd {
public:
    explicit Host(int width = 400, int height = 300)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
    }
    ~Host() override
    {
        if (m_hWnd) DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    std::vector<Received> received;

    int Count(UINT message, WORD code = 0xFFFF) const
    {
        int n = 0;
        for (const Received& r : received)
            if (r.message == message && (code == 0xFFFF || HIWORD(r.wParam) == code)) ++n;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < 0xC000) received.push_back({ message, wParam, lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Records only the notifications that the control's own handling lets through.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const HWND control(static_cast<std::uint32_t>(lParam));
        if (control && ReflectMessage(control, WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
        received.push_back({ WM_COMMAND, wParam, lParam });
        return OnCmdMsg(LOWORD(wParam), HIWORD(wParam), nullptr, nullptr);
    }
};

inline std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

inline COMBOBOXINFO InfoOf(HWND combo)
{
    COMBOBOXINFO info {};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(combo, &info);
    return info;
}

inline std::vector<std::wstring> ItemsOf(HWND combo)
{
    std::vector<std::wstring> out;
    const int n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::wstring s(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
        s.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()))));
        out.push_back(s);
    }
    return out;
}

// Types into the edit as the user does, one character at a time.
inline void TypeInto(HWND edit, const std::wstring& text)
{
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (wchar_t ch : text) SendMessageW(edit, WM_CHAR, ch, 1);
}

inline std::string GoldenPath(const std::string& name) { return std::string(COMBOS_GOLDEN_DIR) + "/" + name; }

// Compares the window with the kept PNG; VEKO_UPDATE_GOLDEN=1 writes the PNG again.
inline void ExpectWindowLikeGolden(HWND hwnd, const std::string& name)
{
    const std::string golden = GoldenPath(name);
    platform::headless::PumpUntilIdle();
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::headless::CaptureWindowToPng(hwnd, golden));
    }
    const platform::PixelBuffer shot = platform::headless::CaptureWindow(hwnd);
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace combotest
