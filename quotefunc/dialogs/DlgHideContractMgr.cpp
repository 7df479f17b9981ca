/*
 * Keeps the edits of the dialog apart from the hidden-contract store until OK. FillBlockList takes
 * the copies and fills the left list with block names. SetUpEntryList then selects the first row,
 * so it has to run second. The left list holds display names only, and m_categoryOfName leads from
 * a name back to the category that keys the copies. ShowBlock fills the right list together with
 * m_shownContracts, and the removal handlers rely on those two having the same order.
 */
#include "dialogs/DlgHideContractMgr.h"

#include <algorithm>
#include <set>

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/commctrl.h"
#include "platform/commctrl_listview.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/DpiScale.h"

namespace zrfunc {

// Every open report rebuilds its list on it.
static constexpr std::uint32_t HideContractMgrChangedMsg = 10000887;

// The handle can be empty, and both callers test it before use.
static Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> HideContractMgrQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

BEGIN_MESSAGE_MAP(CDlgHideContractMgr, CDialogEx)
    ON_LBN_SELCHANGE(CDlgHideContractMgr::IdBlocks, OnBlockSelected)
    ON_BN_CLICKED(CDlgHideContractMgr::IdRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(CDlgHideContractMgr::IdRemoveBlock, OnRemoveBlock)
    ON_BN_CLICKED(CDlgHideContractMgr::IdRemoveSelected, OnRemoveSelected)
END_MESSAGE_MAP()

CDlgHideContractMgr::CDlgHideContractMgr() : CDialogEx(TemplateId, nullptr)
{
    // The pointer refers to a template in a static map of the template library, so it outlives the
    // dialog.
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CDlgHideContractMgr::~CDlgHideContractMgr() = default;

void CDlgHideContractMgr::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdBlocks, m_listBlocks);
    DDX_Control(dx, IdEntries, m_listEntries);
}

BOOL CDlgHideContractMgr::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    FillBlockList();
    SetUpEntryList();
    return TRUE;
}

void CDlgHideContractMgr::FillBlockList()
{
    const auto quotes = HideContractMgrQuotes();
    if (!quotes) return;
    const double factor = DpiScale().factorX;
    m_listBlocks.ResetContent();
    // The row height follows the screen scaling: a factor of 1.5 gives 24 pixels.
    m_listBlocks.SetItemHeight(0, static_cast<UINT>(16 * factor));
    const auto store = GetHiddenContractStore();
    m_hiddenMap = store->GetHiddenMap();
    m_hiddenProducts = store->GetAll();
    m_blocks = store->GetHiddenList();
    m_bHasCopies = true;
    for (const auto& entry : m_blocks) {
        const auto block = quotes->FindBlock(entry.first);
        // A block the service does not know gets no row, yet its contracts stay in m_hiddenMap and
        // go back to the store on OK unless everything is removed.
        if (!block) continue;
        const std::wstring name = block->GetName();
        m_categoryOfName[name] = entry.first;
        m_listBlocks.AddString(name.c_str());
    }
}

void CDlgHideContractMgr::SetUpEntryList()
{
    // The template creates this control as a single-selection report. Clearing LVS_SINGLESEL is
    // what allows several rows to be marked for OnRemoveSelected.
    m_listEntries.ModifyStyle(LVS_TYPEMASK | LVS_SINGLESEL, LVS_LIST);
    m_listEntries.SetTextColor(RGB(0, 0, 0));
    // The entries' width in list mode is that of the one column.
    const int width = static_cast<int>(120 * DpiScale().factorX);
    m_listEntries.InsertColumn(0, L"", LVCFMT_LEFT, width);
    m_listEntries.SetColumnWidth(0, width);
    m_listEntries.DeleteAllItems();
    if (m_blocks.empty() || m_listBlocks.GetCount() == 0) return;
    // Setting the selection from code sends no LBN_SELCHANGE, so the entries are filled by a
    // direct call.
    m_listBlocks.SetCurSel(0);
    ShowBlock(SelectedCategory());
}

// Turns the selected row's text back into its category key. The result is empty when no row is
// selected or the name is not in the map.
std::wstring CDlgHideContractMgr::SelectedCategory() const
{
    const int selected = m_listBlocks.GetCurSel();
    if (selected < 0) return {};
    CString name;
    m_listBlocks.GetText(selected, name);
    const auto found = m_categoryOfName.find(name.GetString());
    return found == m_categoryOfName.end() ? std::wstring() : found->second;
}

void CDlgHideContractMgr::ShowBlock(const std::wstring& category)
{
    m_listEntries.DeleteAllItems();
    m_shownContracts.clear();
    // Redrawing is off while rows are added, so a long list does not repaint per row. It has to be
    // switched on again and followed by Invalidate, or the new rows would not show.
    m_listEntries.SendMessage(WM_SETREDRAW, FALSE, 0);
    if (category == Veko::Interface::HiddenProductCategory) {
        // Product rows are identified by their text, so m_shownContracts stays empty for this
        // category.
        for (const auto& product : m_hiddenProducts) {
            m_listEntries.InsertItem(m_listEntries.GetItemCount(), product.first.c_str());
        }
    } else if (const auto found = m_hiddenMap.find(category); found != m_hiddenMap.end()) {
        const auto quotes = HideContractMgrQuotes();
        for (const Veko::STKPTR& contract : found->second) {
            const auto item = quotes ? quotes->GetItemData(contract) : nullptr;
            // A contract without data is left out of both the list and m_shownContracts, which
            // keeps row numbers and vector positions equal. With contracts A, B, C and B unknown,
            // row 1 and position 1 both mean C.
            if (!item) continue;
            m_listEntries.InsertItem(m_listEntries.GetItemCount(), item->Name.c_str());
            m_shownContracts.push_back(contract);
        }
    }
    m_listEntries.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_listEntries.Invalidate();
    if (m_listEntries.GetItemCount() > 0) {
        m_listEntries.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CDlgHideContractMgr::OnBlockSelected() { ShowBlock(SelectedCategory()); }

void CDlgHideContractMgr::OnRemoveAll()
{
    // Clearing the whole map also drops the contracts of blocks that had no row. The store itself
    // is untouched until OnOK.
    m_hiddenMap.clear();
    m_hiddenProducts.clear();
    m_categoryOfName.clear();
    m_shownContracts.clear();
    m_listBlocks.ResetContent();
    m_listEntries.DeleteAllItems();
    m_bModified = true;
}

void CDlgHideContractMgr::OnRemoveBlock()
{
    const int selected = m_listBlocks.GetCurSel();
    if (selected < 0) return;
    m_bModified = true;
    CString name;
    m_listBlocks.GetText(selected, name);
    const auto found = m_categoryOfName.find(name.GetString());
    // The category is copied out before the map entry is erased, because erasing invalidates the
    // iterator it is read from.
    const std::wstring category = found == m_categoryOfName.end() ? std::wstring() : found->second;
    if (found != m_categoryOfName.end()) m_categoryOfName.erase(found);
    if (category == Veko::Interface::HiddenProductCategory) m_hiddenProducts.clear();
    else m_hiddenMap.erase(category);
    m_listBlocks.DeleteString(static_cast<UINT>(selected));
    m_listEntries.DeleteAllItems();
    m_shownContracts.clear();
}

void CDlgHideContractMgr::OnRemoveSelected()
{
    if (m_listBlocks.GetCurSel() < 0) return;
    const std::wstring category = SelectedCategory();
    std::vector<int> selected;
    // The row numbers are collected first, in ascending order, since deleting during the search
    // would shift the rows still to be found.
    for (int i = m_listEntries.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_listEntries.GetNextItem(i, LVNI_SELECTED)) {
        selected.push_back(i);
    }
    if (selected.empty()) return;
    m_bModified = true;
    if (category == Veko::Interface::HiddenProductCategory) {
        // The names have to be read before the rows go, as they are the keys by which the products
        // are erased below.
        std::set<std::wstring> names;
        for (int index : selected) names.insert(m_listEntries.GetItemText(index, 0).GetString());
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) m_listEntries.DeleteItem(*it);
        std::erase_if(m_hiddenProducts, [&](const auto& product) { return names.count(product.first) > 0; });
        return;
    }
    // Deleting from the highest row down keeps the remaining numbers valid. With rows 1 and 3
    // marked, removing 1 first would turn the old row 3 into row 2. The vector loses the same
    // position in the same pass.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        m_listEntries.DeleteItem(*it);
        if (*it < static_cast<int>(m_shownContracts.size())) m_shownContracts.erase(m_shownContracts.begin() + *it);
    }
    // What was not shown (unknown to the data service) goes too.
    if (const auto found = m_hiddenMap.find(category); found != m_hiddenMap.end()) found->second = m_shownContracts;
}

void CDlgHideContractMgr::OnOK()
{
    // Cancel in this question returns before the base OnOK, so the dialog stays open with its
    // edits intact.
    if (m_bModified &&
        ::MessageBoxW(m_hWnd, L"您对隐藏品种进行了修改，是否保存？", L"提示", MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) {
        return;
    }
    // Without copies (no data service at the start) the store keeps what it holds.
    if (m_bHasCopies) GetHiddenContractStore()->SetHidden(m_hiddenMap, m_hiddenProducts);
    // Sent after the store has been updated, so that a report rebuilding on it finds the new
    // contents. It goes out even when nothing was changed.
    PostJsonMsg(HideContractMgrChangedMsg, Json::Value());
    CDialogEx::OnOK();
}

}  // namespace zrfunc
