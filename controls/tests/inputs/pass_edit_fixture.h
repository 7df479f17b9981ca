// A host window at the screen's origin with password edits attached to EDIT children (as a
// dialog attaches them), keys injected through the headless backend, and the beeps heard.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "golden_sample.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "platform/sound.h"

namespace passtest {

class Host : public CWnd {
public:
    Host(int width = 320, int height = 120)
    {
        setenv("VEKO_HEADLESS", "1", 1);
        CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), HMENU());
        SetForegroundWindow();
    }
    ~Host() override
    {
        if (m_hWnd) DestroyWindow();
        platform::headless::PumpUntilIdle();
    }
};

// Creates an EDIT child of `host` and attaches `edit` to it.
template <class Edit>
void Attach(Edit& edit, CWnd& host, RECT r = { 10, 10, 210, 34 }, DWORD style = WS_BORDER | ES_AUTOHSCROLL, UINT id = 1001)
{
    const HWND hwnd = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                        r.bottom - r.top, host.m_hWnd, HMENU(id), HINSTANCE(), nullptr);
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(edit.SubclassWindow(hwnd));
}

template <class Edit>
std::wstring TextOf(Edit& edit)
{
    wchar_t buffer[300] {};
    edit.GetSafeText(buffer, 300);
    return buffer;
}

// Straight from the edit control's own procedure: a password edit may refuse WM_GETTEXT.
inline std::wstring WindowTextOf(CWnd& wnd)
{
    wchar_t buffer[300] {};
    ::CallWindowProcW(wnd.m_pfnSuper, wnd.m_hWnd, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// MessageBeep types heard since the last call.
inline std::vector<UINT> Beeps()
{
    std::vector<UINT> beeps;
    for (const auto& sound : platform::TakePlayedSounds())
        if (sound.beep) beeps.push_back(sound.beepType);
    return beeps;
}

inline void Press(int vk)
{
    platform::headless::PressKey(vk);
    platform::headless::PumpUntilIdle();
}

// Holds `modifier` while `vk` is pressed.
inline void Chord(int modifier, int vk)
{
    platform::headless::KeyDown(modifier);
    platform::headless::PumpUntilIdle();
    Press(vk);
    platform::headless::KeyUp(modifier);
    platform::headless::PumpUntilIdle();
}

// Sets a lock key's toggle to `on` for the UI thread.
inline void SetLock(int vk, bool on)
{
    platform::headless::PumpUntilIdle();
    if (((::GetKeyState(vk) & 1) != 0) != on) Press(vk);
}

class Sounds {
public:
    Sounds() { platform::UseRecordingSoundSink(true); }
    ~Sounds() { platform::UseRecordingSoundSink(false); }
};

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

}  // namespace passtest
