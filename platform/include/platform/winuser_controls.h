// The standard controls' styles, messages and notifications, scroll bars, the clipboard and
// input-method contexts. Included from winuser.h.
#pragma once

#include <string>

#include "platform/wintypes.h"

// ---- Buttons --------------------------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// The button kinds up to BS_TYPEMASK are consecutive numbers, not flags. BS_CHECKBOX (2) shares
// its bit with BS_AUTOCHECKBOX (3), so testing a single bit confuses the two.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
// Mask the style with this before comparing it with a button kind: 0x4009 & 0x000F gives 9,
// BS_AUTORADIOBUTTON with BS_NOTIFY stripped off.
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
// Both alignment bits together (BS_LEFT | BS_RIGHT), so a centred button also passes a bare test
// for either side. Compare all of 0x0300 instead.
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr DWORD BS_MULTILINE = 0x2000;
constexpr DWORD BS_NOTIFY = 0x4000;
constexpr DWORD BS_FLAT = 0x8000;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;

constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr WPARAM BST_INDETERMINATE = 0x0002;
// From here on the values are flags that BM_GETSTATE adds to the check state in the low two bits.
// A checked button held down reads 0x0005, so mask with 0x0003 before comparing with BST_CHECKED.
constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;

// Notification codes are WORDs because they travel in the high word of WM_COMMAND's wParam, with
// the control's id in the low word. The ranges of different controls overlap (STN_CLICKED is 0
// too), so a handler has to look at the id before the code.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_DISABLE = 4;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;

// ---- Owner drawing --------------------------------------------------------------------------
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
// The ODA values say why a draw is requested, while the ODS values below say what state to draw
// the item in. Both are bit sets, so test them with & and not with ==.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
// Hot-tracked item; list boxes never set it, as on Windows.
constexpr UINT ODS_HOTLIGHT = 0x0040;
// Set when the combo's selection field is being painted and not a row of its list. With nothing
// selected the item id can be -1 there, so check it before using it as an index.
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

constexpr UINT WM_DELETEITEM = 0x002D;
// Sent to the owner of a sorted owner-drawn control that keeps no strings, as the control then has
// nothing of its own to order items by. The answer is negative, zero or positive, like a string
// comparison.
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr UINT WM_IME_NOTIFY = 0x0282;

// ---- Statics --------------------------------------------------------------------------------
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_GRAYFRAME = 0x0008;
constexpr DWORD SS_WHITEFRAME = 0x0009;
constexpr DWORD SS_SIMPLE = 0x000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_OWNERDRAW = 0x000D;
constexpr DWORD SS_BITMAP = 0x000E;
constexpr DWORD SS_ETCHEDHORZ = 0x0010;
constexpr DWORD SS_ETCHEDVERT = 0x0011;
constexpr DWORD SS_ETCHEDFRAME = 0x0012;
// Static kinds need five bits, one more than buttons: with a 0x000F mask SS_ETCHEDFRAME (0x0012)
// would come out as 2, which is SS_RIGHT.
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
// Without this style a static sends its parent none of the STN codes.
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;
constexpr DWORD SS_SUNKEN = 0x1000;
constexpr DWORD SS_ENDELLIPSIS = 0x4000;
constexpr DWORD SS_PATHELLIPSIS = 0x8000;
constexpr DWORD SS_WORDELLIPSIS = 0xC000;
// The ellipsis styles form a two-bit field and not separate flags. SS_WORDELLIPSIS sets both bits,
// so mask first and then compare for equality.
constexpr DWORD SS_ELLIPSISMASK = 0xC000;

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD STN_ENABLE = 2;
constexpr WORD STN_DISABLE = 3;

// ---- Edits ----------------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
// Matters for a multiline edit in a dialog: without it Enter goes to the dialog's default button
// and does not start a new line.
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// The returned value packs start and end into 16 bits each, so long texts need the positions read
// through the two pointer parameters.
constexpr UINT EM_GETSEL = 0x00B0;
// A start of 0 with an end of -1 selects everything; a start of -1 drops the selection.
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
// The caller stores the buffer's size in characters in its first WORD before sending. The copied
// line gets no terminating null, so use the returned length.
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// A second name for the same message. A switch can't have a case for both names, since the
// duplicate label does not compile.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_GETPASSWORDCHAR = 0x00D2;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;
constexpr UINT ECM_FIRST = 0x1500;
constexpr UINT EM_SHOWBALLOONTIP = ECM_FIRST + 3;
constexpr UINT EM_HIDEBALLOONTIP = ECM_FIRST + 4;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
// Comes after the changed text has been displayed, whereas EN_UPDATE comes before it is drawn.
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

struct EDITBALLOONTIP {
    // Filled in by the initializer so that the receiver can check the layout. Zeroing the struct
    // with memset would wipe it, and positional initialization has to start with the size.
    DWORD cbStruct { sizeof(EDITBALLOONTIP) };
    LPCWSTR pszTitle { nullptr };
    LPCWSTR pszText { nullptr };
    INT ttiIcon { 0 };
};
// The balloon's icon.
constexpr INT TTI_NONE = 0;
constexpr INT TTI_INFO = 1;
constexpr INT TTI_WARNING = 2;
constexpr INT TTI_ERROR = 3;

// ---- List boxes -----------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
// Each click toggles one item on its own, while LBS_EXTENDEDSEL selects ranges with Shift and
// Ctrl.
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
// An owner-drawn list without this style stores the caller's value in place of a string, so
// LB_GETTEXT then yields that value and not text.
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr DWORD LBS_NOSEL = 0x4000;
// The literal adds bits above the low word, which is where general window styles live; the list
// box's own styles stay in the low word. The total is 0x00A00003.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | 0x00A00000;

constexpr UINT LB_ADDSTRING = 0x0180;
// Inserts at the given index even in a sorted list, unlike LB_ADDSTRING; an index of -1 appends.
constexpr UINT LB_INSERTSTRING = 0x0181;
// Later items move down by one index, so a loop that deletes several items should run from the
// highest index to the lowest.
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
// For single-selection lists; LB_SETSEL is the counterpart for multiple selection. Passing -1
// clears the selection and returns LB_ERR although nothing failed.
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
// The length leaves out the terminating null, so the buffer for LB_GETTEXT needs one character
// more.
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

// The cast wraps -2 to 65534 so that it fits a notification word. Comparing a received WORD with a
// plain -2 is never true, because the WORD is promoted to a positive int. LB_ERRSPACE, a signed
// LRESULT, stays -2.
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- Combo boxes ----------------------------------------------------------------------------
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// Equals CBS_SIMPLE | CBS_DROPDOWN, so the three kinds have to be told apart by comparing the low
// two bits as a number.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
// Does not send CBN_SELCHANGE, which reports the user's choices only. Code that relies on that
// handler has to run it itself after setting the selection.
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
// An index of -1 addresses the selection field and not a list item.
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// Wraps to 65535, where the list box's counterpart is 65534. The other codes differ as well: 4 is
// CBN_KILLFOCUS here but LBN_SETFOCUS for a list box.
constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1);
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// COMBOBOXINFO::stateButton.
constexpr DWORD STATE_SYSTEM_PRESSED = 0x00000008;
// Reported when the combo has no drop-down button, as with CBS_SIMPLE. A state of 0 means the
// button is there and not pressed.
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;

struct COMBOBOXINFO {
    DWORD cbSize { sizeof(COMBOBOXINFO) };
    RECT rcItem;
    RECT rcButton;
    DWORD stateButton { 0 };
    HWND hwndCombo;
    HWND hwndItem;
    HWND hwndList;
};
// The size member must be set before the call; a default-constructed COMBOBOXINFO already has it.
BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info);

// ---- Scroll bars ----------------------------------------------------------------------------
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004;
constexpr DWORD SBS_SIZEBOX = 0x0008;
constexpr DWORD SBS_SIZEGRIP = 0x0010;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
// With SB_CTL the window handle is the scroll bar control itself; SB_HORZ and SB_VERT name the
// bars built into the window's own frame.
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr WORD SB_LINEUP = 0;
// The horizontal names repeat the vertical values, and whether WM_HSCROLL or WM_VSCROLL arrived
// tells them apart. One switch can't list both names of a pair.
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
// The position sent along with the thumb codes has only 16 bits. For larger ranges read nTrackPos
// through GetScrollInfo with SIF_TRACKPOS.
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// Comes to 0x0017: SIF_DISABLENOSCROLL is left out because it asks for a behaviour and names no
// field.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

struct SCROLLINFO {
    UINT cbSize { sizeof(SCROLLINFO) };
    // Selects which of the members below are read or filled in. The default of 0 selects none, so
    // a caller has to set it even for a query.
    UINT fMask { 0 };
    int nMin { 0 };
    int nMax { 0 };
    // The page size limits how far the position can go: the highest is nMax - nPage + 1. With a
    // range of 0 to 99 and a page of 10 that is 90, not 99.
    UINT nPage { 0 };
    int nPos { 0 };
    int nTrackPos { 0 };
};
using LPSCROLLINFO = SCROLLINFO*;

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
// A result of 0 can be a real position as well as a failure.
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// ---- Clipboard ------------------------------------------------------------------------------
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_UNICODETEXT = 13;

// Process-local: HANDLE data is a global memory block for text (GlobalAlloc), a bitmap for CF_BITMAP.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Requires the clipboard to be open and makes the window that opened it the owner. The usual order
// for writing is open, empty, set, close.
BOOL EmptyClipboard();
// After success the handle belongs to the clipboard, and the caller must not free or change it.
// After a failure it is still the caller's to free.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's property: copy the contents before closing, and do not free it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

constexpr UINT GMEM_FIXED = 0x0000;
// Yields a handle and not an address, so the memory is reached through GlobalLock.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HANDLE GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HANDLE memory);
// FALSE is also the normal result when the last lock is released, so it does not by itself mean an
// error.
BOOL GlobalUnlock(HANDLE memory);
// May be larger than the size asked for, so take the length of a text from its terminating null
// and not from here.
std::size_t GlobalSize(HANDLE memory);
// Returns null on success and the handle itself on failure, the reverse of what a null handle
// usually means.
HANDLE GlobalFree(HANDLE memory);

namespace platform {
// Clipboard text in one call (open, read, close); empty when there is none.
std::wstring ClipboardText();
bool SetClipboardText(HWND owner, const std::wstring& text);
}  // namespace platform

// ---- Input-method contexts ------------------------------------------------------------------
PLATFORM_DECLARE_HANDLE(HIMC);
HIMC ImmGetContext(HWND hwnd);
// Pairs with ImmGetContext, while ImmDestroyContext is for contexts made by ImmCreateContext.
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
// A null context detaches the window from the input method: its keys arrive untranslated.
HIMC ImmAssociateContext(HWND hwnd, HIMC context);
HIMC ImmCreateContext();
BOOL ImmDestroyContext(HIMC context);
// The real key behind the last VK_PROCESSKEY the calling thread retrieved (0 when none).
UINT ImmGetVirtualKey(HWND hwnd);

namespace platform {
// Delivers text committed by the input method to the focus window, one WM_IME_CHAR per
// character, unless the window has no input context. Returns false when nothing was delivered.
bool CommitImeText(const std::wstring& text);
}  // namespace platform

// ---- Dialog codes the controls answer to WM_GETDLGCODE ---------------------------------------
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// Same value as DLGC_WANTALLKEYS, so an answer can't distinguish the two names.
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
// Tells the dialog that the control understands EM_SETSEL, which it uses to select the whole text
// when Tab moves the focus there.
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
// This bit and DLGC_UNDEFPUSHBUTTON let the dialog see which push button is currently the default,
// so it can move that role as the focus changes.
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The controls' refusal sound (a refused key in a number edit). It goes through the sound
// layer (platform/sound.h), whose recording sink keeps each beep and its type; nothing is
// heard yet.
BOOL MessageBeep(UINT type);
