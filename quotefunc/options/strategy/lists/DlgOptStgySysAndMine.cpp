#include "options/strategy/lists/DlgOptStgySysAndMine.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/commctrl_treeview.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CDlgOptStgySysAndMine, CDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgOptStgySysAndMine::CDlgOptStgySysAndMine() : CDialog(TemplateId, nullptr) { m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId); }

CDlgOptStgySysAndMine::~CDlgOptStgySysAndMine()
{
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgOptStgySysAndMine::Create(CWnd* parent) { return CreateIndirect(ZRFuncDialogTemplate(TemplateId), parent) && GetSafeHwnd(); }

int CDlgOptStgySysAndMine::OnCreate(LPCREATESTRUCT)
{
    if (static_cast<int>(Default()) == -1) return -1;
    // Not empty: the headless tree view, sized to nothing, shows and hides its scroll bar
    // without end as items go in. The layout places it.
    const RECT start { 0, 0, 100, 100 };
    tree.Create(WS_CHILD | TVS_SHOWSELALWAYS | TVS_LINESATROOT, start, this, TreeId);
    tree.SetItemData(tree.InsertItem(L"自定义策略"), 0);
    tree.SetItemData(tree.InsertItem(L"自选策略"), 1);
    const LRESULT height = ::SendMessageW(tree.GetSafeHwnd(), TVM_GETITEMHEIGHT, 0, 0);
    ::SendMessageW(tree.GetSafeHwnd(), TVM_SETITEMHEIGHT, static_cast<WPARAM>(height + ScaleY(5)), 0);
    if (systemList.Create(this)) systemList.ShowWindow(SW_SHOW);
    tabStrip.owner = this;
    tabStrip.Add(L"基本策略");
    tabStrip.Add(L"我的策略");
    tabStrip.Select(0);
    ApplyColours();
    currentTab = 0;
    return 0;
}

void CDlgOptStgySysAndMine::ApplyColours()
{
    if (tree.GetSafeHwnd()) {
        ::SendMessageW(tree.GetSafeHwnd(), TVM_SETBKCOLOR, 0, static_cast<LPARAM>(QuoteTheme.columnTab));
        ::SendMessageW(tree.GetSafeHwnd(), TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(QuoteTheme.text));
    }
    if (systemList.scrollBar.GetSafeHwnd()) {
        CCustomScrollBar& bar = systemList.scrollBar;
        bar.SetScrollBarBKColor(QuoteTheme.background);
        bar.SetScrollBarBlockLowColor(QuoteTheme.scrollThumb);
        bar.SetScrollBarBlockHighColor(QuoteTheme.scrollThumbHighlight);
        bar.SetScrollBarArrowLowColor(QuoteTheme.scrollThumb);
        bar.SetScrollBarArrowHighColor(QuoteTheme.scrollThumbHighlight);
        bar.SetScrollBarArrowUnableColor(QuoteTheme.scrollThumbDisabled);
    }
    if (GetSafeHwnd()) Invalidate();
}

int CDlgOptStgySysAndMine::SelectedTreeData() const
{
    if (!tree.GetSafeHwnd()) return -1;
    const HTREEITEM item = tree.GetSelectedItem();
    return item ? static_cast<int>(tree.GetItemData(item)) : -1;
}

void CDlgOptStgySysAndMine::OnSize(UINT, int cx, int cy)
{
    Default();
    const int top = ScaleY(30);
    if (cx > 0 && cy > top) {
        if (tree.GetSafeHwnd()) tree.MoveWindow(0, top, cx, cy - top, TRUE);
        if (systemList.GetSafeHwnd()) systemList.MoveWindow(0, top, cx, cy - top, TRUE);
    }
    tabStrip.Layout(cx + ScaleX(2), ScaleY(31));
    Invalidate();
}

BOOL CDlgOptStgySysAndMine::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgOptStgySysAndMine::OnPaint()
{
    CPaintDC dc(this);
    for (const CStgyTabItem& tab : tabStrip.tabs) tab.Paint(dc.GetSafeHdc());
}

void CDlgOptStgySysAndMine::Tell()
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(notifyId | (1 << 16)), static_cast<LPARAM>(static_cast<std::uint32_t>(m_hWnd)));
}

void CDlgOptStgySysAndMine::OnLButtonDown(UINT, CPoint point)
{
    Default();
    const int index = tabStrip.HitTest(point.x, point.y);
    if (index == -1 || index == hitTab) return;
    hitTab = currentTab = index;
    const bool system = index == SystemTab;
    if (systemList.GetSafeHwnd()) systemList.ShowWindow(system ? SW_SHOW : SW_HIDE);
    if (tree.GetSafeHwnd()) tree.ShowWindow(system ? SW_HIDE : SW_SHOW);
    Invalidate();
    Tell();
    if (tabStrip.owner) tabStrip.owner->InvalidateRect(&tabStrip.stripRect, FALSE);
}

BOOL CDlgOptStgySysAndMine::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == TreeId && header->code == TVN_SELCHANGED) {
        if (result) *result = 0;
        Tell();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CDlgOptStgySysAndMine::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == CDlgOptStgySys::ControlId && HIWORD(wParam) == 1) {
        Tell();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

}  // namespace zrfunc::stgy
