// Text drawing of the panel's sections: one font and colour for one call, restored after it.
// User-interface thread.
#pragma once

#include <cmath>
#include <ctime>
#include <string>

#include "platform/format.h"
#include "platform/wingdi.h"
#include "sdk/quote/VirDate.h"

namespace iteminfodraw {

// The flags every section text uses besides its alignment.
inline constexpr UINT TextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

inline SIZE Measure(HDC dc, HFONT font, const std::wstring& text)
{
    SIZE size {};
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (old) SelectObject(dc, old);
    return size;
}

inline void Text(HDC dc, HFONT font, COLORREF colour, const std::wstring& text, RECT rect, UINT align)
{
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, align);
    SetTextColor(dc, oldColour);
    if (old) SelectObject(dc, old);
}

// A figure in the format, or "---" when it is no number (a failed calculation's NaN or infinity).
inline std::wstring Figure(const wchar_t* format, double value)
{
    return std::isfinite(value) ? platform::FormatW(format, value) : std::wstring(L"---");
}

// The local date and time of now; the day counts of options start from it.
inline Veko::Utility::VirDate LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    Veko::Utility::VirDate date;
    date.Year = local.tm_year + 1900;
    date.Month = local.tm_mon + 1;
    date.Day = local.tm_mday;
    date.Hour = local.tm_hour;
    date.Minute = local.tm_min;
    date.Second = local.tm_sec;
    date.Millisecond = 0;
    return date;
}

// "%04d%02d%02d" of an expiry date whose year, month and day are in range; else empty.
inline std::wstring ExpiryText(const Veko::Utility::VirDate& date)
{
    if (date.Year < 0 || date.Year > 9999 || date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31)
        return {};
    return platform::FormatW(L"%04d%02d%02d", date.Year, date.Month, date.Day);
}

}  // namespace iteminfodraw
