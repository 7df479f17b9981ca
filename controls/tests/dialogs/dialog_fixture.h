// Frameless dialog templates and window probes for the dialog tests, on the headless screen at
// its default 96 DPI.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"

namespace dlgtest {

namespace hl = platform::headless;

// A template of the given style with one edit box (id 100).
inline const platform::DialogTemplate& Template(DWORD style)
{
    static std::map<DWORD, platform::DialogTemplate> made;
    auto found = made.find(style);
    if (found == made.end()) {
        platform::DialogTemplate t(0, 60, 40, style);
        t.Font(L"宋体", 9).Control(100, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 12);
        found = made.emplace(style, t).first;
    }
    return found->second;
}

inline RECT WindowRect(HWND hwnd)
{
    RECT r {};
    GetWindowRect(hwnd, &r);
    return r;
}

inline std::uint32_t ScreenPixel(int x, int y)
{
    const platform::PixelBuffer screen = hl::CaptureScreen();
    return screen.at(x, y);
}

// One text run of a JSON-form notice or message box.
inline Json::Value MakeRun(const std::wstring& text, int size, int weight, const wchar_t* face, COLORREF color)
{
    Json::Value run;
    run[L"text"] = text;
    run[L"Size"] = size;
    run[L"Weight"] = weight;
    run[L"Fonts"] = face;
    run[L"Color"] = static_cast<int>(color);
    return run;
}

inline BYTE Alpha(const platform::PixelBuffer& image, int x, int y) { return static_cast<BYTE>(image.at(x, y) >> 24); }

}  // namespace dlgtest
