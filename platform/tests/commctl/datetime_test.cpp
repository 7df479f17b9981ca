// The date picker and the month calendar: formats, the drop-down, picking and cancelling,
// the calendar as a dialog control, and invalid dates.
#include "commctl_fixture.h"

namespace cctest {
namespace {

// Nothing is range-checked, so tests can build impossible dates such as month 13. The day of the
// week is not filled in; where a test expects one, the control has worked it out.
SYSTEMTIME Date(int y, int m, int d, int hour = 0, int minute = 0, int second = 0)
{
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    return st;
}

// The zeroed buffer makes a failed read come out as an empty string. Text beyond 127 characters
// would be cut.
std::wstring WindowText(HWND hwnd)
{
    wchar_t text[128] {};
    GetWindowTextW(hwnd, text, 128);
    return text;
}

// Drives a picker the way a program and a user would: messages set and read the date, while clicks
// and keys work the drop-down. Notifications reach the dialog and are read back from the shared
// log.
class DatePickerTest : public CommonControlTest {
protected:
    // The dialog is laid out in dialog units, so the picker is then moved to a fixed pixel
    // rectangle. Gives a null handle if the dialog could not be made, which callers must check.
    HWND MakePicker(DWORD style)
    {
        HWND dlg = Dialog(DATETIMEPICK_CLASSW, style, 100, 14);
        if (!dlg) return HWND();
        HWND picker = GetDlgItem(dlg, 100);
        MoveWindow(picker, 20, 10, 160, 22, TRUE);
        hl::PumpUntilIdle();
        return picker;
    }

    static bool Set(HWND picker, SYSTEMTIME st)
    {
        // SendMessageW returns only after the control has handled the message, so the address of
        // the local copy stays valid for long enough.
        return SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)) != 0;
    }

    // Meant for a picker that holds a date: any other state fails the test here, though the
    // structure is still returned.
    static SYSTEMTIME Get(HWND picker)
    {
        SYSTEMTIME st;
        EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), static_cast<LRESULT>(GDT_VALID));
        return st;
    }

    // Null while the drop-down is closed, so it also serves as the test for whether it is open.
    static HWND Calendar(HWND picker) { return HWND(static_cast<std::uint32_t>(SendMessageW(picker, DTM_GETMONTHCAL, 0, 0))); }

    static void OpenDropDown(HWND picker)
    {
        RECT c;
        GetClientRect(picker, &c);
        // A second on the test clock separates this click from an earlier one by more than the
        // usual double-click time of 500 ms.
        hl::AdvanceClock(1000);
        // Four pixels in from the right edge, at half height, falls on the drop-down button.
        ClickAt(picker, c.right - 4, c.bottom / 2);
    }

    // The point of the calendar's client area that shows `day`.
    static bool FindDay(HWND calendar, const SYSTEMTIME& day, POINT& out)
    {
        RECT c;
        GetClientRect(calendar, &c);
        // Asks the calendar itself what lies under each point of a two-pixel grid, so the search
        // does not depend on cell sizes or on where the month starts.
        for (int y = 0; y < c.bottom; y += 2)
            for (int x = 0; x < c.right; x += 2) {
                MCHITTESTINFO info;
                info.pt = POINT { x, y };
                const auto hit = static_cast<UINT>(SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
                // The whole mask is compared because MCHT_CALENDARDATE shares a bit with other
                // parts of the calendar. Extra bits are allowed, so days of the neighbouring
                // months shown in the grid match too.
                if ((hit & MCHT_CALENDARDATE) == MCHT_CALENDARDATE && info.st.wYear == day.wYear && info.st.wMonth == day.wMonth &&
                    info.st.wDay == day.wDay) {
                    // The first hit lies at the cell's top left corner; two pixels further in is
                    // clear of the border.
                    out = POINT { x + 2, y + 2 };
                    return true;
                }
            }
        return false;
    }
};

TEST_F(DatePickerTest, FormatsShowTheDateAsTheWindowText)
{
    struct Case {
        DWORD style;
        const wchar_t* format;
        const wchar_t* shown;
    };
    // One moment, 13:05:09 on 29 February 2024, is shown in each format. In the last case quoted
    // text is copied as it stands and a doubled quote gives a single one, so only the final d,
    // outside the quotes, becomes 29.
    const Case cases[] = {
        { DTS_SHORTDATEFORMAT, nullptr, L"2024/2/29" },
        { DTS_LONGDATEFORMAT, nullptr, L"2024年2月29日" },
        { DTS_TIMEFORMAT, nullptr, L"13:05:09" },
        { DTS_SHORTDATEFORMAT, L"yyyy-MM-dd", L"2024-02-29" },
        { DTS_SHORTDATEFORMAT, L"dddd ddd yy MMM MMMM hh:mm tt", L"星期四 周四 24 2月 二月 01:05 下午" },
        { DTS_SHORTDATEFORMAT, L"'Day ''d'' is' d", L"Day 'd' is 29" },
    };
    for (const Case& c : cases) {
        HWND picker = MakePicker(c.style);
        ASSERT_TRUE(picker);
        if (c.format) {
            EXPECT_TRUE(SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(c.format)));
        }
        ASSERT_TRUE(Set(picker, Date(2024, 2, 29, 13, 5, 9)));
        EXPECT_EQ(WindowText(picker), c.shown);
        // Reading back gives the full date and time even where the format shows only a part. The
        // weekday was not supplied, so the 4 comes from the picker.
        const SYSTEMTIME back = Get(picker);
        EXPECT_EQ(back.wYear, 2024);
        EXPECT_EQ(back.wMonth, 2);
        EXPECT_EQ(back.wDay, 29);
        EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
        EXPECT_EQ(back.wHour, 13);
        // The text is the picker's own.
        SetWindowTextW(picker, L"other");
        EXPECT_EQ(WindowText(picker), c.shown);
    }
    // The picker of the last case still has its custom format, which makes the reset visible.
    HWND picker = GetDlgItem(m_dialogs.back(), 100);
    EXPECT_EQ(ClassOf(picker), L"SysDateTimePick32");
    EXPECT_TRUE(SendMessageW(picker, DTM_SETFORMATW, 0, 0));  // back to the style's format
    EXPECT_EQ(WindowText(picker), L"2024/2/29");
}

TEST_F(DatePickerTest, DropDownPicksADayByClickAndEscapeLeavesItUnchanged)
{
    HWND picker = MakePicker(DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN);
    ASSERT_TRUE(picker);
    SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"yyyy-MM-dd"));
    // The time is set although the format hides it, so that the pick below can show it is kept.
    ASSERT_TRUE(Set(picker, Date(2024, 2, 29, 9, 30)));
    EXPECT_EQ(WindowText(picker), L"2024-02-29");

    OpenDropDown(picker);
    HWND calendar = Calendar(picker);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(ClassOf(calendar), L"SysMonthCal32");
    EXPECT_EQ(Notes(DTN_DROPDOWN).size(), 1u);
    RECT pr, cr;
    GetWindowRect(picker, &pr);
    GetWindowRect(calendar, &cr);
    EXPECT_EQ(cr.right, pr.right);  // right-aligned under the picker
    EXPECT_EQ(cr.top, pr.bottom);
    // The calendar opens on the picker's own date.
    SYSTEMTIME shown;
    ASSERT_TRUE(SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown)));
    EXPECT_EQ(shown.wDay, 29);

    POINT day {};
    ASSERT_TRUE(FindDay(calendar, Date(2024, 3, 1), day));  // shown after February's last week
    ClickAt(calendar, day.x, day.y);
    const auto changes = Notes(DTN_DATETIMECHANGE);
    // One click must do it all: report a single change, close the calendar, send one close-up
    // notice and give the focus back to the picker.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].time.wMonth, 3);
    EXPECT_EQ(changes[0].time.wDay, 1);
    EXPECT_EQ(changes[0].time.wHour, 9);  // the time of day stays
    EXPECT_EQ(WindowText(picker), L"2024-03-01");
    EXPECT_FALSE(IsWindow(calendar));
    EXPECT_FALSE(Calendar(picker));
    EXPECT_EQ(Notes(DTN_CLOSEUP).size(), 1u);
    EXPECT_EQ(GetFocus(), picker);

    OpenDropDown(picker);
    ASSERT_TRUE(Calendar(picker));
    // Right and Down move the calendar from 1 to 2 and then 9 March, but Escape drops that: the
    // text stays and the change count is still the one from the click.
    hl::PressKey(VK_RIGHT);
    hl::PressKey(VK_DOWN);
    hl::PressKey(VK_ESCAPE);
    hl::PumpUntilIdle();
    EXPECT_FALSE(Calendar(picker));
    EXPECT_EQ(WindowText(picker), L"2024-03-01");
    EXPECT_EQ(Notes(DTN_DATETIMECHANGE).size(), 1u);

    // Return takes the calendar's day.
    OpenDropDown(picker);
    // The calendar starts again from 1 March, not from the abandoned 9 March, so one step right
    // gives 2 March.
    hl::PressKey(VK_RIGHT);
    hl::PressKey(VK_RETURN);
    hl::PumpUntilIdle();
    EXPECT_EQ(WindowText(picker), L"2024-03-02");
    EXPECT_EQ(Notes(DTN_DATETIMECHANGE).size(), 2u);
}

TEST_F(DatePickerTest, InvalidDatesAreRefused)
{
    HWND picker = MakePicker(DTS_SHORTDATEFORMAT);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(Set(picker, Date(2024, 2, 29)));
    // One fault each: 29 February outside a leap year, year 0, month 13, 31 April, day 0, hour 24
    // and minute 60.
    const SYSTEMTIME bad[] = { Date(2023, 2, 29), Date(0, 1, 1), Date(2024, 13, 1), Date(2024, 4, 31), Date(2024, 1, 0),
                               Date(2024, 1, 1, 24), Date(2024, 1, 1, 0, 60) };
    for (const SYSTEMTIME& st : bad) EXPECT_FALSE(Set(picker, st)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    // A refused date leaves the one set before it in place.
    EXPECT_EQ(WindowText(picker), L"2024/2/29");
    // The picker also refuses a valid flag without a date, and a flag it does not know.
    EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, 0));
    EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // needs DTS_SHOWNONE
    EXPECT_FALSE(SendMessageW(picker, DTM_SETSYSTEMTIME, 7, 0));
    EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, 0), static_cast<LRESULT>(GDT_ERROR));

    // With DTS_SHOWNONE the empty state is allowed: reading reports GDT_NONE and the text is
    // blank.
    HWND none = MakePicker(DTS_SHOWNONE);
    ASSERT_TRUE(none);
    EXPECT_TRUE(SendMessageW(none, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    SYSTEMTIME st;
    EXPECT_EQ(SendMessageW(none, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), static_cast<LRESULT>(GDT_NONE));
    EXPECT_EQ(WindowText(none), L"");
}

TEST_F(DatePickerTest, MonthCalendarWorksAsADialogControl)
{
    HWND dlg = Dialog(MONTHCAL_CLASSW, 0, 150, 120);
    ASSERT_TRUE(dlg);
    HWND calendar = GetDlgItem(dlg, 100);
    ASSERT_TRUE(calendar);
    EXPECT_EQ(ClassOf(calendar), L"SysMonthCal32");
    SYSTEMTIME day = Date(2024, 2, 29);
    ASSERT_TRUE(SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
    SYSTEMTIME back;
    ASSERT_TRUE(SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wDayOfWeek, 4);
    // A refused selection returns zero, and so does asking for the selection without somewhere to
    // put it.
    for (SYSTEMTIME bad : { Date(2023, 2, 29), Date(0, 1, 1), Date(2024, 0, 5) })
        EXPECT_FALSE(SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
    EXPECT_FALSE(SendMessageW(calendar, MCM_GETCURSEL, 0, 0));

    // The next-month arrow keeps the day where it can and reports the change.
    MCHITTESTINFO info;
    info.pt = POINT { 10, 10 };
    RECT need;
    // The calendar's minimum width locates the right end of its title bar, where the arrow sits.
    // The hit test confirms the spot before the click, so a changed layout fails there and not in
    // the date checks.
    ASSERT_TRUE(SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
    info.pt = POINT { need.right - 12, 12 };
    ASSERT_EQ(static_cast<UINT>(SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))), MCHT_TITLEBTNNEXT);
    ClickAt(calendar, info.pt.x, info.pt.y);
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&back));
    // March has a 29th, so only the month changes.
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 29);
    // Moving by the arrow counts as a changed selection but not as the user choosing a day, so
    // MCN_SELECT stays absent.
    ASSERT_EQ(Notes(MCN_SELCHANGE).size(), 1u);
    EXPECT_TRUE(Notes(MCN_SELECT).empty());
    day = Date(2024, 1, 31);
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    hl::PressKey(VK_NEXT);  // a month on from 31 January ends on February's last day
    hl::PumpUntilIdle();
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    // Down moves one week: seven days after 29 February is 7 March.
    hl::PressKey(VK_DOWN);
    hl::PumpUntilIdle();
    SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.wMonth, 3);
    EXPECT_EQ(back.wDay, 7);
}

}  // namespace
}  // namespace cctest
