#include "inputs/NumberText.h"

#include <cmath>
#include <limits>

#include "controls/NumberFieldMessages.h"
#include "platform/commctrl.h"
#include "platform/crt.h"
#include "platform/format.h"
#include "platform/winuser.h"
#include "platform/winuser_dc.h"

namespace zrctrls {

namespace {

// Two units in the last place of a float, relative.
constexpr double SinglePrecisionError = 2.0 / (1 << 23);

}  // namespace

std::wstring WindowTextOf(HWND hwnd)
{
    if (!hwnd || !::IsWindow(hwnd)) return {};
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

double ReadNumber(const std::wstring& text)
{
    const double value = _wtof(text.c_str());
    return std::isfinite(value) ? value : 0.0;
}

int ReadInt(const std::wstring& text) { return _wtoi(text.c_str()); }

int TruncToInt(double value)
{
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

int SaturatingStep(int value, int direction, int increase)
{
    const long long sum = value + static_cast<long long>(direction) * increase;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::wstring FormatNumber(const std::wstring& format, double value)
{
    if (format == L"%d") return platform::FormatW(L"%d", TruncToInt(value));
    return platform::FormatW(format.c_str(), value);
}

std::wstring DecimalFormat(int decimals) { return platform::FormatW(L"%%.%df", decimals); }

double SnapToTick(double value, double increase)
{
    if (!std::isfinite(increase) || increase <= 0 || !std::isfinite(value)) return value;
    const double ticks = value / increase;
    // A typed price is kept in single precision, so a value on a tick may read a rounding
    // error short of it; truncating that would undo the step that reached the tick.
    const double slack = std::fabs(value) * SinglePrecisionError / increase;
    const double reached = ticks >= 0 ? std::ceil(ticks) : std::floor(ticks);
    if (std::fabs(reached - ticks) <= slack) return reached * increase;
    return std::trunc(ticks) * increase;
}

int LineHeightOf(HWND hwnd, HFONT own)
{
    HDC dc = ::GetDC(hwnd);
    HFONT font = own ? own : HFONT(static_cast<std::uint32_t>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    HGDIOBJ old;
    if (font) old = ::SelectObject(dc, font);
    SIZE size {};
    ::GetTextExtentPoint32W(dc, L"|", 1, &size);
    if (font) ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return size.cy;
}

void CentreOneLine(RECT& client, int lineHeight)
{
    const int d = (client.bottom - client.top) - lineHeight;
    client.top += d / 2;
    client.bottom -= d - d / 2;
    client.right -= 3;
}

void SendVkEditNotify(HWND parent, int controlId, HWND edit, bool mouseDown)
{
    if (!parent) return;
    VkEditNotify record;
    record.hdr.hwndFrom = edit;
    record.hdr.idFrom = 0;
    record.hdr.code = mouseDown ? NM_LDOWN : NM_RETURN;
    record.mouseDown = mouseDown ? 1 : 0;
    ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(controlId), reinterpret_cast<LPARAM>(&record));
}

void ShowPopupUnder(HWND popup, HWND anchor, bool activate)
{
    if (!popup || !anchor) return;
    RECT r;
    ::GetWindowRect(anchor, &r);
    const UINT flags = SWP_NOSIZE | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE);
    ::SetWindowPos(popup, HWND_TOPMOST, r.left, r.bottom, 0, 0, flags);
}

RECT PopupTestRect(HWND popup)
{
    RECT r {};
    ::GetWindowRect(popup, &r);
    r.left += 2;
    r.top -= 2;
    r.right -= 2;
    r.bottom -= 2;
    return r;
}

void HidePopupUnlessCursorIn(HWND popup, const RECT& keep, HWND anchor)
{
    if (!popup || !::IsWindow(popup)) return;
    POINT cursor;
    ::GetCursorPos(&cursor);
    if (::PtInRect(&keep, cursor)) return;
    RECT anchorRect {};
    if (anchor) ::GetWindowRect(anchor, &anchorRect);
    if (anchor && ::PtInRect(&anchorRect, cursor)) return;
    ::ShowWindow(popup, SW_HIDE);
}

}  // namespace zrctrls
