#include "frame/dialogs/DlgSelect.h"

#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/main/OpenPageList.h"
#include "frame/options/FrameOptions.h"
#include "platform/afx/afxgdi.h"
#include "platform/format.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int TextInset = 6;

bool IsScreen(const Json::Value& entry) { return JsonGetBool(entry, L"IsFrame", false); }

bool KeyDown(int virtualKey) { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSelect, CDialogEx)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_TIMER()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSelect::CDlgSelect(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgSelect::~CDlgSelect() = default;

int CDlgSelect::ItemHeight() { return FrameOptions::Values().functionListRowHeight; }

void CDlgSelect::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdList, m_listEntries);
}

BOOL CDlgSelect::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_listEntries.SetItemHeight(0, static_cast<UINT>(ItemHeight()));
    return TRUE;
}

void CDlgSelect::Reload()
{
    m_listEntries.ResetContent();
    m_vecEntries.clear();
    m_nHighlight = 0;
    for (const Json::Value& entry : GetOpenPageList().GetOpenPagesJson()) {
        const std::wstring text = platform::FormatW(L"[%s] %s", IsScreen(entry) ? L"屏幕" : L"页面",
                                                    JsonGetWString(entry, L"Name", L"").c_str());
        m_listEntries.AddString(text.c_str());
        m_vecEntries.push_back(entry);
    }
}

bool CDlgSelect::Refresh(bool reload)
{
    if (reload) Reload();
    const int count = m_listEntries.GetCount();
    if (count <= 0) return false;
    CRect window;
    GetWindowRect(&window);
    const int height = count * ItemHeight();
    SetWindowPos(nullptr, window.left, window.top, window.Width(), height + 2 * Margin, SWP_NOZORDER | SWP_NOACTIVATE);
    m_listEntries.MoveWindow(Margin, Margin, window.Width() - 2 * Margin, height);
    if (m_nHighlight >= count) m_nHighlight = 0;
    m_listEntries.SetCurSel(m_nHighlight);
    UpdateData(FALSE);
    m_listEntries.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

BOOL CDlgSelect::PreTranslateMessage(MSG* msg)
{
    const UINT message = msg->message;
    if ((message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) &&
        KeyDown(VK_CONTROL) && KeyDown(VK_TAB)) {
        ++m_nHighlight;
        Refresh(false);
    }
    if (message == WM_MOUSEMOVE && m_listEntries.GetSafeHwnd() && msg->hwnd == m_listEntries.GetSafeHwnd()) {
        BOOL outside = TRUE;
        const UINT index = m_listEntries.ItemFromPoint(CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)), outside);
        const int hover = outside ? -1 : static_cast<int>(index);
        if (hover != m_nHover) {
            m_nHover = hover;
            m_listEntries.Invalidate(FALSE);
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgSelect::OnTimer(UINT_PTR id)
{
    if (id != TimerId) {
        Default();
        return;
    }
    if (KeyDown(VK_CONTROL)) return;
    KillTimer(TimerId);
    ShowWindow(SW_HIDE);
    OpenHighlighted();
}

void CDlgSelect::OpenHighlighted()
{
    const int selected = m_listEntries.GetCurSel();
    if (selected < 0 || selected >= static_cast<int>(m_vecEntries.size())) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    const Json::Value& entry = m_vecEntries[static_cast<std::size_t>(selected)];
    const Veko::Interface::InstructParams params { { L"NaviPageID", std::to_wstring(JsonGetInt(entry, L"ID", 0)) },
                                                   { L"Name", JsonGetWString(entry, L"Name", L"") } };
    instructions->Execute(IsScreen(entry) ? L"ShowChildFrame" : L"ShowNaviPage", params, {});
}

void CDlgSelect::OnSize(UINT, int, int) { Default(); }

void CDlgSelect::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    if (id != IdList) {
        CDialogEx::OnMeasureItem(id, item);
        return;
    }
    item->itemHeight = static_cast<UINT>(ItemHeight());
}

void CDlgSelect::OnDrawItem(int id, LPDRAWITEMSTRUCT item)
{
    if (id != IdList) {
        CDialogEx::OnDrawItem(id, item);
        return;
    }
    DrawEntry(*item);
}

void CDlgSelect::DrawEntry(const DRAWITEMSTRUCT& item)
{
    if (static_cast<int>(item.itemID) < 0) return;
    const bool marked = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    COLORREF back = Background;
    if (marked) back = SelectedBackground;
    else if (static_cast<int>(item.itemID) == m_nHover) back = HoverBackground;
    CDC* dc = CDC::FromHandle(item.hDC);
    CRect rect(item.rcItem);
    dc->FillSolidRect(&rect, back);
    CString text;
    m_listEntries.GetText(static_cast<int>(item.itemID), text);
    CFont* old = dc->SelectObject(m_listEntries.GetFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(marked ? SelectedText : Text);
    rect.DeflateRect(TextInset, 0);
    dc->DrawText(text, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
}
