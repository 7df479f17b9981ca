#include "settings/select/DlgSelect.h"

#include "platform/commctrl.h"
#include "platform/winuser_controls.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/ItemData.h"

namespace zrconfig {

namespace {

constexpr int ListColumnWidth = 120;
constexpr int SearchTextLimit = 31;
constexpr int StockSearchType = 1;

Veko::Utility::Handle<Veko::Interface::BaseQuoteDataSvcI> QuoteData()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

Veko::Utility::Handle<Veko::Interface::SearchUII> KeyboardSearch()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::SearchUII, L"SearchUIInterface">();
}

// Separators: the walk's own ("Splitter", no block) and the "--" of the block files.
bool ShownLeaf(const MarketTreeNode& node)
{
    if (node.name.empty() || node.name == L"--") return false;
    return !(node.name == L"Splitter" && node.blockId.empty());
}

}  // namespace

platform::DialogTemplate CDlgSelect::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    platform::DialogTemplate t(static_cast<int>(TemplateId), 349, 217,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
    t.Caption(L"添加").Font(L"宋体", 11);
    t.Control(TreeId, WC_TREEVIEWW, L"",
              Visible | WS_TABSTOP | WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 6, 6,
              150, 205);
    t.Control(ListId, WC_LISTVIEWW, L"",
              Visible | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, 162,
              6, 181, 205);
    t.Control(SearchEditId, L"Edit", L"", WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 162, 196, 181, 13);
    return t;
}

// The controls are filled from the state; there is nothing for them to give back.
void CDlgSelect::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, TreeId, m_tree);
    DDX_Control(dx, ListId, m_list);
}

BOOL CDlgSelect::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The platform's list view has no list mode: one column of the list mode's width, top down.
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, static_cast<int>(ListColumnWidth * GetDpiScaleX()));
    m_list.SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(RGB(0, 0, 0)));
    m_list.DeleteAllItems();
    const auto quotes = QuoteData();
    if (!quotes) return TRUE;
    Veko::Utility::Handle<MarketTree> tree(new MarketTree);
    quotes->SetUserMarketListener(tree);
    InsertNodes(tree->roots, TVI_ROOT);
    return TRUE;
}

void CDlgSelect::InsertNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent)
{
    for (const MarketTreeNode& node : nodes) {
        if (!node.children.empty()) {
            InsertNodes(node.children, m_tree.InsertItem(node.name.c_str(), parent, TVI_LAST));
            continue;
        }
        if (!ShownLeaf(node)) continue;
        const HTREEITEM item = m_tree.InsertItem(node.name.c_str(), parent, TVI_LAST);
        m_leafBlocks.push_back(node.blockId);
        m_tree.SetItemData(item, m_leafBlocks.size());
        if (!m_preselectedBlock.empty() && node.blockId == m_preselectedBlock) m_tree.SelectItem(item);
    }
}

BOOL CDlgSelect::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == TreeId && header->code == TVN_SELCHANGED) {
        OnTreeSelection();
        return TRUE;
    }
    if (header && header->idFrom == ListId && header->code == NM_DBLCLK) {
        OnListDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return TRUE;
    }
    return CDialogEx::OnNotify(wParam, lParam, result);
}

void CDlgSelect::OnTreeSelection()
{
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    m_list.DeleteAllItems();
    m_shown.clear();
    const HTREEITEM item = m_tree.GetSelectedItem();
    const DWORD_PTR leaf = item ? m_tree.GetItemData(item) : 0;
    const auto quotes = QuoteData();
    if (leaf > 0 && leaf <= m_leafBlocks.size() && quotes) {
        if (const auto block = quotes->FindBlock(m_leafBlocks[leaf - 1])) {
            for (const Veko::STKPTR& stock : block->GetStocks()) {
                const auto known = quotes->GetItemData(stock);
                if (!known) continue;
                m_list.InsertItem(m_list.GetItemCount(), known->Name.c_str());
                m_shown.push_back(stock);
            }
        }
    }
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate();
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A double click beside the rows picks nothing.
void CDlgSelect::OnListDoubleClick(int row)
{
    if (row < 0) return;
    m_picked.clear();
    POSITION position = m_list.GetFirstSelectedItemPosition();
    while (position) {
        const int selected = m_list.GetNextSelectedItem(position);
        if (selected < 0 || selected >= static_cast<int>(m_shown.size())) continue;
        m_picked.push_back(m_shown[static_cast<std::size_t>(selected)]);
        m_result = m_picked.back();
    }
    if (!m_picked.empty()) EndDialog(IDOK);
}

BOOL CDlgSelect::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_CHAR && msg->wParam != VK_BACK) {
        if (const auto search = KeyboardSearch())
            if (search->OnKeyMessage(GetSafeHwnd(), msg, nullptr, this, &CDlgSelect::SearchPicked)) return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

bool CDlgSelect::PickedStock(const std::map<std::wstring, std::wstring>& result, Veko::STKPTR& stock)
{
    if (result.empty()) return false;
    const auto type = result.find(L"Search_Type");
    if (type == result.end() || type->second != std::to_wstring(StockSearchType)) return false;
    const auto text = result.find(L"Stock");
    stock.FromText(text == result.end() ? std::wstring() : text->second);
    return true;
}

void CDlgSelect::SearchPicked(void* dialog, const std::map<std::wstring, std::wstring>& result)
{
    auto* self = static_cast<CDlgSelect*>(dialog);
    Veko::STKPTR stock;
    if (!self || !::IsWindow(self->GetSafeHwnd()) || !PickedStock(result, stock)) return;
    self->m_result = stock;
    self->m_picked.push_back(stock);
    self->EndDialog(IDOK);
}

void CDlgSelect::SearchAdded(void* dialog, const std::map<std::wstring, std::wstring>& result)
{
    auto* self = static_cast<CDlgSelect*>(dialog);
    Veko::STKPTR stock;
    if (!self || !::IsWindow(self->GetSafeHwnd()) || !PickedStock(result, stock)) return;
    const auto quotes = QuoteData();
    const auto known = quotes ? quotes->GetItemData(stock) : nullptr;
    if (!known) return;
    self->m_list.InsertItem(self->m_list.GetItemCount(), known->Name.c_str());
    self->m_shown.push_back(stock);
    self->m_picked.push_back(stock);
    self->m_result = stock;
}

BOOL CDlgSelect::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != SearchEditId || !lParam) return CDialogEx::OnCommand(wParam, lParam);
    CWnd* edit = GetDlgItem(SearchEditId);
    if (HIWORD(wParam) == EN_SETFOCUS && edit) {
        CString text;
        edit->GetWindowText(text);
        if (std::wstring(text.GetString()) == SearchPrompt) edit->SetWindowText(L"");
        return TRUE;
    }
    if (HIWORD(wParam) == EN_CHANGE) {
        OnSearchEditChanged();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// What is typed into the search edit goes on to the keyboard search one character at a time.
void CDlgSelect::OnSearchEditChanged()
{
    CWnd* edit = GetDlgItem(SearchEditId);
    if (!edit) return;
    CString text;
    edit->GetWindowText(text);
    m_searchText = std::wstring(text.GetString()).substr(0, SearchTextLimit);
    if (m_searchText.empty() || m_searchText == SearchPrompt) return;
    const wchar_t last = m_searchText.back();
    edit->SetWindowText(L"");
    const auto search = KeyboardSearch();
    if (!search) return;
    MSG message {};
    message.hwnd = edit->GetSafeHwnd();
    message.message = WM_CHAR;
    message.wParam = last;
    search->OnKeyMessage(GetSafeHwnd(), &message, nullptr, this, &CDlgSelect::SearchAdded);
}

}  // namespace zrconfig
