// The month calendar ("SysMonthCal32"): one month of days under a title with arrows, the
// selected day and today, weeks starting on Monday as in the Chinese locale. It serves as a
// dialog control and as the date picker's drop-down.
#include <algorithm>
#include <string>

#include "common_controls_internal.h"

namespace platform::controls {
namespace {

constexpr int kCalendarMargin = 4;
// Six rows make 42 cells. At most seven days come before the first of the month and a month has at
// most 31, so 38 cells are the most it needs and the shown month never runs off the grid.
constexpr int kRows = 6;
const wchar_t* const kWeekdays[] = { L"一", L"二", L"三", L"四", L"五", L"六", L"日" };

// The declaration order matters: year and month are initialised from selected, so selected has to
// stay above them. Later changes of the shown month go through Show; setting selected alone leaves
// the view behind.
struct Calendar {
    SYSTEMTIME selected { Today() };
    SYSTEMTIME today { Today() };
    int year { selected.wYear };  // the month shown
    int month { selected.wMonth };
    HFONT font;
    // Set in WM_CREATE for a popup only; while it is empty, NotifySelection reports to the
    // window's parent.
    HWND owner;  // a date picker's drop-down reports to the picker, not to its window parent
};

// Pixel layout in client coordinates, worked out afresh for painting, hit-testing and the minimum
// size, so the three agree. prev and next lie inside title.
struct Metrics {
    int cellW { 0 };
    int cellH { 0 };
    RECT title;
    RECT prev;
    RECT next;
    RECT weekdays;
    RECT grid;
    RECT today;
};

SharedStateTable<Calendar> g_calendars;

// Stacks the parts downwards, each placed from the bottom of the one above, so a change of one
// height moves everything below it. If "00" is 14 pixels wide, cells are 26 wide and the grid runs
// from x = 4 to 186.
Metrics MetricsOf(HWND hwnd, const Calendar& c)
{
    HDC dc = GetDC(hwnd);
    auto old = SelectObject(dc, c.font ? c.font : DefaultControlFont());
    Metrics m;
    m.cellW = TextWidth(dc, L"00") + 12;
    m.cellH = FontLineHeight(c.font) + 6;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    const int width = 7 * m.cellW;
    m.title = RECT { kCalendarMargin, kCalendarMargin, kCalendarMargin + width, kCalendarMargin + m.cellH + 4 };
    m.prev = RECT { m.title.left, m.title.top, m.title.left + m.cellW, m.title.bottom };
    m.next = RECT { m.title.right - m.cellW, m.title.top, m.title.right, m.title.bottom };
    m.weekdays = RECT { kCalendarMargin, m.title.bottom + 2, kCalendarMargin + width, m.title.bottom + 2 + m.cellH };
    m.grid = RECT { kCalendarMargin, m.weekdays.bottom + 2, kCalendarMargin + width, m.weekdays.bottom + 2 + kRows * m.cellH };
    const bool showToday = !(StyleOf(hwnd) & MCS_NOTODAY);
    // With MCS_NOTODAY the rectangle has no height: PtInRect never hits it, and its bottom still
    // marks the end of the content for MCM_GETMINREQRECT.
    m.today = RECT { kCalendarMargin, m.grid.bottom + 2, kCalendarMargin + width, m.grid.bottom + 2 + (showToday ? m.cellH : 0) };
    return m;
}

// The first day in the grid: the Monday on or before the first of the month, a full week
// earlier when the month begins on a Monday, so the previous month always shows.
SYSTEMTIME GridStart(const Calendar& c)
{
    SYSTEMTIME first;
    first.wYear = static_cast<WORD>(c.year);
    first.wMonth = static_cast<WORD>(c.month);
    first.wDay = 1;
    // DayOfWeek counts from Sunday as 0; adding 6 modulo 7 makes Monday 0 and Sunday 6. A month
    // starting on a Wednesday gives (3 + 6) % 7 = 2, so the grid opens two days earlier.
    int offset = (DayOfWeek(c.year, c.month, 1) + 6) % 7;
    if (offset == 0) offset = 7;
    return AddDays(first, -offset);
}

RECT CellRect(const Metrics& m, int index)
{
    const int row = index / 7, column = index % 7;
    const int x = m.grid.left + column * m.cellW, y = m.grid.top + row * m.cellH;
    return RECT { x, y, x + m.cellW, y + m.cellH };
}

std::wstring TitleText(const Calendar& c) { return std::to_wstring(c.year) + L"年" + std::to_wstring(c.month) + L"月"; }

std::wstring TodayText(const SYSTEMTIME& t)
{
    return L"今天: " + std::to_wstring(t.wYear) + L"/" + std::to_wstring(t.wMonth) + L"/" + std::to_wstring(t.wDay);
}

void DrawArrow(HDC dc, const RECT& r, bool left)
{
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    POINT tri[3];
    if (left) tri[0] = { cx + 3, cy - 5 }, tri[1] = { cx + 3, cy + 5 }, tri[2] = { cx - 2, cy };
    else tri[0] = { cx - 3, cy - 5 }, tri[1] = { cx - 3, cy + 5 }, tri[2] = { cx + 2, cy };
    auto oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    auto oldBrush = SelectObject(dc, SysBrush(COLOR_BTNTEXT));
    Polygon(dc, tri, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void Paint(HWND hwnd, const Calendar& c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // The whole client area is filled here because WM_ERASEBKGND erases nothing.
    FillRect(dc, &client, SysBrush(COLOR_WINDOW));
    auto oldFont = SelectObject(dc, c.font ? c.font : DefaultControlFont());
    SetBkMode(dc, TRANSPARENT);
    const Metrics m = MetricsOf(hwnd, c);
    const UINT centred = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;

    FillRect(dc, &m.title, SysBrush(COLOR_BTNFACE));
    DrawArrow(dc, m.prev, true);
    DrawArrow(dc, m.next, false);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCellText(dc, TitleText(c), m.title, centred);

    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    for (int i = 0; i < 7; ++i) {
        RECT r { m.weekdays.left + i * m.cellW, m.weekdays.top, m.weekdays.left + (i + 1) * m.cellW, m.weekdays.bottom };
        DrawCellText(dc, kWeekdays[i], r, centred);
    }
    RECT rule { m.weekdays.left, m.weekdays.bottom, m.weekdays.right, m.weekdays.bottom + 1 };
    FillRect(dc, &rule, SysBrush(COLOR_GRAYTEXT));

    const SYSTEMTIME start = GridStart(c);
    for (int i = 0; i < kRows * 7; ++i) {
        const SYSTEMTIME day = AddDays(start, i);
        RECT r = CellRect(m, i);
        // The month number alone is enough: 42 consecutive days cannot reach the same month of
        // another year.
        const bool inMonth = day.wMonth == c.month;
        COLORREF colour = GetSysColor(inMonth ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        // The fill comes before today's frame, so a day that is both selected and today shows
        // both.
        if (SameDate(day, c.selected)) {
            FillRect(dc, &r, SysBrush(COLOR_HIGHLIGHT));
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (SameDate(day, c.today) && !(StyleOf(hwnd) & MCS_NOTODAYCIRCLE)) {
            HBRUSH red = CreateSolidBrush(RGB(192, 0, 0));
            FrameRect(dc, &r, red);
            DeleteObject(red);
        }
        SetTextColor(dc, colour);
        DrawCellText(dc, std::to_wstring(day.wDay), r, centred);
    }
    if (!(StyleOf(hwnd) & MCS_NOTODAY)) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawCellText(dc, TodayText(c.today), m.today, centred);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Maps a client point to a part of the calendar and, for a grid cell, to its date in st. Points in
// the margins or in the two-pixel gaps between parts end as MCHT_NOWHERE.
MCHITTESTINFO HitTest(HWND hwnd, const Calendar& c, POINT pt)
{
    MCHITTESTINFO info;
    info.pt = pt;
    const Metrics m = MetricsOf(hwnd, c);
    // The arrows are tested before the title because their rectangles lie within it; the other way
    // round they would never be hit.
    if (PtInRect(&m.prev, pt)) info.uHit = MCHT_TITLEBTNPREV;
    else if (PtInRect(&m.next, pt)) info.uHit = MCHT_TITLEBTNNEXT;
    else if (PtInRect(&m.title, pt)) info.uHit = MCHT_TITLE;
    else if (PtInRect(&m.weekdays, pt)) info.uHit = MCHT_CALENDARDAY;
    else if (PtInRect(&m.today, pt)) info.uHit = MCHT_TODAYLINK;
    else if (PtInRect(&m.grid, pt)) {
        // The reverse of CellRect. With cells of 26 by 20, a point 70 right of and 45 below the
        // grid's corner is in row 2, column 2: index 16.
        const int index = (pt.y - m.grid.top) / m.cellH * 7 + (pt.x - m.grid.left) / m.cellW;
        info.st = AddDays(GridStart(c), index);
        // Counting months as year * 12 + month keeps the order across a year's end: December gives
        // year * 12 + 12 and the next January one more.
        const int shown = c.year * 12 + c.month, hit = info.st.wYear * 12 + info.st.wMonth;
        info.uHit = hit < shown ? MCHT_CALENDARDATEPREV : hit > shown ? MCHT_CALENDARDATENEXT : MCHT_CALENDARDATE;
    } else {
        info.uHit = MCHT_NOWHERE;
    }
    return info;
}

LRESULT NotifySelection(HWND hwnd, UINT code, const SYSTEMTIME& st)
{
    // Start and end are the same, as the calendar selects a single day.
    NMSELCHANGE nm;
    nm.stSelStart = st;
    nm.stSelEnd = st;
    auto c = g_calendars.Find(hwnd);
    return SendNotifyTo(c && c->owner ? c->owner : GetParent(hwnd), hwnd, code, &nm.nmhdr);
}

void Show(HWND hwnd, Calendar& c, const SYSTEMTIME& st)
{
    c.year = st.wYear;
    c.month = st.wMonth;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The user moved the selection: the month follows, and the parent hears of it; `pick` also
// reports the day as chosen. The parent may destroy the calendar in between.
void Choose(HWND hwnd, Calendar& c, const SYSTEMTIME& st, bool pick)
{
    if (!IsValidDate(st)) return;
    // A copy, since st may refer to c.today; the day that is stored and reported has its time
    // cleared and its weekday worked out again.
    SYSTEMTIME day = st;
    day.wHour = day.wMinute = day.wSecond = day.wMilliseconds = 0;
    day.wDayOfWeek = static_cast<WORD>(DayOfWeek(day.wYear, day.wMonth, day.wDay));
    // Compared before selected is overwritten. A click on the day already selected sends only
    // MCN_SELECT, an arrow key only MCN_SELCHANGE, a click on another day both, in that order.
    const bool changed = !SameDate(day, c.selected);
    c.selected = day;
    Show(hwnd, c, day);
    if (changed) NotifySelection(hwnd, MCN_SELCHANGE, day);
    // The lookup tells whether the calendar outlived the first notification; c is not touched
    // after it.
    if (pick && g_calendars.Find(hwnd)) NotifySelection(hwnd, MCN_SELECT, day);
}

void Click(HWND hwnd, Calendar& c, POINT pt)
{
    if (GetFocus() != hwnd && !(StyleOf(hwnd) & WS_POPUP)) SetFocus(hwnd);
    const MCHITTESTINFO hit = HitTest(hwnd, c, pt);
    if (hit.uHit == MCHT_TITLEBTNPREV || hit.uHit == MCHT_TITLEBTNNEXT) {
        // An arrow moves the selection itself by a month, not only the view, and no MCN_SELECT
        // follows.
        const SYSTEMTIME next = AddMonths(c.selected, hit.uHit == MCHT_TITLEBTNPREV ? -1 : 1);
        Choose(hwnd, c, next, false);
    } else if ((hit.uHit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE) {
        Choose(hwnd, c, hit.st, true);
    } else if (hit.uHit == MCHT_TODAYLINK) {
        Choose(hwnd, c, c.today, true);
    }
}

void KeyDown(HWND hwnd, Calendar& c, WPARAM key)
{
    switch (key) {
    case VK_LEFT: Choose(hwnd, c, AddDays(c.selected, -1), false); break;
    case VK_RIGHT: Choose(hwnd, c, AddDays(c.selected, 1), false); break;
    case VK_UP: Choose(hwnd, c, AddDays(c.selected, -7), false); break;
    case VK_DOWN: Choose(hwnd, c, AddDays(c.selected, 7), false); break;
    case VK_PRIOR: Choose(hwnd, c, AddMonths(c.selected, -1), false); break;
    case VK_NEXT: Choose(hwnd, c, AddMonths(c.selected, 1), false); break;
    case VK_RETURN: NotifySelection(hwnd, MCN_SELECT, c.selected); break;
    default: break;
    }
}

LRESULT MonthcalHandle(HWND hwnd, Calendar& c, UINT msg, WPARAM wp, LPARAM lp)
{
    // lParam is a SYSTEMTIME only for the MCM messages that use st; for the others the pointer
    // must not be followed.
    auto* st = reinterpret_cast<SYSTEMTIME*>(lp);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        if (cs && (cs->style & WS_POPUP)) c.owner = HwndFrom(reinterpret_cast<std::uintptr_t>(cs->lpCreateParams));
        return 0;
    }
    case WM_PAINT: Paint(hwnd, c); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        c.font = HFONT(static_cast<std::uint32_t>(wp));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(c.font.value);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    // As a drop-down it never takes activation or focus from its picker.
    case WM_MOUSEACTIVATE: return (StyleOf(hwnd) & WS_POPUP) ? MA_NOACTIVATE : DefWindowProcW(hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN:
    // A double click counts as one more press, so quick clicks on an arrow lose no month.
    case WM_LBUTTONDBLCLK: Click(hwnd, c, POINT { GET_X_LPARAM(lp), GET_Y_LPARAM(lp) }); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, c, wp); return 0;
    case MCM_GETCURSEL:
        if (!st) return FALSE;
        *st = c.selected;
        return TRUE;
    // Follows the same steps as Choose but sends no notification.
    case MCM_SETCURSEL:
        if (!st || !IsValidDate(*st)) return FALSE;
        c.selected = *st;
        c.selected.wHour = c.selected.wMinute = c.selected.wSecond = c.selected.wMilliseconds = 0;
        c.selected.wDayOfWeek = static_cast<WORD>(DayOfWeek(st->wYear, st->wMonth, st->wDay));
        Show(hwnd, c, c.selected);
        return TRUE;
    case MCM_GETTODAY:
        if (!st) return FALSE;
        *st = c.today;
        return TRUE;
    case MCM_SETTODAY:
        c.today = st && IsValidDate(*st) ? *st : Today();
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case MCM_GETMINREQRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        const Metrics m = MetricsOf(hwnd, c);
        *r = RECT { 0, 0, m.grid.right + kCalendarMargin, m.today.bottom + kCalendarMargin };
        return TRUE;
    }
    case MCM_HITTEST: {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(lp);
        if (!info) return static_cast<LRESULT>(MCHT_NOWHERE);
        const MCHITTESTINFO hit = HitTest(hwnd, c, info->pt);
        info->uHit = hit.uHit;
        info->st = hit.st;
        return static_cast<LRESULT>(hit.uHit);
    }
    case MCM_GETFIRSTDAYOFWEEK: return MAKELONG(0, FALSE);  // Monday, the locale's own
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

// MonthcalHandle holds all the message cases; DispatchToState brings it the window's Calendar from
// g_calendars.
LRESULT MonthCalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DispatchToState(g_calendars, hwnd, msg, wp, lp, MonthcalHandle); }

}  // namespace platform::controls
