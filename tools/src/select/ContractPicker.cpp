#include "tools/select/ContractPicker.h"

#include "platform/commctrl_listview.h"
#include "platform/commctrl_treeview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace zrtools {

namespace {

namespace Interface = Veko::Interface;

Veko::Utility::Handle<Interface::BaseQuoteDataSvcI> PickerTables()
{
    return Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

constexpr int CustomBase = 10;

}  // namespace

BEGIN_MESSAGE_MAP(CContractPicker, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, CContractPicker::TreeId, OnTreeSelection)
    ON_NOTIFY(NM_CLICK, CContractPicker::ListId, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CContractPicker::ListId, OnListDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, CContractPicker::ListId, OnListChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, CContractPicker::ListId, OnHeaderClick)
    ON_EN_SETFOCUS(CContractPicker::SearchEditId, OnSearchFocus)
    ON_EN_CHANGE(CContractPicker::SearchEditId, OnSearchChange)
END_MESSAGE_MAP()

CContractPicker::CContractPicker(Options options, CWnd* parent) : m_options(options) { (void)parent; }

BOOL CContractPicker::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(TreeId, this);
    m_list.SubclassDlgItem(ListId, this);
    m_list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    m_list.SetTextColor(RGB(0, 0, 0));
    const int width = static_cast<int>(120 * GetDpiScaleX());
    for (int column = 0; column <= 98; column += 2) m_list.SetColumnWidth(column, width);
    m_list.DeleteAllItems();
    if (m_options.multiSelect) m_list.ModifyStyle(LVS_SINGLESEL, 0);
    FillTree();
    if (m_preselectedItem) m_tree.SelectItem(m_preselectedItem);
    return TRUE;
}

HTREEITEM CContractPicker::Insert(const std::wstring& text, HTREEITEM parent, int value)
{
    const HTREEITEM item = m_tree.InsertItem(text.c_str(), parent, TVI_LAST);
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(value)));
    return item;
}

void CContractPicker::InsertNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent, int base)
{
    for (const MarketTreeNode& node : nodes) {
        if (!node.children.empty()) {
            if (node.name == L"Splitter" && m_options.skipSplitterBranches) continue;
            const HTREEITEM branch = Insert(node.name, parent, m_options.numberedBranches ? base + node.id : -1);
            InsertNodes(node.children, branch, base);
            continue;
        }
        if (node.name.empty() || node.name == L"--" || node.name == L"Splitter") continue;
        const HTREEITEM leaf = Insert(node.name, parent, base + node.id);
        if (node.blockId == m_preselected && (!m_options.numberedBranches || !m_preselected.empty())) m_preselectedItem = leaf;
    }
}

void CContractPicker::FillTree()
{
    const auto data = PickerTables();
    if (!data) return;
    m_customIds = data->GetCustomBlockIds();
    m_groups.clear();
    if (m_options.groups) {
        for (const wchar_t* group : { L"地域", L"行业", L"主题" }) m_groups.push_back(data->FindBlocks({ { L"栏目抬头", group } }));
        if (m_options.mainContracts) m_groups.push_back({ L"Special_1000" });
    }
    const Veko::Utility::Handle<MarketTree> tree(new MarketTree);
    tree->Clear();
    data->SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared>(tree));
    m_nodes = tree->roots;
    m_nodeCount = tree->nextId;
    const int marketBase = CustomBase + static_cast<int>(m_customIds.size());
    m_tree.SendMessage(WM_SETREDRAW, FALSE, 0);
    InsertNodes(m_nodes, TVI_ROOT, marketBase);
    if (m_options.customRoot) {
        const HTREEITEM root = Insert(L"用户板块", TVI_ROOT, 0);
        for (std::size_t i = 0; i < m_customIds.size(); ++i) {
            const auto block = data->FindBlock(m_customIds[i]);
            if (!block) continue;
            const HTREEITEM item = Insert(block->GetName(), root, CustomBase + static_cast<int>(i));
            if (!m_preselected.empty() && m_customIds[i] == m_preselected) m_preselectedItem = item;
        }
    }
    static const wchar_t* const roots[] = { L"地域板块", L"行业板块", L"主题板块", L"主力板块" };
    int groupBase = marketBase + m_nodeCount;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const std::vector<std::wstring>& ids = m_groups[g];
        if (ids.empty() && !m_options.allEmptyGroupRoots) continue;
        const HTREEITEM root = Insert(roots[g], TVI_ROOT, 0);
        for (std::size_t j = 0; j < ids.size(); ++j) {
            const auto block = data->FindBlock(ids[j]);
            if (!block) continue;
            const HTREEITEM item = Insert(block->GetName(), root, groupBase + static_cast<int>(j));
            if (!m_preselected.empty() && ids[j] == m_preselected) m_preselectedItem = item;
        }
        groupBase += static_cast<int>(ids.size());
    }
    m_tree.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_tree.Invalidate();
}

std::wstring CContractPicker::BlockOfValue(int value) const
{
    const int customs = static_cast<int>(m_customIds.size());
    if (value < CustomBase) return {};
    if (value < CustomBase + customs) return m_customIds[static_cast<std::size_t>(value - CustomBase)];
    const int node = value - CustomBase - customs;
    if (node < m_nodeCount) {
        const MarketTreeNode* found = FindMarketTreeNode(node, m_nodes);
        return found ? found->blockId : std::wstring();
    }
    int at = node - m_nodeCount;
    for (const std::vector<std::wstring>& ids : m_groups) {
        if (at < static_cast<int>(ids.size())) return ids[static_cast<std::size_t>(at)];
        at -= static_cast<int>(ids.size());
    }
    return {};
}

void CContractPicker::OnTreeSelection(NMHDR*, LRESULT* result)
{
    *result = 0;
    const HTREEITEM item = m_tree.GetSelectedItem();
    ShowBlock(item ? BlockOfValue(static_cast<int>(static_cast<std::intptr_t>(m_tree.GetItemData(item)))) : std::wstring());
}

void CContractPicker::ShowBlock(const std::wstring& id)
{
    m_list.DeleteAllItems();
    m_list.SendMessage(WM_SETREDRAW, FALSE, 0);
    m_rows.clear();
    const auto data = PickerTables();
    const auto block = data && !id.empty() ? data->FindBlock(id) : nullptr;
    if (block) {
        for (const Veko::STKPTR& stock : block->GetStocks()) {
            const auto item = data->GetItemData(stock);
            if (!item) continue;
            m_list.InsertItem(m_list.GetItemCount(), item->Name.c_str());
            m_rows.push_back(stock);
        }
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE, 0);
    m_list.Invalidate();
    m_list.UpdateWindow();
    if (m_rows.empty()) return;
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OnFirstRowShown();
}

void CContractPicker::CollectSelection()
{
    m_selection.clear();
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (row < static_cast<int>(m_rows.size())) m_selection.push_back(m_rows[static_cast<std::size_t>(row)]);
}

void CContractPicker::OnListClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
    OnRowPicked(activate ? activate->iItem : -1);
}

void CContractPicker::OnListChanged(NMHDR*, LRESULT* result) { *result = 0; }

void CContractPicker::OnHeaderClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    CollectSelection();
}

void CContractPicker::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnDoubleClick();
}

void CContractPicker::HandToWizard(MSG& message, Veko::Interface::SearchAnswerFn answer)
{
    const auto search = Veko::Kernel::GetNamedService<Interface::SearchUII, L"SearchUIInterface">();
    if (search) search->OnKeyMessage(GetSafeHwnd(), &message, nullptr, this, answer);
}

BOOL CContractPicker::PreTranslateMessage(MSG* message)
{
    if (message && message->message == WM_CHAR && message->wParam != 8) {
        const auto search = Veko::Kernel::GetNamedService<Interface::SearchUII, L"SearchUIInterface">();
        if (search && search->OnKeyMessage(GetSafeHwnd(), message, nullptr, this, &AnswerTyped) != 0) return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

void CContractPicker::AnswerTyped(void* user, const Veko::Interface::SearchResult& result)
{
    auto* picker = static_cast<CContractPicker*>(user);
    const auto kind = result.find(L"Search_Type");
    const auto stock = result.find(L"Stock");
    if (!picker || kind == result.end() || kind->second != L"1" || stock == result.end()) return;
    picker->OnTypedPick(Veko::STKPTR::FromText(stock->second.c_str()));
}

void CContractPicker::AnswerEdited(void* user, const Veko::Interface::SearchResult& result)
{
    auto* picker = static_cast<CContractPicker*>(user);
    const auto kind = result.find(L"Search_Type");
    const auto text = result.find(L"Stock");
    if (!picker || kind == result.end() || kind->second != L"1" || text == result.end()) return;
    const Veko::STKPTR stock = Veko::STKPTR::FromText(text->second.c_str());
    const auto data = PickerTables();
    const auto item = data ? data->GetItemData(stock) : nullptr;
    if (item) picker->m_list.InsertItem(picker->m_list.GetItemCount(), item->Name.c_str());
    picker->m_rows.push_back(stock);
    picker->m_selection.push_back(stock);
}

void CContractPicker::OnSearchFocus()
{
    CString text;
    GetDlgItemText(SearchEditId, text);
    m_search = text;
    if (std::wstring(m_search.GetString()) != SearchPrompt) return;
    m_search = L"";
    SetDlgItemText(SearchEditId, L"");
}

void CContractPicker::OnSearchChange()
{
    std::vector<wchar_t> buffer(static_cast<std::size_t>(m_options.searchLimit), L'\0');
    const int length = static_cast<int>(::GetDlgItemTextW(GetSafeHwnd(), SearchEditId, buffer.data(), m_options.searchLimit));
    if (length <= 0) return;
    SetDlgItemText(SearchEditId, L"");
    MSG message {};
    message.hwnd = GetSafeHwnd();
    message.message = WM_CHAR;
    message.wParam = buffer[static_cast<std::size_t>(length - 1)];
    HandToWizard(message, &AnswerEdited);
}

}  // namespace zrtools
