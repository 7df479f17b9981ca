// A top-level host at the screen's origin that records what its children post and notify,
// helpers to read a combo box and the golden comparison of a captured window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/image.h"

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
        // A white background, so that pictures of the screen show the host as it is.
        CreateEx(0, AfxRegisterWndClass(0, HCURSOR(), HBRUSH(::GetStockObject(WHITE_BRUSH))), L"host",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height, HWND(), HMENU());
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

// An open list is a pop-up window of its own, so a capture of the owner's window leaves it out:
// this compares the screen inside `owner`'s window rectangle, the owner with the list over it.
inline void ExpectScreenAreaLikeGolden(HWND owner, const std::string& name)
{
    const std::string golden = GoldenPath(name);
    platform::headless::PumpUntilIdle();
    RECT area;
    ::GetWindowRect(owner, &area);
    const platform::PixelBuffer screen = platform::headless::CaptureScreen();
    ASSERT_FALSE(screen.empty());
    platform::PixelBuffer shot;
    shot.width = std::min<int>(area.right, screen.width) - std::max<int>(area.left, 0);
    shot.height = std::min<int>(area.bottom, screen.height) - std::max<int>(area.top, 0);
    ASSERT_GT(shot.width, 0);
    ASSERT_GT(shot.height, 0);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) shot.pixels.push_back(screen.at(std::max<int>(area.left, 0) + x, std::max<int>(area.top, 0) + y));
    if (std::getenv("VEKO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::SaveImageFile(shot, platform::ImageFormat::Png, golden));
    }
    gditest::ExpectLikeGolden(shot.pixels, shot.width, shot.height, golden);
}

}  // namespace combotest
