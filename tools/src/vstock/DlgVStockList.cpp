#include "tools/vstock/DlgVStockList.h"

#include <algorithm>

#include "controls/VKUIFunctions.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "tools/blocks/CustomBlocks.h"
#include "tools/vstock/DlgVStockModifyName.h"
#include "tools/vstock/DlgVStockSet.h"
#include "tools/vstock/VStockMgrBase.h"

namespace zrtools {

namespace {

using Veko::Interface::VStockLeg;

constexpr int LegColumns = 4;
constexpr int ListHelpMarkGap = 10;

struct ListColumn {
    const wchar_t* heading;
    int width;
};
constexpr ListColumn Columns[CDlgVStockList::ColumnCount] = {
    { L"套利合约", 140 }, { L"价差公式", 120 }, { L"配比", 80 },   { L"第一腿", 130 },
    { L"第二腿", 130 },   { L"第三腿", 130 },   { L"第四腿", 130 },
};

Veko::Utility::Handle<Veko::Interface::VStockMgrSvc2I> ListManager()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::VStockMgrSvc2I, L"VStockMgrSvc2">();
}

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> ListQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// The leg's name with the code the server knows it by; empty when either is unknown.
std::wstring LegText(Veko::Interface::BaseQuoteDataSvcI& quotes, const Veko::STKPTR& key)
{
    const auto item = quotes.GetItemData(key);
    Json::Value options(Json::objectValue);
    options[L"MapSvrVStock"] = true;
    const auto mapped = quotes.FindStock(key.MarketID, key.VKCode, options);
    if (!item || !mapped) return {};
    const auto mappedItem = quotes.GetItemData(*mapped);
    if (!mappedItem) return {};
    return item->Name + L"(" + mappedItem->BRCode + L")";
}

}  // namespace

std::wstring VStockListFormula(const Json::Value& definition)
{
    std::wstring formula = ToUpperAscii(JsonGetWString(definition, L"Express", L""));
    static const std::wstring prefix = L"V_FOREX_";
    for (auto at = formula.find(prefix); at != std::wstring::npos; at = formula.find(prefix, at)) formula.erase(at, prefix.size());
    return formula;
}

std::wstring VStockRatioText(const std::vector<VStockLeg>& legs)
{
    if (legs.size() < 2 || legs.size() > 4) return {};
    std::wstring text;
    for (const VStockLeg& leg : legs) {
        if (!text.empty()) text += L":";
        text += DoubleToWString(-1, leg.quantity);
    }
    return text;
}

void RunVStockList()
{
    // Owned by the main frame, which then waits behind it: a window manager keeps an owned
    // dialog above its owner, and the frame takes no input meanwhile.
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    const HWND main = frame ? frame->GetMainWnd() : HWND();
    CDlgVStockList dialog(::IsWindow(main) ? CWnd::FromHandle(main) : nullptr);
    dialog.DoModal();
}

BEGIN_MESSAGE_MAP(CDlgVStockList, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(CDlgVStockList::AddId, OnAdd)
    ON_BN_CLICKED(CDlgVStockList::DeleteId, OnDelete)
    ON_BN_CLICKED(CDlgVStockList::RenameId, OnRename)
    ON_NOTIFY(NM_DBLCLK, CDlgVStockList::ListId, OnListDoubleClick)
END_MESSAGE_MAP()

CDlgVStockList::CDlgVStockList(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgVStockList::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 606, 274, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"自设套利").Font(L"宋体", 11);
        constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 500, 256, 50, 14);
        t.Control(IDCANCEL, L"Button", L"关闭", button, 554, 256, 50, 14);
        t.Control(ListId, L"SysListView32", L"",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 2, 2, 603, 251);
        t.Control(AddId, L"Button", L"添加", button, 1, 256, 50, 14);
        t.Control(RenameId, L"Button", L"修改", button, 57, 256, 50, 14);
        t.Control(DeleteId, L"Button", L"删除", button, 113, 256, 50, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockList::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(ListId, this);
    for (int column = 0; column < ColumnCount; ++column)
        m_list.InsertColumn(column, Columns[column].heading, LVCFMT_LEFT, Columns[column].width);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_help.Load(HelpKey, HelpUnits);
    FillList();
    return TRUE;
}

void CDlgVStockList::FillList()
{
    m_list.DeleteAllItems();
    m_rows.clear();
    const auto manager = ListManager();
    const auto quotes = ListQuotes();
    if (!manager || !quotes) return;
    std::vector<Veko::STKPTR> keys;
    manager->GetVStockList(keys, Veko::Interface::UserVStockKind);
    for (const Veko::STKPTR& key : keys) {
        const auto item = quotes->GetItemData(key);
        if (!item) continue;
        Json::Value definition;
        manager->GetVStockInfo(definition, key);
        const std::vector<VStockLeg> legs = manager->GetLegs(key);
        const int row = m_list.InsertItem(m_list.GetItemCount(), item->Name.c_str());
        m_list.SetItemText(row, 1, VStockListFormula(definition).c_str());
        m_list.SetItemText(row, 2, VStockRatioText(legs).c_str());
        for (int leg = 0; leg < LegColumns && leg < static_cast<int>(legs.size()); ++leg)
            m_list.SetItemText(row, 3 + leg, LegText(*quotes, legs[static_cast<std::size_t>(leg)].key).c_str());
        m_rows.push_back(key);
    }
}

BOOL CDlgVStockList::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgVStockList::OnPaint()
{
    CPaintDC dc(this);
    // The erase is left to the paint, so the list does not flicker; the mark's background is
    // the dialog's own.
    CRect client;
    GetClientRect(&client);
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    ::SetBkColor(dc.GetSafeHdc(), face);
    const HBRUSH ground = ::CreateSolidBrush(face);
    ::FillRect(dc.GetSafeHdc(), &client, ground);
    ::DeleteObject(ground);
    m_help.Paint(*this, dc.GetSafeHdc(), DeleteId, VStockHelpMark::Side::RightOf, ListHelpMarkGap);
}

void CDlgVStockList::OnLButtonDown(UINT, CPoint point)
{
    m_help.Click(point, L"自设套利");
}

void CDlgVStockList::OnAdd()
{
    CDlgVStockSet add(this);
    if (add.DoModal() == IDOK) FillList();
}

void CDlgVStockList::OnDelete()
{
    const auto manager = ListManager();
    if (!manager) return;
    const int mark = m_list.GetSelectionMark();
    if (mark < 0 || !(m_list.GetItemState(mark, LVIS_SELECTED) & LVIS_SELECTED)) return;
    const std::wstring name = m_list.GetItemText(mark, 0).GetString();
    std::vector<int> selected;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    for (auto at = selected.rbegin(); at != selected.rend(); ++at) {
        const int row = *at;
        if (row >= static_cast<int>(m_rows.size())) continue;
        const Veko::STKPTR key = m_rows[static_cast<std::size_t>(row)];
        Json::Value options;
        manager->GetVStockOptions(options, key);
        if (options.isObject() && options[L"System"].isBool() && options[L"System"].asBool()) {
            VKUI_MsgBox(this, L"系统套利不可删除！", L"提示", 0, MB_OK);
            return;
        }
        const std::wstring question = L"删除 " + name;
        if (VKUI_MsgBox(this, question.c_str(), L"确认", 0, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
        RemoveFromCustomBlock(ArbitrageBlockId, key);
        manager->DeleteVStock(key);
        m_rows.erase(m_rows.begin() + row);
        m_list.DeleteItem(row);
    }
    if (!selected.empty()) PostJsonMsgMove(MsgVStockChanged, Json::Value(L"Del"));
}

void CDlgVStockList::OnRename()
{
    const auto manager = ListManager();
    if (!manager) return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const Veko::STKPTR key = m_rows[static_cast<std::size_t>(row)];
    // A contract the manager no longer keeps has nothing to rename: the list shows what is left.
    Json::Value record;
    std::wstring stored, express;
    manager->QueryVStock(key, record, stored, express);
    if (record.isNull()) {
        FillList();
        return;
    }
    CDlgVStockModifyName prompt(this);
    prompt.SetName(m_list.GetItemText(row, 0).GetString());
    if (prompt.DoModal() != IDOK) return;
    const std::wstring name = prompt.GetName();
    for (int each = 0; each < m_list.GetItemCount(); ++each) {
        if (name != m_list.GetItemText(each, 0).GetString()) continue;
        VKUI_MsgBox(this, L"该名称已经存在！", L"提示", 0, MB_OK);
        return;
    }
    manager->RenameVStock(key, name);
    SendCustomBlockChanged(ArbitrageBlockId);
    FillList();
}

void CDlgVStockList::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnRename();
    if (result) *result = 0;
}

}  // namespace zrtools
