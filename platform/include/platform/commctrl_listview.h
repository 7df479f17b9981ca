// The header control ("SysHeader32") and the list view ("SysListView32"): styles, messages,
// records and notifications. Included from commctrl.h.
#pragma once

#include "platform/winuser.h"

// Defines the message interface of the column header and of the list view, which hands out its
// header through LVM_GETHEADER. Callers describe columns and items in records whose mask names the
// fields in use, send them with the HDM_ and LVM_ messages, and get changes back as HDN_ and LVN_
// notifications. Items are addressed by index, and cells by item and subitem. Indices shift when
// entries are inserted or deleted, so a stored index has to be renewed after such a change.
#define WC_HEADERW L"SysHeader32"
#define WC_LISTVIEWW L"SysListView32"

// Tells an owner-draw handler which kind of control is asking, since the same drawing message
// serves several.
constexpr UINT ODT_HEADER = 100;
constexpr UINT ODT_LISTVIEW = 102;

// ---- Header ---------------------------------------------------------------------------------
constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HOTTRACK = 0x0004;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_DRAGDROP = 0x0040;
constexpr DWORD HDS_FULLDRAG = 0x0080;

constexpr UINT HDI_WIDTH = 0x0001;
// The same bit as HDI_WIDTH, because both select the one field cxy; which extent it means depends
// on the header's orientation.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_ORDER = 0x0080;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
// Alignment is a two-bit value in which left is 0, so it cannot be tested as a flag. Use (fmt &
// HDF_JUSTIFYMASK) == HDF_LEFT; a format of 0x4002 gives 2, which is centred text.
constexpr int HDF_JUSTIFYMASK = 0x0003;
// The sort arrows are only a display format. Setting one draws attention to a column but does not
// sort anything, and the other arrow's bit has to be cleared when the direction changes.
constexpr int HDF_SORTDOWN = 0x0200;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
// These four tell on which side a point outside the header lies. They can combine, so a point up
// and to the left gives 0x0900.
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;

constexpr UINT HDM_FIRST = 0x1200;
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
// Turns a position on screen into an item index. The two differ once columns have been dragged:
// with the order 2, 0, 1, position 0 holds item 2.
constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;

// Header codes count down from -300, so HDN_ITEMCLICKW is -322. In the list view's case the
// header's parent is the list view itself, not the dialog around it.
constexpr UINT HDN_FIRST = static_cast<UINT>(-300);
constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;
// Sent before the change, when an answer can still refuse it; HDN_ITEMCHANGEDW follows once it has
// happened.
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_ITEMDBLCLICKW = HDN_FIRST - 23;
constexpr UINT HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
constexpr UINT HDN_TRACKW = HDN_FIRST - 28;

// mask, from the HDI_ bits, says which fields are set or wanted. cxy is the width, iOrder the
// position from left to right, and cchTextMax matters when pszText is a buffer to be filled.
struct HDITEMW {
    UINT mask { 0 };
    int cxy { 0 };
    LPWSTR pszText { nullptr };
    HBITMAP hbm;
    int cchTextMax { 0 };
    int fmt { 0 };
    LPARAM lParam { 0 };
    int iImage { 0 };
    int iOrder { 0 };
    UINT type { 0 };
    void* pvFilter { nullptr };
    UINT state { 0 };
};
using LPHDITEMW = HDITEMW*;

// Carries pointers in both directions: the caller points prc at the available area and pwpos at a
// record to receive the header's place. Both must be set before HDM_LAYOUT is sent.
struct HDLAYOUT {
    RECT* prc { nullptr };
    WINDOWPOS* pwpos { nullptr };
};
using LPHDLAYOUT = HDLAYOUT*;

struct HDHITTESTINFO {
    POINT pt;
    UINT flags { 0 };
    int iItem { -1 };
};
using LPHDHITTESTINFO = HDHITTESTINFO*;

struct NMHEADERW {
    NMHDR hdr;
    int iItem { -1 };
    int iButton { 0 };
    // May be null when the notification has no item data, so check it, and then its mask, before
    // reading a field.
    HDITEMW* pitem { nullptr };
};
using LPNMHEADERW = NMHEADERW*;

// ---- List view ------------------------------------------------------------------------------
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
// The view is a two-bit number, not flags: LVS_LIST (3) contains the LVS_REPORT bit and LVS_ICON
// is 0. Use (style & LVS_TYPEMASK) == LVS_REPORT.
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended list styles are a separate set, passed with LVM_SETEXTENDEDLISTVIEWSTYLE instead of in
// the window style. The value 1 is grid lines here but LVS_REPORT there, so the sets must not be
// mixed.
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;

constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
// Four bits that hold a number, not flags: the one-based state image index shifted left by 12.
// Index 2 is stored as 0x2000, and 0 means no state image. With check boxes, 1 is unchecked and 2
// checked.
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;

// Zero sets no condition, so it matches any item. The others narrow the search of LVM_GETNEXTITEM,
// which starts after the given index; -1 begins at the first item.
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;

constexpr int LVIR_BOUNDS = 0;
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// The union of the three parts, 0x000E. Test with a non-zero &, as a hit reports the part that was
// touched.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so this bit alone does not tell a point above the list
// from one on a state image. Look at the item index as well.
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;

constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;

// Negative values stand in place of a pixel width, so code that takes a width has to handle them
// before any arithmetic. -1 fits the column to its contents and -2 takes the heading into account
// too.
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETVIEWRECT = LVM_FIRST + 34;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// In Windows the RECT is input as well as output: top holds the subitem and left the LVIR_ part
// before the call, and the cell's rectangle replaces them.
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;

// List view codes count down from -100: LVN_ITEMCHANGED is -101 and LVN_KEYDOWN is -155.
constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
// The first code equals the base itself. It comes before the change and can be refused by a
// non-zero answer, while LVN_ITEMCHANGED only reports.
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_BEGINSCROLL = LVN_FIRST - 80;
constexpr UINT LVN_ENDSCROLL = LVN_FIRST - 81;

// mask selects fields and stateMask selects bits within state. With stateMask 0x0003 and state
// 0x0002 an item becomes selected and loses the focus; bits outside stateMask keep their values.
struct LVITEMW {
    UINT mask { 0 };
    int iItem { 0 };
    int iSubItem { 0 };
    UINT state { 0 };
    UINT stateMask { 0 };
    LPWSTR pszText { nullptr };
    // The buffer size in characters, including the terminating null, when text is being read.
    int cchTextMax { 0 };
    int iImage { 0 };
    LPARAM lParam { 0 };
    int iIndent { 0 };
};
using LPLVITEMW = LVITEMW*;

// As with items, mask names the valid fields. iSubItem ties the column to a cell of each item,
// while iOrder is its place on screen, so moving a column does not change which data it shows.
struct LVCOLUMNW {
    UINT mask { 0 };
    int fmt { 0 };
    int cx { 0 };
    LPWSTR pszText { nullptr };
    int cchTextMax { 0 };
    int iSubItem { 0 };
    int iImage { 0 };
    int iOrder { 0 };
};
using LPLVCOLUMNW = LVCOLUMNW*;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags { 0 };
    // Starts at -1, which means no item, since 0 is the first row.
    int iItem { -1 };
    int iSubItem { 0 };
    int iGroup { 0 };
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

// Compare old and new state to see what happened: uOldState 0 and uNewState 0x0002 mean that the
// item was just selected. uChanged says which kind of data changed, so check it for LVIF_STATE
// first.
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem { -1 };
    int iSubItem { 0 };
    UINT uNewState { 0 };
    UINT uOldState { 0 };
    UINT uChanged { 0 };
    POINT ptAction;
    LPARAM lParam { 0 };
};
using LPNMLISTVIEW = NMLISTVIEW*;

// Repeats the fields of NMLISTVIEW in the same order and adds uKeyFlags at the end. Keep the
// shared part in step, because handlers may read a click through either type.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem { -1 };
    int iSubItem { 0 };
    UINT uNewState { 0 };
    UINT uOldState { 0 };
    UINT uChanged { 0 };
    POINT ptAction;
    LPARAM lParam { 0 };
    UINT uKeyFlags { 0 };
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// Both distances are relative amounts of scrolling, not positions.
struct NMLVSCROLL {
    NMHDR hdr;
    int dx { 0 };
    int dy { 0 };
};
using LPNMLVSCROLL = NMLVSCROLL*;

// wVKey is a virtual key code, not a character, so letters do not depend on Shift here.
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey { 0 };
    UINT flags { 0 };
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;
