#include "frame/dialogs/DlgCycleMgr.h"

#include <algorithm>

#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/afx/afxgdi.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/json/json_helpers.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::GlobalOptionSvcI;
using Veko::Interface::ShortcutSvcI;

constexpr COLORREF UnderlineColour = RGB(25, 104, 176);
// Fixed pixels, not scaled: inside the "删除" column at 96 dots per inch.
constexpr int UnderlineLeft = 160;
constexpr int UnderlineRight = 220;

Veko::Utility::Handle<GlobalOptionSvcI> OptionService()
{
    return Veko::Kernel::GetNamedService<GlobalOptionSvcI, L"GlobalOptionSvc">();
}

std::wstring HotKeyOf(const Json::Value& cycle) { return JsonGetWString(cycle, L"HotKey", L""); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCycleMgr, CDialogEx)
    ON_NOTIFY(NM_CLICK, CDlgCycleMgr::IdList, OnListClick)
    ON_BN_CLICKED(CDlgCycleMgr::IdDeleteAll, OnDeleteAll)
END_MESSAGE_MAP()

CDlgCycleMgr::CDlgCycleMgr(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgCycleMgr::~CDlgCycleMgr() = default;

void CDlgCycleMgr::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdList, m_listCycles);
}

BOOL CDlgCycleMgr::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (const auto options = OptionService()) {
        const Json::Value stored = JsonGetMember(options->GetOptions(Json::Value()), L"Menu");
        m_bMenuReadable = stored.isArray();
        if (m_bMenuReadable) m_jsonCycles = stored;
    }
    if (!m_jsonCycles.isArray()) m_jsonCycles = Json::Value(Json::arrayValue);

    m_listCycles.SetExtendedStyle(m_listCycles.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_listCycles.InsertColumn(ColumnName, L"周期", LVCFMT_LEFT, ScaleX(120));
    m_listCycles.InsertColumn(ColumnHotKey, L"热键", LVCFMT_LEFT, ScaleX(40));
    m_listCycles.InsertColumn(ColumnDelete, L"删除", LVCFMT_LEFT, ScaleX(60));
    FillList();
    return TRUE;
}

void CDlgCycleMgr::FillList()
{
    for (const Json::Value& cycle : m_jsonCycles) {
        const int row = m_listCycles.InsertItem(m_listCycles.GetItemCount(), JsonGetWString(cycle, L"Name", L"").c_str());
        m_listCycles.SetItemText(row, ColumnHotKey, HotKeyOf(cycle).c_str());
        m_listCycles.SetItemText(row, ColumnDelete, L"删除");
    }
}

void CDlgCycleMgr::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    if (click->iItem < 0 || click->iSubItem != ColumnDelete) return;
    const std::wstring hotKey = m_listCycles.GetItemText(click->iItem, ColumnHotKey).GetString();
    // The first cycle of that hot key goes, whichever row showed it.
    for (Json::ArrayIndex i = 0; i < m_jsonCycles.size(); ++i) {
        if (HotKeyOf(m_jsonCycles[i]) != hotKey) continue;
        if (!hotKey.empty()) m_setRemovedHotKeys.insert(hotKey);
        Json::Value removed;
        m_jsonCycles.removeIndex(i, &removed);
        break;
    }
    m_listCycles.DeleteAllItems();
    FillList();
}

void CDlgCycleMgr::OnDeleteAll()
{
    for (const Json::Value& cycle : m_jsonCycles) {
        // An empty hot key is no key sequence: it must not match the shortcuts without text.
        if (const std::wstring hotKey = HotKeyOf(cycle); !hotKey.empty()) m_setRemovedHotKeys.insert(hotKey);
    }
    m_listCycles.DeleteAllItems();
    m_jsonCycles = Json::Value(Json::arrayValue);
}

void CDlgCycleMgr::OnOK()
{
    if (const auto options = OptionService(); options && m_bMenuReadable) {
        Json::Value tree = options->GetOptions(Json::Value());
        if (tree.isObject()) {
            tree[L"Menu"] = m_jsonCycles;
            options->SetOptions(tree, Json::Value());
        }
    }
    if (const auto shortcuts = Veko::Kernel::GetNamedService<ShortcutSvcI, L"ShortcutSvc">()) {
        Veko::Interface::ShortcutList kept = shortcuts->GetSearchShortcuts();
        std::erase_if(kept, [&](const Veko::Interface::ShortcutItem& item) { return m_setRemovedHotKeys.contains(item.Text); });
        shortcuts->SaveSearchShortcuts(kept);
    }
    CDialogEx::OnOK();
}

BOOL CDlgCycleMgr::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE && m_listCycles.GetSafeHwnd() && msg->hwnd == m_listCycles.GetSafeHwnd())
        TrackUnderline();
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgCycleMgr::TrackUnderline()
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    m_listCycles.ScreenToClient(&cursor);
    LVHITTESTINFO hit;
    hit.pt = cursor;
    m_listCycles.SubItemHitTest(&hit);
    if (hit.iItem < 0 || hit.iSubItem != ColumnDelete) {
        EraseUnderline();
        return;
    }
    CRect label;
    m_listCycles.GetItemRect(hit.iItem, &label, LVIR_LABEL);
    if (m_rcUnderline.bottom != label.bottom) EraseUnderline();
    CClientDC dc(&m_listCycles);
    CPen pen(PS_SOLID, 1, UnderlineColour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(UnderlineLeft, label.bottom - 1);
    dc.LineTo(UnderlineRight, label.bottom - 1);
    dc.SelectObject(old);
    m_rcUnderline = CRect(UnderlineLeft, label.bottom - 1, UnderlineRight, label.bottom);
}

void CDlgCycleMgr::EraseUnderline()
{
    if (m_rcUnderline.IsRectEmpty()) return;
    m_listCycles.RedrawWindow(&m_rcUnderline, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}
