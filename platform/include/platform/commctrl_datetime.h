// The date and time picker ("SysDateTimePick32") and the month calendar ("SysMonthCal32"):
// styles, messages and notifications. Included from commctrl.h.
#pragma once

#include "platform/winuser.h"

// Defines the message interface of two related controls: a calendar that shows months, and a
// picker that holds one date or time. Callers create them by class name, exchange SYSTEMTIME
// values through messages, and learn of changes from records that begin with an NMHDR. The
// picker's DTM_GETMONTHCAL links the two by giving access to its calendar.
#define DATETIMEPICK_CLASSW L"SysDateTimePick32"
#define MONTHCAL_CLASSW L"SysMonthCal32"

using LPSYSTEMTIME = SYSTEMTIME*;

// ---- Month calendar -------------------------------------------------------------------------
constexpr DWORD MCS_DAYSTATE = 0x0001;
constexpr DWORD MCS_MULTISELECT = 0x0002;
constexpr DWORD MCS_WEEKNUMBERS = 0x0004;
constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
constexpr DWORD MCS_NOTODAY = 0x0010;

constexpr UINT MCM_FIRST = 0x1000;
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;
constexpr UINT MCM_SETTODAY = MCM_FIRST + 12;
constexpr UINT MCM_GETTODAY = MCM_FIRST + 13;
constexpr UINT MCM_HITTEST = MCM_FIRST + 14;
constexpr UINT MCM_GETFIRSTDAYOFWEEK = MCM_FIRST + 16;

constexpr UINT MCN_SELCHANGE = static_cast<UINT>(-749);
constexpr UINT MCN_GETDAYSTATE = static_cast<UINT>(-747);
constexpr UINT MCN_SELECT = static_cast<UINT>(-746);

constexpr UINT MCHT_TITLE = 0x00010000;
constexpr UINT MCHT_CALENDAR = 0x00020000;
// Equals MCHT_TITLE | MCHT_CALENDAR numerically, so areas have to be compared as whole values
// instead of tested bit by bit.
constexpr UINT MCHT_TODAYLINK = 0x00030000;
constexpr UINT MCHT_NEXT = 0x01000000;
constexpr UINT MCHT_PREV = 0x02000000;
constexpr UINT MCHT_NOWHERE = 0x00000000;
// Built from area, direction and part: 0x00010000 | 0x01000000 | 0x0003 is 0x01010003. The
// direction bit separates it from the previous-month button, 0x02010003.
constexpr UINT MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 0x0003;
constexpr UINT MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 0x0003;
constexpr UINT MCHT_CALENDARDATE = MCHT_CALENDAR | 0x0001;
constexpr UINT MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT;
constexpr UINT MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV;
constexpr UINT MCHT_CALENDARDAY = MCHT_CALENDAR | 0x0002;

// cbSize is preset to the record's size; the caller supplies pt, and uHit and st carry the answer.
// st is meaningful only for hits that fall on a date.
struct MCHITTESTINFO {
    UINT cbSize { sizeof(MCHITTESTINFO) };
    POINT pt;
    UINT uHit { 0 };
    SYSTEMTIME st;
};

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
using NMSELECT = NMSELCHANGE;

// ---- Date and time picker -------------------------------------------------------------------
constexpr DWORD DTS_UPDOWN = 0x0001;
constexpr DWORD DTS_SHOWNONE = 0x0002;
constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
// Includes the DTS_LONGDATEFORMAT bit (0x4), just as DTS_TIMEFORMAT (0x9) includes DTS_UPDOWN
// (0x1). Check for the combined values before the single bits.
constexpr DWORD DTS_SHORTDATECENTURYFORMAT = 0x000C;
constexpr DWORD DTS_TIMEFORMAT = 0x0009;
constexpr DWORD DTS_APPCANPARSE = 0x0010;
constexpr DWORD DTS_RIGHTALIGN = 0x0020;

// The same base as MCM_FIRST, so 0x1001 is DTM_GETSYSTEMTIME to a picker and MCM_GETCURSEL to a
// calendar.
constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1;
constexpr UINT DTM_SETSYSTEMTIME = DTM_FIRST + 2;
constexpr UINT DTM_GETMONTHCAL = DTM_FIRST + 8;
constexpr UINT DTM_SETFORMATW = DTM_FIRST + 50;

constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
// Success is zero here, so a plain truth test on the result reads backwards. GDT_NONE means that
// no date is chosen, as DTS_SHOWNONE permits.
constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

constexpr UINT DTN_FIRST2 = static_cast<UINT>(-753);
constexpr UINT DTN_CLOSEUP = DTN_FIRST2;
constexpr UINT DTN_DROPDOWN = DTN_FIRST2 - 1;
// Counts down from -753 to -759.
constexpr UINT DTN_DATETIMECHANGE = DTN_FIRST2 - 6;

// Look at dwFlags before st: with GDT_NONE there is no date to read.
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags { 0 };
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
