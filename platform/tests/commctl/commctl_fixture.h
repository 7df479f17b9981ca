// Shared fixture of the list, tree, toolbar and date control tests: a dialog whose procedure
// records every notification, with the fields the tests look at, and answers through a hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/commctrl.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace cctest {

namespace hl = platform::headless;

struct Notice {
    HWND from;
    UINT code { 0 };
    int item { -1 };
    int sub { 0 };
    DWORD stage { 0 };
    UINT itemState { 0 };  // a list view's new state for its item notices
    UINT oldState { 0 };   // and its old one
    DWORD_PTR itemId { 0 };
    int width { 0 };
    HTREEITEM oldItem { nullptr };
    HTREEITEM newItem { nullptr };
    UINT action { 0 };
    SYSTEMTIME time;
};

struct ParentLog {
    std::vector<Notice> notes;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<WPARAM> commands;
    std::function<LRESULT(NMHDR*)> answer;
    int measureHeight { 0 };  // 0: the parent leaves WM_MEASUREITEM unanswered
};

inline ParentLog& Log()
{
    static ParentLog log;
    return log;
}

inline std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Notices whose record is the bare header (or, for the tree's keys, shorter than a tree
// notice): reading more of them reads past the sender's record.
inline bool BareNotice(const std::wstring& cls, UINT code)
{
    if (code == NM_SETFOCUS || code == NM_KILLFOCUS || code == NM_RETURN) return true;
    // The list view's key and scroll notices carry their own records, not an item's.
    if (cls == WC_LISTVIEWW && (code == LVN_KEYDOWN || code == LVN_BEGINSCROLL || code == LVN_ENDSCROLL)) return true;
    return cls == WC_TREEVIEWW && (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK || code == TVN_KEYDOWN);
}

inline Notice Describe(NMHDR* hdr)
{
    Notice n;
    n.from = hdr->hwndFrom;
    n.code = hdr->code;
    const std::wstring cls = ClassOf(hdr->hwndFrom);
    if (BareNotice(cls, hdr->code)) return n;
    if (hdr->code == NM_CUSTOMDRAW) {
        auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
        n.stage = cd->dwDrawStage;
        n.itemId = cd->dwItemSpec;
        n.itemState = cd->uItemState;
        if (cls == WC_LISTVIEWW) n.sub = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr)->iSubItem;
    } else if (cls == WC_LISTVIEWW) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(hdr);
        n.item = lv->iItem;
        n.sub = lv->iSubItem;
        n.itemState = lv->uNewState;
        n.oldState = lv->uOldState;
    } else if (cls == WC_HEADERW) {
        auto* hd = reinterpret_cast<NMHEADERW*>(hdr);
        n.item = hd->iItem;
        if (hd->pitem && (hd->pitem->mask & HDI_WIDTH)) n.width = hd->pitem->cxy;
    } else if (cls == WC_TREEVIEWW) {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(hdr);
        n.oldItem = tv->itemOld.hItem;
        n.newItem = tv->itemNew.hItem;
        n.action = tv->action;
    } else if (cls == TOOLBARCLASSNAMEW) {
        n.itemId = reinterpret_cast<NMMOUSE*>(hdr)->dwItemSpec;
    } else if (cls == DATETIMEPICK_CLASSW && hdr->code == DTN_DATETIMECHANGE) {
        n.time = reinterpret_cast<NMDATETIMECHANGE*>(hdr)->st;
    }
    return n;
}

inline INT_PTR DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    auto& log = Log();
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_NOTIFY: {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        log.notes.push_back(Describe(hdr));
        SetWindowLongPtrW(dlg, DWLP_MSGRESULT, log.answer ? log.answer(hdr) : 0);
        return TRUE;
    }
    case WM_MEASUREITEM:
        if (log.measureHeight <= 0) return FALSE;
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(log.measureHeight);
        return TRUE;
    case WM_DRAWITEM: log.drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_COMMAND: log.commands.push_back(wp); return TRUE;
    default: return FALSE;
    }
}

class CommonControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
        Log() = ParentLog {};
    }

    void TearDown() override
    {
        ReleaseCapture();
        for (HWND d : m_dialogs)
            if (IsWindow(d)) DestroyWindow(d);
        hl::PumpUntilIdle();
        Log() = ParentLog {};
    }

    // A visible, active dialog at (50, 50) holding one control of `cls` (id 100) at the given
    // rectangle in dialog units.
    HWND Dialog(const wchar_t* cls, DWORD style, short cx, short cy, short dlgCx = 300, short dlgCy = 200)
    {
        platform::DialogTemplate t(1, dlgCx, dlgCy, WS_POPUP | WS_VISIBLE);
        t.Position(30, 30);
        t.Control(100, cls, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, cx, cy);
        HWND dlg = CreateDialogIndirectParamW(HINSTANCE(), &t, HWND(), DialogProc, 0);
        if (!dlg) return HWND();
        m_dialogs.push_back(dlg);
        SetActiveWindow(dlg);
        hl::PumpUntilIdle();
        return dlg;
    }

    static void ClickAt(HWND hwnd, int x, int y)
    {
        POINT pt { x, y };
        ClientToScreen(hwnd, &pt);
        hl::Click(pt.x, pt.y);
        hl::PumpUntilIdle();
    }

    static std::vector<Notice> Notes(UINT code)
    {
        std::vector<Notice> out;
        for (const Notice& n : Log().notes)
            if (n.code == code) out.push_back(n);
        return out;
    }

    std::vector<HWND> m_dialogs;
};

}  // namespace cctest
