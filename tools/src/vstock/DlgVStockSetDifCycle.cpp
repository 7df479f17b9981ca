/*
 * Builds a two-leg arbitrage contract from two contracts of one variety. The choices cascade: the
 * market fills the variety combo and the three lookup containers, the variety fills both leg
 * lists, and a click in a list suggests a name from the two selected rows. CollectLegs turns the
 * rows back into codes and leaves the checks to CollectListLegs, which takes the sides and the
 * code lookup as parameters and so is not tied to this dialog. The small helpers for lists and
 * direction combos are free functions too.
 */
#include "tools/vstock/DlgVStockSetDifCycle.h"

#include <algorithm>

#include "controls/VKUIFunctions.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "tools/vstock/VStockConfig.h"

namespace zrtools {

namespace {

// Market selected at start if it is in the combo; otherwise the first row is taken.
constexpr int PreferredMarket = 2001;
constexpr std::int32_t LeftOutMarketType = 1001;
constexpr int LegListMargin = 20;

bool DigitsOnly(const std::wstring& code)
{
    return !code.empty() && std::all_of(code.begin(), code.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}
}  // namespace

std::wstring FirstSelectedRowText(CListCtrl& list)
{
    // An empty text means that no row is selected; CollectListLegs reports it as a missing
    // contract.
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? std::wstring() : std::wstring(list.GetItemText(row, 0).GetString());
}

void FillDirectionCombo(CComboBox& combo, bool sell)
{
    combo.ResetContent();
    // Buy must stay at index 0: CollectListLegs sets Direction for every other index.
    combo.AddString(L"买入");
    combo.AddString(L"卖出");
    combo.SetCurSel(sell ? 1 : 0);
}

void PrepareLegList(CListCtrl& list, const wchar_t* heading)
{
    CRect client;
    list.GetClientRect(&client);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The column leaves 20 pixels of the client width free: 200 gives 180, and a list narrower
    // than 20 gives 0, not a negative width.
    list.InsertColumn(0, heading, LVCFMT_LEFT, std::max(0, client.Width() - LegListMargin));
}

BEGIN_MESSAGE_MAP(CDlgVStockSetDifCycle, CDialog)
    ON_CBN_SELCHANGE(CDlgVStockSetDifCycle::MarketId, OnMarketChanged)
    ON_CBN_SELCHANGE(CDlgVStockSetDifCycle::VarietyId, OnVarietyChanged)
    ON_NOTIFY(NM_CLICK, CDlgVStockSetDifCycle::FirstListId, OnListClick)
    ON_NOTIFY(NM_CLICK, CDlgVStockSetDifCycle::SecondListId, OnListClick)
END_MESSAGE_MAP()

const platform::DialogTemplate& CDlgVStockSetDifCycle::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 360, 262, WS_CHILD | DS_SETFONT | DS_CONTROL);
        t.Font(L"宋体", 11);
        constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_RIGHT;
        // With LVS_SINGLESEL the first selected row is the selection, and LVS_SHOWSELALWAYS keeps
        // each leg's choice visible while the focus is in the other list.
        constexpr DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
        constexpr DWORD dropList = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        constexpr DWORD quantity = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
        constexpr DWORD spin = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        t.Control(-1, L"Static", L"市  场", label, 4, 12, 35, 8);
        t.Control(MarketId, L"ComboBox", L"", dropList, 45, 10, 99, 30);
        t.Control(-1, L"Static", L"品  种", label, 4, 31, 35, 8);
        t.Control(VarietyId, L"ComboBox", L"", dropList, 45, 29, 99, 30);
        t.Control(-1, L"Static", L"第一腿", label, 4, 52, 35, 8);
        t.Control(FirstDirectionId, L"ComboBox", L"", dropList, 45, 50, 33, 30);
        t.Control(FirstQuantityId, L"Edit", L"", quantity, 85, 50, 40, 14);
        t.Control(FirstSpinId, UPDOWN_CLASSW, L"", spin, 125, 50, 10, 14);
        t.Control(-1, L"Static", L"手", WS_CHILD | WS_VISIBLE | SS_LEFT, 139, 52, 9, 8);
        t.Control(-1, L"Static", L"第二腿", label, 4, 72, 35, 8);
        t.Control(SecondDirectionId, L"ComboBox", L"", dropList, 45, 69, 33, 30);
        t.Control(SecondQuantityId, L"Edit", L"", quantity, 85, 69, 40, 14);
        t.Control(SecondSpinId, UPDOWN_CLASSW, L"", spin, 125, 69, 10, 14);
        t.Control(-1, L"Static", L"手", WS_CHILD | WS_VISIBLE | SS_LEFT, 139, 71, 9, 8);
        t.Control(FirstListId, L"SysListView32", L"", list, 8, 92, 137, 134);
        t.Control(SecondListId, L"SysListView32", L"", list, 152, 92, 137, 134);
        t.Control(-1, L"Static", L"组合名称", label, 4, 239, 35, 8);
        t.Control(NameId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 45, 236, 99, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgVStockSetDifCycle::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_market.SubclassDlgItem(MarketId, this);
    m_variety.SubclassDlgItem(VarietyId, this);
    m_firstDirection.SubclassDlgItem(FirstDirectionId, this);
    m_secondDirection.SubclassDlgItem(SecondDirectionId, this);
    m_firstList.SubclassDlgItem(FirstListId, this);
    m_secondList.SubclassDlgItem(SecondListId, this);
    const VStockConfig& config = GetVStockConfig();
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">()) {
        for (const std::int32_t id : quotes->GetMarketIDs()) {
            if (!config.marketCollections.contains(id)) continue;
            const auto market = quotes->GetMarketData(id);
            if (!market || market->Identifier1 == LeftOutMarketType) continue;
            const int row = m_market.AddString(market->Name.c_str());
            // The combo row carries the market id, which FillVarietyCombo reads back; the row
            // number says nothing about the market.
            m_market.SetItemData(row, static_cast<DWORD_PTR>(id));
        }
    }
    int chosen = m_market.GetCount() > 0 ? 0 : -1;
    for (int row = 0; row < m_market.GetCount(); ++row) {
        if (static_cast<int>(m_market.GetItemData(row)) == PreferredMarket) {
            chosen = row;
            break;
        }
    }
    if (chosen >= 0) m_market.SetCurSel(chosen);
    FillDirectionCombo(m_firstDirection, false);
    FillDirectionCombo(m_secondDirection, true);
    SetDlgItemText(FirstQuantityId, L"1");
    SetDlgItemText(SecondQuantityId, L"1");
    for (const int id : { FirstSpinId, SecondSpinId })
        ::SendDlgItemMessageW(GetSafeHwnd(), id, UDM_SETRANGE32, MinLegQuantity, MaxLegQuantity);
    PrepareLegList(m_firstList, L"第一腿");
    PrepareLegList(m_secondList, L"第二腿");
    // SetCurSel sends no CBN_SELCHANGE, so both fills are called by hand, after the market is
    // selected and in this order, because the lists depend on the chosen variety.
    FillVarietyCombo();
    FillLegLists();
    return TRUE;
}

void CDlgVStockSetDifCycle::OnMarketChanged()
{
    FillVarietyCombo();
    FillLegLists();
}

// Rebuilds the variety combo and its lookup data for the chosen market. Everything is cleared
// before the checks, so without a market or quote service no entries of the former market remain.
void CDlgVStockSetDifCycle::FillVarietyCombo()
{
    m_variety.ResetContent();
    codeNames.clear();
    varietyKeys.clear();
    varietyCodes.clear();
    const int chosen = m_market.GetCurSel();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (chosen < 0 || !quotes) return;
    for (const Veko::BaseItemData& item : quotes->GetMarketItems(static_cast<std::int32_t>(m_market.GetItemData(chosen)))) {
        const std::wstring key = VarietyKeyOf(item);
        // Items may share one variety key: the set keeps it once, while varietyCodes gathers the
        // codes under it in the order the service returns them.
        varietyKeys.insert(key);
        varietyCodes[key].push_back(item.BRCode);
        codeNames[item.BRCode] = item.Name;
    }
    for (const std::wstring& key : varietyKeys) m_variety.AddString(key.c_str());
    if (m_variety.GetCount() > 0) m_variety.SetCurSel(0);
}

void CDlgVStockSetDifCycle::FillLegLists()
{
    m_firstList.DeleteAllItems();
    m_secondList.DeleteAllItems();
    const int chosen = m_variety.GetCurSel();
    if (chosen < 0) return;
    CString key;
    m_variety.GetLBText(chosen, key);
    const auto codes = varietyCodes.find(std::wstring(key.GetString()));
    if (codes == varietyCodes.end()) return;
    for (const std::wstring& code : codes->second) {
        // A code such as "123456" is shown by its name if codeNames has one that is not empty,
        // while "ab1234" is shown as it is. CodeOfRow undoes this.
        std::wstring shown = code;
        // Stock-style codes of digits only read better by name.
        if (const auto name = codeNames.find(code); DigitsOnly(code) && name != codeNames.end() && !name->second.empty())
            shown = name->second;
        m_firstList.InsertItem(m_firstList.GetItemCount(), shown.c_str());
        m_secondList.InsertItem(m_secondList.GetItemCount(), shown.c_str());
    }
}

void CDlgVStockSetDifCycle::OnListClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    SuggestVStockName();
}

void CDlgVStockSetDifCycle::SuggestVStockName()
{
    // Each click overwrites the name field, a typed name included. Rows "A" and "B" give "A-B";
    // with no row selected in the second list it is "A-".
    SetDlgItemText(NameId, (FirstSelectedRowText(m_firstList) + L"-" + FirstSelectedRowText(m_secondList)).c_str());
}

// Turns a shown row back into its code. A row showing a name is matched against codeNames; text
// that matches no name is taken as the code itself. If several codes share a name, the first one
// met is returned.
std::wstring CDlgVStockSetDifCycle::CodeOfRow(const std::wstring& text) const
{
    for (const auto& [code, name] : codeNames)
        if (name == text) return code;
    return text;
}

std::wstring CDlgVStockSetDifCycle::GetVStockName()
{
    CString text;
    GetDlgItemText(NameId, text);
    return std::wstring(text.GetString());
}

std::vector<VStockLegEntry>& CDlgVStockSetDifCycle::CollectLegs()
{
    // An empty row text bypasses CodeOfRow, which could otherwise match an item with an empty
    // name, and so reaches the check for a missing contract.
    CollectListLegs(*this,
                    { { { m_firstList, m_firstDirection, FirstQuantityId, L"第一腿合约不能为空" },
                        { m_secondList, m_secondDirection, SecondQuantityId, L"第二腿合约不能为空" } } },
                    [&](const std::wstring& row) { return row.empty() ? row : CodeOfRow(row); }, m_legs);
    return m_legs;
}

// Checks the two sides in order and stops with a message at the first that lacks a contract or
// quantity. legs is cleared at once and filled after both sides pass, so callers get two legs or
// none.
void CollectListLegs(CWnd& editor, const std::array<LegListSide, 2>& sides,
                     const std::function<std::wstring(const std::wstring&)>& codeOf, std::vector<VStockLegEntry>& legs)
{
    legs.clear();
    std::vector<VStockLegEntry> collected;
    for (const LegListSide& side : sides) {
        // Stock is not filled here, unlike in the complex editor: the contract is given by
        // CodeText alone.
        VStockLegEntry entry;
        entry.CodeText = codeOf(FirstSelectedRowText(side.list));
        CString quantity;
        editor.GetDlgItemText(side.quantityId, quantity);
        entry.QuantityText = quantity.GetString();
        if (entry.CodeText.empty()) {
            VKUI_MsgBox(&editor, side.missing, L"提示", 0, MB_OK);
            return;
        }
        if (entry.QuantityText.empty()) {
            VKUI_MsgBox(&editor, L"数量不合法", L"提示", 0, MB_OK);
            return;
        }
        entry.Direction = side.direction.GetCurSel() != 0;
        collected.push_back(std::move(entry));
    }
    legs = std::move(collected);
}

}  // namespace zrtools
