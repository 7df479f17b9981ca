// The date and time picker ("SysDateTimePick32"): a date shown in the long, short, time or a
// custom format, picked from a drop-down month calendar. Its window text is the date as shown.
#include <algorithm>
#include <string>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

// The Chinese locale's pictures and names.
constexpr const wchar_t* kLongDate = L"yyyy'年'M'月'd'日'";
constexpr const wchar_t* kShortDate = L"yyyy/M/d";
constexpr const wchar_t* kTime = L"H:mm:ss";
// Both day tables start at Sunday, because wDayOfWeek counts from 0 for Sunday.
const wchar_t* const kDayShort[] = { L"周日", L"周一", L"周二", L"周三", L"周四", L"周五", L"周六" };
const wchar_t* const kDayLong[] = { L"星期日", L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六" };
const wchar_t* const kMonthLong[] = { L"一月", L"二月", L"三月", L"四月", L"五月", L"六月",
                                      L"七月", L"八月", L"九月", L"十月", L"十一月", L"十二月" };

// Gives a new picker a start time in whole seconds. A time set later through SetTime keeps its
// milliseconds.
SYSTEMTIME WithoutMilliseconds(SYSTEMTIME st)
{
    st.wMilliseconds = 0;
    return st;
}

// The state of one picker. `time` stays filled in while `none` is set, so a later pick still has a
// time of day to keep.
struct Picker {
    SYSTEMTIME time { WithoutMilliseconds(Today()) };
    bool none { false };  // DTS_SHOWNONE and no date
    std::wstring format;  // empty: the style's format
    HFONT font;
    // Null unless the calendar is dropped down, so it also serves as the open flag for painting,
    // keys and clicks.
    HWND calendar;
    bool settingText { false };
};

// Shared ownership keeps a Picker alive while its handler runs, even if the parent destroys the
// window during a notification. A failed Find afterwards tells the handler that the window is
// gone.
SharedStateTable<Picker> g_pickers;

// Pads with zeros but never cuts: 7 at width 2 gives "07", while 2024 at width 2 stays "2024".
std::wstring Padded(int value, size_t width)
{
    std::wstring s = std::to_wstring(value);
    return s.size() < width ? std::wstring(width - s.size(), L'0') + s : s;
}

// One run of a picture letter ("yyyy", "MM", "d"...) as text.
std::wstring Field(wchar_t letter, size_t count, const SYSTEMTIME& t)
{
    // On the 12-hour clock, hours 0 and 12 both read 12, and 15 reads 3.
    const int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    switch (letter) {
    case L'd':
        if (count >= 4) return kDayLong[t.wDayOfWeek % 7];
        if (count == 3) return kDayShort[t.wDayOfWeek % 7];
        return Padded(t.wDay, count);
    case L'M':
        // Maps month 1 to index 0 and month 12 to index 11; the remainder keeps any other value
        // inside the table.
        if (count >= 4) return kMonthLong[(t.wMonth + 11) % 12];
        if (count == 3) return std::to_wstring(t.wMonth) + L"月";
        return Padded(t.wMonth, count);
    case L'y':
        // For 2024, "y" gives 4, "yy" gives 24, and three or more letters give 2024.
        if (count == 1) return std::to_wstring(t.wYear % 10);
        if (count == 2) return Padded(t.wYear % 100, 2);
        return Padded(t.wYear, 4);
    case L'h': return Padded(hour12, std::min<size_t>(count, 2));
    case L'H': return Padded(t.wHour, std::min<size_t>(count, 2));
    case L'm': return Padded(t.wMinute, std::min<size_t>(count, 2));
    case L's': return Padded(t.wSecond, std::min<size_t>(count, 2));
    case L't': return count == 1 ? (t.wHour < 12 ? L"上" : L"下") : (t.wHour < 12 ? L"上午" : L"下午");
    default: return std::wstring(count, letter);
    }
}

// Windows' picture format: letter runs are fields, 'quoted' text stands as it is ('' is a
// quote), anything else is copied.
std::wstring Format(const std::wstring& picture, const SYSTEMTIME& t)
{
    std::wstring out;
    // The loop header has no increment, because each branch moves `i` past what it consumed.
    for (size_t i = 0; i < picture.size();) {
        const wchar_t ch = picture[i];
        if (ch == L'\'') {
            size_t j = i + 1;
            for (; j < picture.size(); ++j) {
                if (picture[j] != L'\'') {
                    out += picture[j];
                } else if (j + 1 < picture.size() && picture[j + 1] == L'\'') {
                    // A doubled quote inside quoted text adds one quote and the text goes on:
                    // 'o''clock' gives o'clock.
                    out += L'\'';
                    ++j;
                } else {
                    break;
                }
            }
            // `j` rests on the closing quote, or at the end of the picture if there is none;
            // either way the next round starts beyond the quoted text.
            i = j + 1;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == ch) ++run;
        // The run length is the field's width, so "MM" is one field of count 2. Other characters
        // are repeated as often as they occurred.
        if (std::wstring_view(L"dMyhHmst").find(ch) != std::wstring_view::npos) out += Field(ch, run, t);
        else out.append(run, ch);
        i += run;
    }
    return out;
}

std::wstring Picture(HWND hwnd, const Picker& p)
{
    // A custom format wins over the style bits.
    if (!p.format.empty()) return p.format;
    const DWORD style = StyleOf(hwnd);
    // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole value is
    // compared; a plain bit test would take any up-down picker for a time picker.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return kTime;
    if (style & DTS_LONGDATEFORMAT) return kLongDate;
    return kShortDate;
}

// DropDown asks this too, so a picker with DTS_UPDOWN opens no calendar from the keyboard either.
bool HasDropButton(HWND hwnd) { return !(StyleOf(hwnd) & DTS_UPDOWN); }

RECT ButtonRect(HWND hwnd)
{
    RECT c;
    GetClientRect(hwnd, &c);
    // The button is as wide as a vertical scroll bar; the max keeps it inside a control narrower
    // than that.
    return RECT { std::max(c.left, c.right - GetSystemMetrics(SM_CXVSCROLL)), c.top, c.right, c.bottom };
}

std::wstring Shown(HWND hwnd, const Picker& p) { return p.none ? std::wstring() : Format(Picture(hwnd, p), p.time); }

void Refresh(HWND hwnd, Picker& p)
{
    const std::wstring text = Shown(hwnd, p);
    p.settingText = true;
    // This goes straight to the default procedure, since the picker's own handler refuses
    // WM_SETTEXT from others.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    p.settingText = false;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd, const Picker& p)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    // The whole client area has to be filled here, because WM_ERASEBKGND reports the background as
    // done without painting it.
    FillRect(dc, &c, SysBrush(IsWindowEnabled(hwnd) ? COLOR_WINDOW : COLOR_BTNFACE));
    auto oldFont = SelectObject(dc, p.font ? p.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT text { c.left + 2, c.top, HasDropButton(hwnd) ? ButtonRect(hwnd).left : c.right, c.bottom };
    DrawCellText(dc, Shown(hwnd, p), text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (HasDropButton(hwnd)) {
        RECT button = ButtonRect(hwnd);
        FillRect(dc, &button, SysBrush(COLOR_BTNFACE));
        DrawEdge(dc, &button, p.calendar ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
        POINT arrow[3] = { { cx - 4, cy - 2 }, { cx + 4, cy - 2 }, { cx, cy + 2 } };
        // Without a pen the polygon is only its fill, with no outline to widen the small arrow.
        auto oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        auto oldBrush = SelectObject(dc, SysBrush(COLOR_BTNTEXT));
        Polygon(dc, arrow, 3);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void CloseUp(HWND hwnd, Picker& p)
{
    if (!p.calendar) return;
    HWND calendar = p.calendar;
    // Cleared before the window is destroyed, so a message arriving during the destruction finds
    // the picker closed and cannot close it or notify a second time.
    p.calendar = HWND();
    DestroyWindow(calendar);
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, because the parent may destroy the picker while handling it; a caller that goes
    // on must look the picker up again, as Pick does.
    SendPlainNotify(hwnd, DTN_CLOSEUP);
}

// The calendar drops under the picker, its right edge on the picker's with DTS_RIGHTALIGN.
void DropDown(HWND hwnd, Picker& p)
{
    if (p.calendar || !HasDropButton(hwnd)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // The 10 by 10 size is provisional: the real one can be asked for only once the calendar
    // exists and has its font.
    HWND calendar = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASSW, L"", WS_POPUP | WS_BORDER, wr.left, wr.bottom,
                                    10, 10, hwnd, HMENU(), HINSTANCE(), reinterpret_cast<void*>(static_cast<std::uintptr_t>(hwnd.value)));
    if (!calendar) return;
    p.calendar = calendar;
    if (p.font) SendMessageW(calendar, WM_SETFONT, static_cast<WPARAM>(p.font.value), FALSE);
    if (!p.none) SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&p.time));
    RECT need {};
    SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // The extra 2 pixels are for the one-pixel border on both sides: a needed area of 160 by 140
    // makes a window of 162 by 142.
    const int cx = need.right + 2, cy = need.bottom + 2;
    const int x = (StyleOf(hwnd) & DTS_RIGHTALIGN) ? wr.right - cx : wr.left;
    SetWindowPos(calendar, HWND(), x, wr.bottom, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    SendPlainNotify(hwnd, DTN_DROPDOWN);
    // The parent may have closed the calendar or destroyed the picker while handling DTN_DROPDOWN,
    // so the calendar is shown only if it is still this picker's.
    if (auto keep = g_pickers.Find(hwnd); keep && keep->calendar == calendar) {
        // Shown without activation so that the focus stays on the picker; losing it would close
        // the calendar through WM_KILLFOCUS.
        ShowWindow(calendar, SW_SHOWNOACTIVATE);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// The user picked a date: the time of day stays; the parent hears only of a real change.
void Pick(HWND hwnd, Picker& p, const SYSTEMTIME& day)
{
    SYSTEMTIME next = p.time;
    next.wYear = day.wYear;
    next.wMonth = day.wMonth;
    next.wDay = day.wDay;
    next.wDayOfWeek = static_cast<WORD>(DayOfWeek(day.wYear, day.wMonth, day.wDay));
    // Compared before `time` is overwritten. Picking the stored day still counts as a change when
    // the picker showed no date.
    const bool changed = p.none || !SameDate(next, p.time);
    p.time = next;
    p.none = false;
    Refresh(hwnd, p);
    CloseUp(hwnd, p);
    // CloseUp has notified the parent, which may have destroyed the picker. `p` is still valid
    // then, but there is no control left to report for.
    if (!changed || !g_pickers.Find(hwnd)) return;
    NMDATETIMECHANGE nm;
    nm.dwFlags = GDT_VALID;
    nm.st = p.time;
    SendNotify(hwnd, DTN_DATETIMECHANGE, &nm.nmhdr);
}

LRESULT KeyDown(HWND hwnd, Picker& p, WPARAM key)
{
    if (p.calendar) {
        if (key == VK_ESCAPE) {
            CloseUp(hwnd, p);
        } else if (key == VK_RETURN) {
            SYSTEMTIME day;
            if (SendMessageW(p.calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&day))) Pick(hwnd, p, day);
        } else {
            // The focus is on the picker while the calendar is open, so the other keys are passed
            // on to move the calendar's selection.
            SendMessageW(p.calendar, WM_KEYDOWN, key, 0);
        }
        return 0;
    }
    if (key == VK_F4) DropDown(hwnd, p);
    return 0;
}

// Returns false and leaves the state untouched when the request is refused. A change made here
// sends no DTN_DATETIMECHANGE; only Pick does.
bool SetTime(HWND hwnd, Picker& p, WPARAM flag, const SYSTEMTIME* st)
{
    if (flag == GDT_NONE) {
        if (!(StyleOf(hwnd) & DTS_SHOWNONE)) return false;
        p.none = true;
    } else if (flag == GDT_VALID) {
        // Both halves must be valid, even if the format shows only the date or only the time.
        if (!st || !IsValidDate(*st) || !IsValidTime(*st)) return false;
        p.time = *st;
        // The day of week is worked out from the date, so the caller's value does not matter.
        p.time.wDayOfWeek = static_cast<WORD>(DayOfWeek(st->wYear, st->wMonth, st->wDay));
        p.none = false;
    } else {
        return false;
    }
    Refresh(hwnd, p);
    return true;
}

LRESULT DatetimeHandle(HWND hwnd, Picker& p, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: Refresh(hwnd, p); return 0;
    case WM_PAINT: Paint(hwnd, p); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        // The text follows the date; only the picker itself sets it.
        return p.settingText ? DefWindowProcW(hwnd, msg, wp, lp) : FALSE;
    case WM_SETFONT:
        p.font = HFONT(static_cast<std::uint32_t>(wp));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(p.font.value);
    // Asks a dialog to leave arrow keys and characters to the picker instead of using them for
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_KILLFOCUS: CloseUp(hwnd, p); return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        const POINT pt { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) };
        const RECT button = ButtonRect(hwnd);
        if (!HasDropButton(hwnd) || !PtInRect(&button, pt)) return 0;
        if (p.calendar) CloseUp(hwnd, p);
        else DropDown(hwnd, p);
        return 0;
    }
    case WM_KEYDOWN: return KeyDown(hwnd, p, wp);
    case WM_SYSKEYDOWN:
        if (wp == VK_DOWN) {
            DropDown(hwnd, p);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        // Only the picker's own open calendar counts.
        if (hdr && hdr->hwndFrom == p.calendar && hdr->code == MCN_SELECT) Pick(hwnd, p, reinterpret_cast<NMSELCHANGE*>(lp)->stSelStart);
        return 0;
    }
    case WM_DESTROY: {
        // Unlike CloseUp, this sends no DTN_CLOSEUP, as the picker itself is going away.
        HWND calendar = p.calendar;
        p.calendar = HWND();
        if (calendar) DestroyWindow(calendar);
        return 0;
    }
    case DTM_GETSYSTEMTIME: {
        auto* out = reinterpret_cast<SYSTEMTIME*>(lp);
        if (!out) return static_cast<LRESULT>(GDT_ERROR);
        // The caller's buffer is left unwritten when there is no date.
        if (p.none) return GDT_NONE;
        *out = p.time;
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: return SetTime(hwnd, p, wp, reinterpret_cast<const SYSTEMTIME*>(lp)) ? TRUE : FALSE;
    case DTM_SETFORMATW:
        // A null or empty format brings back the one the style selects. The text is copied, so the
        // caller's buffer need not outlive the call.
        p.format = lp ? reinterpret_cast<const wchar_t*>(lp) : L"";
        Refresh(hwnd, p);
        return TRUE;
    case DTM_GETMONTHCAL: return static_cast<LRESULT>(p.calendar.value);
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

LRESULT DateTimeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_pickers, hwnd, msg, wp, lp, DatetimeHandle); }

}  // namespace platform::controls
