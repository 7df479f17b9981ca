#include "tools/vstock/DlgVStockSet.h"

#include "platform/commctrl.h"
#include "platform/commctrl_tab.h"
#include "sdk/component/MsgCenterAccess.h"

namespace zrtools {

namespace {

// The editors sit in the tab control's client area less these margins (the tabs above).
constexpr int PageLeft = 2, PageTop = 21, PageRight = 3, PageBottom = 2;
// The help mark's left edge lies this far left of "确定".
constexpr int AddHelpMarkGap = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgVStockSet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgVStockSet::TabId, OnTabChanged)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgVStockSet::CDlgVStockSet(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgVStockSet::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 385, 276, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"添加套利合约").Font(L"宋体", 11);
        t.Control(TabId, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 3, 2, 380, 253);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 278, 258, 50, 14);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 331, 258, 50, 14);
        return t;
    }();
    return dialog;
}

CDialog& CDlgVStockSet::Editor(Page page)
{
    if (page == VarietyPage) return m_variety;
    if (page == ComplexPage) return m_complex;
    return m_cycle;
}

CVStockMgrBase& CDlgVStockSet::EditorBase(Page page)
{
    if (page == VarietyPage) return m_variety;
    if (page == ComplexPage) return m_complex;
    return m_cycle;
}

BOOL CDlgVStockSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(TabId, this);
    m_tab.InsertItem(CyclePage, L"国内跨期");
    m_tab.InsertItem(VarietyPage, L"国内跨品种");
    m_tab.InsertItem(ComplexPage, L"复杂套利");
    m_complex.CreateIndirect(&CDlgVStockSetComplex::Template(), &m_tab);
    m_cycle.CreateIndirect(&CDlgVStockSetDifCycle::Template(), &m_tab);
    m_variety.CreateIndirect(&CDlgVStockSetDifVariety::Template(), &m_tab);
    CRect area;
    m_tab.GetClientRect(&area);
    area.left += PageLeft;
    area.top += PageTop;
    area.right -= PageRight;
    area.bottom -= PageBottom;
    for (CDialog* editor : { static_cast<CDialog*>(&m_complex), static_cast<CDialog*>(&m_cycle), static_cast<CDialog*>(&m_variety) })
        if (editor->GetSafeHwnd()) editor->MoveWindow(&area);
    m_tab.SetCurSel(CyclePage);
    ShowPage(CyclePage);
    m_help.Load(HelpKey, HelpUnits);
    return TRUE;
}

void CDlgVStockSet::ShowPage(int page)
{
    for (int each : { CyclePage, VarietyPage, ComplexPage }) {
        CDialog& editor = Editor(static_cast<Page>(each));
        if (editor.GetSafeHwnd()) editor.ShowWindow(each == page ? SW_SHOW : SW_HIDE);
    }
}

void CDlgVStockSet::OnTabChanged(NMHDR*, LRESULT* result)
{
    ShowPage(m_tab.GetCurSel());
    if (result) *result = 0;
}

void CDlgVStockSet::OnOK()
{
    int page = m_tab.GetSafeHwnd() ? m_tab.GetCurSel() : CyclePage;
    if (page < CyclePage || page > ComplexPage) page = CyclePage;
    const Page current = static_cast<Page>(page);
    if (!SaveVStock(EditorBase(current), &Editor(current))) return;
    PostJsonMsgMove(MsgVStockChanged, Json::Value(L"Add"));
    CDialog::OnOK();
}

void CDlgVStockSet::OnPaint()
{
    CPaintDC dc(this);
    m_help.Paint(*this, dc.GetSafeHdc(), IDOK, VStockHelpMark::Side::LeftOf, AddHelpMarkGap);
}

void CDlgVStockSet::OnLButtonDown(UINT, CPoint point)
{
    m_help.Click(point, L"添加套利合约");
}

}  // namespace zrtools
