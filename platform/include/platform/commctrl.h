// The common controls of this layer: up-down and progress controls, and the class names of
// the standard controls.
#pragma once

#include "platform/winuser.h"

// Gives callers and controls the shared vocabulary of window messages: class names to create a
// control, style bits, message numbers to send to it, and the notification codes and records it
// sends back to its parent. A record starts with an NMHDR, directly or through a nested record, so
// a parent reads the code first and then casts to the fuller type. The closing includes bring in
// the larger controls, but not commctrl_tab.h, which a user of the tab messages includes
// separately, while the tab notices and TCITEMW live here.
#define WC_BUTTONW L"Button"
#define WC_STATICW L"Static"
#define WC_EDITW L"Edit"
#define WC_LISTBOXW L"ListBox"
#define WC_COMBOBOXW L"ComboBox"
#define WC_SCROLLBARW L"ScrollBar"
#define UPDOWN_CLASSW L"msctls_updown32"
#define PROGRESS_CLASSW L"msctls_progress32"

struct INITCOMMONCONTROLSEX {
    // Filled in by default, so a caller only has to set dwICC.
    DWORD dwSize { sizeof(INITCOMMONCONTROLSEX) };
    DWORD dwICC { 0 };
};
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;
// A mask of the low eight bits: it covers ICC_UPDOWN_CLASS (0x10) and ICC_PROGRESS_CLASS (0x20),
// but not ICC_STANDARD_CLASSES (0x4000).
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
// The classes are built in; kept for callers that ask for them.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- Up-down --------------------------------------------------------------------------------
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
// In Windows the older UDM_SETRANGE packs both bounds into 16-bit halves of one parameter; the 32
// forms carry each bound as a full int, so larger ranges need them.
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

// How many rows an open combo box list shows at least (30 unless set), whatever its template asks.
constexpr UINT CBM_FIRST = 0x1700;
constexpr UINT CB_SETMINVISIBLE = CBM_FIRST + 1;
constexpr UINT CB_GETMINVISIBLE = CBM_FIRST + 2;

// Notification codes are negative numbers held as unsigned. -721 becomes 0xFFFFFD2F, and
// subtracting 1 below gives 0xFFFFFD2E, which is -722. Compare them as UINT, not with a signed or
// wider value.
constexpr UINT UDN_FIRST = static_cast<UINT>(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

// In the Windows protocol this arrives before the position changes: iPos is the current value and
// iDelta the proposed step, so 5 and -1 announce a move to 4. A non-zero answer refuses it.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos { 0 };
    int iDelta { 0 };
};

// ---- Progress -------------------------------------------------------------------------------
constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

// Numbers from WM_USER up are private to a window class. WM_USER + 1 means PBM_SETRANGE to a
// progress bar but TB_ENABLEBUTTON to a toolbar, so the message has to go to the right kind of
// window.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_DELTAPOS = WM_USER + 3;
constexpr UINT PBM_SETSTEP = WM_USER + 4;
constexpr UINT PBM_STEPIT = WM_USER + 5;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr UINT PBM_SETBARCOLOR = WM_USER + 9;
// Lies outside the WM_USER run, so it does not continue the numbering above.
constexpr UINT PBM_SETBKCOLOR = 0x2001;

struct PBRANGE {
    int iLow { 0 };
    int iHigh { 0 };
};

// ---- Notifications and custom drawing shared by the common controls -----------------------
constexpr UINT NM_FIRST = 0;
// Subtracting from an unsigned zero wraps by definition: this is 0xFFFFFFFF, and NM_CUSTOMDRAW
// below is 0xFFFFFFF4, the unsigned form of -12.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_LDOWN = NM_FIRST - 20;

constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
// The low part is a stage number, not a set of flags: 3 equals CDDS_PREPAINT | CDDS_POSTPAINT.
// Compare the whole stage with ==, since a bit test for prepaint would also match pre-erase.
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_ITEMPREERASE = CDDS_ITEM | CDDS_PREERASE;
constexpr DWORD CDDS_ITEMPOSTERASE = CDDS_ITEM | CDDS_POSTERASE;
// Combined with an item stage for a single cell: CDDS_ITEMPREPAINT | CDDS_SUBITEM is 0x00030001. A
// switch on the stage needs a separate case for that value.
constexpr DWORD CDDS_SUBITEM = 0x00020000;

constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;

constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_DOERASE = 0x00000008;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
// Has the same value as CDRF_NOTIFYITEMDRAW on purpose of the protocol: the stage being answered
// tells them apart. Returned at CDDS_PREPAINT it asks for item notices, at CDDS_ITEMPREPAINT for
// cell notices.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;

// The base record of custom drawing. dwDrawStage has to be read first, because it decides whether
// the item fields describe anything; the handler's return value is one of the CDRF_ values.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    DWORD dwDrawStage { 0 };
    HDC hdc;
    RECT rc;
    DWORD_PTR dwItemSpec { 0 };
    UINT uItemState { 0 };
    LPARAM lItemlParam { 0 };
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// The common record must stay the first member, here and in the tree and toolbar variants, so that
// one lParam pointer can be read as NMHDR, NMCUSTOMDRAW or this type.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText { 0 };
    COLORREF clrTextBk { 0 };
    int iSubItem { 0 };
    DWORD dwItemType { 0 };
    COLORREF clrFace { 0 };
    int iIconEffect { 0 };
    int iIconPhase { 0 };
    int iPartId { 0 };
    int iStateId { 0 };
    RECT rcText;
    UINT uAlign { 0 };
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText { 0 };
    COLORREF clrTextBk { 0 };
    int iLevel { 0 };
};
using LPNMTVCUSTOMDRAW = NMTVCUSTOMDRAW*;

// Carries pens, brushes and colours that a handler can change for the drawing that follows, beside
// the shared part in nmcd.
struct NMTBCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    HBRUSH hbrMonoDither;
    HBRUSH hbrLines;
    HPEN hpenLines;
    COLORREF clrText { 0 };
    COLORREF clrMark { 0 };
    COLORREF clrTextHighlight { 0 };
    COLORREF clrBtnFace { 0 };
    COLORREF clrBtnHighlight { 0 };
    COLORREF clrHighlightHotTrack { 0 };
    RECT rcText;
    int nStringBkMode { 0 };
    int nHLStringBkMode { 0 };
    int iListGap { 0 };
};
using LPNMTBCUSTOMDRAW = NMTBCUSTOMDRAW*;

// The mouse notifications of toolbars (NM_LDOWN, NM_CLICK): the button's command id and the point.
struct NMMOUSE {
    NMHDR hdr;
    DWORD_PTR dwItemSpec { 0 };
    DWORD_PTR dwItemData { 0 };
    POINT pt;
    LPARAM dwHitInfo { 0 };
};
using LPNMMOUSE = NMMOUSE*;

// Styles every common control shares.
constexpr DWORD CCS_TOP = 0x00000001;
constexpr DWORD CCS_NOMOVEY = 0x00000002;
// Equals CCS_TOP | CCS_NOMOVEY, so testing only the CCS_TOP bit also matches a bottom-aligned bar.
// Mask with 0x3 and compare.
constexpr DWORD CCS_BOTTOM = 0x00000003;
constexpr DWORD CCS_NORESIZE = 0x00000004;
constexpr DWORD CCS_NOPARENTALIGN = 0x00000008;
constexpr DWORD CCS_ADJUSTABLE = 0x00000020;
constexpr DWORD CCS_NODIVIDER = 0x00000040;

// The notices and records of tab controls: the built-in one (commctrl_tab.h) and the project's own.
constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr UINT TCIF_STATE = 0x0010;

// mask tells which fields take part, from the TCIF_ bits; fields whose bit is clear are not meant
// to be used. When text is read back, pszText is the caller's buffer and cchTextMax its size in
// characters.
struct TCITEMW {
    UINT mask { 0 };
    DWORD dwState { 0 };
    DWORD dwStateMask { 0 };
    LPWSTR pszText { nullptr };
    int cchTextMax { 0 };
    // -1 stands for no image, because 0 is a valid index into an image list.
    int iImage { -1 };
    LPARAM lParam { 0 };
};
using LPTCITEMW = TCITEMW*;

// Where a point falls on a tab strip.
constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMICON = 0x0002;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
// Either part of a tab counts, so test it with a non-zero &, not with ==: a hit on the label alone
// gives 0x0004, not 0x0006.
constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

// The caller fills pt, and the hit test answers through flags as well as through the message's
// result.
struct TCHITTESTINFO {
    POINT pt {};
    UINT flags { 0 };
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

// The list, tree, bar and date controls.
#include "platform/commctrl_listview.h"
#include "platform/commctrl_treeview.h"
#include "platform/commctrl_toolbar.h"
#include "platform/commctrl_datetime.h"
#include "platform/commctrl_tooltip.h"
