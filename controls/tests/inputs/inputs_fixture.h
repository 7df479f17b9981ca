// A top-level host at the screen's origin (client points are screen points) that records the
// private messages and notifications its children send, and may answer the look-version
// query as a second-generation window does; the golden comparison of a captured window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "controls/NumberFieldMessages.h"
#include "controls/VKTCtrlConfig2.h"
#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"

namespace inputtest {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Host : public CWnd {
public:
    explicit Host(bool secondGeneration = false, int width = 400, int height = 300) : m_v2(secondGeneration)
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
    std::vector<VkEditNotify> notes;

    std::vector<Received> Of(UINT message) const
    {
        std::vector<Received> out;
        for (const Received& r : received)
            if (r.message == message) out.push_back(r);
        return out;
    }
    int Count(UINT message) const { return static_cast<int>(Of(message).size()); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UiVersionQueryMsg) return m_v2 ? 1 : 0;
        if (message == WM_NOTIFY && lParam) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (hdr->code == NM_LDOWN || hdr->code == NM_RETURN)
                notes.push_back(*reinterpret_cast<const VkEditNotify*>(lParam));
        }
        if ((message >= 1000 && message < 0xC000) || message == WM_NOTIFY || message == WM_MOUSEWHEEL || message == WM_VSCROLL) received.push_back({ message, wParam, lParam });
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    bool m_v2;
};

inline std::wstring TextOf(HWND hwnd)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Replaces the edit's text by typing it, as the user does: the change notifications follow
// (a multi-line edit sends none for a text set from outside).
inline void TypeInto(HWND edit, const std::wstring& text)
{
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (wchar_t ch : text) SendMessageW(edit, WM_CHAR, ch, 1);
}

inline POINT ScreenPoint(HWND hwnd, int x, int y)
{
    POINT p { x, y };
    ClientToScreen(hwnd, &p);
    return p;
}

// Each click comes a second after the last, so two clicks never make a double click.
inline void ClickAt(HWND hwnd, int x, int y)
{
    platform::headless::AdvanceClock(1000);
    const POINT p = ScreenPoint(hwnd, x, y);
    platform::headless::MouseMove(p.x, p.y);
    platform::headless::Click(p.x, p.y);
    platform::headless::PumpUntilIdle();
}

inline std::string GoldenPath(const std::string& name) { return std::string(INPUTS_GOLDEN_DIR) + "/" + name; }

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

}  // namespace inputtest
