#include "tools/dialogs/DlgDataDownload.h"

#include "platform/commctrl.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace zrtools {

namespace {

using Veko::Utility::Handle;

struct DataType {
    const wchar_t* text;
    const wchar_t* key;
    bool ticked;
};
constexpr DataType DataTypes[] = {
    { L"日线数据", L"KLine_Day", true },
    { L"60分钟数据", L"KLine_Hour", false },
    { L"5分钟数据", L"KLine_5Min", false },
};

Handle<Veko::Interface::BaseQuoteDataSvcI> BaseQuoteData()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Separators of the market tree: "--" leaves, and the walk's own splitter nodes.
bool IsSeparator(const MarketTreeNode& node)
{
    return node.name.empty() || node.name == L"--" || (node.name == L"Splitter" && node.blockId.empty());
}

constexpr DWORD TreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                            TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDataDownload, CDialog)
    ON_NOTIFY(NM_CLICK, CDlgDataDownload::StockTreeId, OnStockTreeClick)
END_MESSAGE_MAP()

CDlgDataDownload::CDlgDataDownload(CWnd* parent) { InitModalIndirect(&Template(), parent); }

const platform::DialogTemplate& CDlgDataDownload::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 309, 222, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"下载数据").Font(L"宋体", 11);
        t.Control(-1, L"Button", L"下载数据类型", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 7, 5, 100, 168);
        t.Control(TypeTreeId, L"SysTreeView32", L"", TreeStyle, 13, 17, 88, 150);
        t.Control(-1, L"Button", L"选择品种", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 113, 5, 189, 168);
        t.Control(StockTreeId, L"SysTreeView32", L"", TreeStyle, 119, 17, 177, 150);
        t.Control(ProgressId, L"msctls_progress32", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 7, 178, 230, 10);
        t.Control(ProgressTextId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 242, 178, 60, 10);
        t.Control(StatusId, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 194, 170, 12);
        t.Control(IDOK, L"Button", L"开始下载", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 185, 200, 55, 15);
        t.Control(IDCANCEL, L"Button", L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 247, 200, 55, 15);
        return t;
    }();
    return dialog;
}

BOOL CDlgDataDownload::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_types.SubclassDlgItem(TypeTreeId, this);
    m_stocks.SubclassDlgItem(StockTreeId, this);
    m_progress.SubclassDlgItem(ProgressId, this);
    SetDlgItemText(StatusId, L"请先选择下载数据类型和品种。");

    // Windows shows the boxes of a dialog's tree only after the style was set again.
    m_types.ModifyStyle(TVS_CHECKBOXES, 0);
    m_types.ModifyStyle(0, TVS_CHECKBOXES);
    for (std::size_t i = 0; i < std::size(DataTypes); ++i) {
        m_typeItems[i] = m_types.InsertItem(DataTypes[i].text);
        m_types.SetCheck(m_typeItems[i], DataTypes[i].ticked);
    }

    if (const auto data = BaseQuoteData()) {
        const Handle<MarketTree> tree(new MarketTree);
        tree->Clear();
        data->SetUserMarketListener(Handle<Veko::Utility::Shared>(tree));
        m_stocks.SendMessage(WM_SETREDRAW, FALSE, 0);
        FillNodes(tree->roots, TVI_ROOT);
        m_stocks.SendMessage(WM_SETREDRAW, TRUE, 0);
        m_stocks.Invalidate();
    }
    return TRUE;
}

HTREEITEM CDlgDataDownload::AddItem(const std::wstring& text, HTREEITEM parent, Entry entry)
{
    const HTREEITEM item = m_stocks.InsertItem(text.c_str(), parent, TVI_LAST);
    if (!item) return item;
    m_entries.push_back(std::move(entry));
    m_stocks.SetItemData(item, m_entries.size());
    return item;
}

const CDlgDataDownload::Entry* CDlgDataDownload::EntryOf(HTREEITEM item) const
{
    const DWORD_PTR index = m_stocks.GetItemData(item);
    return index >= 1 && index <= m_entries.size() ? &m_entries[index - 1] : nullptr;
}

void CDlgDataDownload::FillNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent)
{
    const auto data = BaseQuoteData();
    for (const MarketTreeNode& node : nodes) {
        if (!node.children.empty()) {
            FillNodes(node.children, AddItem(node.name, parent, Entry {}));
            continue;
        }
        if (IsSeparator(node)) continue;
        const HTREEITEM block = AddItem(node.name, parent, Entry { .blockNode = true, .instrument = false, .stock = {} });
        if (node.blockId.empty() || !data) continue;
        const auto found = data->FindBlock(node.blockId);
        if (!found) continue;
        for (const Veko::STKPTR& stock : found->GetStocks()) {
            const auto item = data->GetItemData(stock);
            if (!item || item->Name.find(L"指数") != std::wstring::npos) continue;
            AddItem(item->Name, block, Entry { .instrument = true, .stock = stock });
        }
    }
}

void CDlgDataDownload::SetSubtree(HTREEITEM item, bool ticked)
{
    for (HTREEITEM child = m_stocks.GetChildItem(item); child; child = m_stocks.GetNextSiblingItem(child)) {
        m_stocks.SetCheck(child, ticked);
        SetSubtree(child, ticked);
    }
}

bool CDlgDataDownload::AllChildrenTicked(HTREEITEM item) const
{
    for (HTREEITEM child = m_stocks.GetChildItem(item); child; child = m_stocks.GetNextSiblingItem(child))
        if (!m_stocks.GetCheck(child)) return false;
    return true;
}

void CDlgDataDownload::UpdateAncestors(HTREEITEM item)
{
    for (HTREEITEM parent = m_stocks.GetParentItem(item); parent; parent = m_stocks.GetParentItem(parent))
        m_stocks.SetCheck(parent, AllChildrenTicked(parent));
}

void CDlgDataDownload::TickItem(HTREEITEM item, bool ticked)
{
    m_stocks.SetCheck(item, ticked);
    SetSubtree(item, ticked);
    UpdateAncestors(item);
}

void CDlgDataDownload::OnStockTreeClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const DWORD at = ::GetMessagePos();
    CPoint point(GET_X_LPARAM(at), GET_Y_LPARAM(at));
    m_stocks.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = m_stocks.HitTest(point, &flags);
    if (!item || !(flags & TVHT_ONITEMSTATEICON)) return;
    // The tree turns the item's own box after this notice; the rest follows the state it will have.
    const bool ticked = !m_stocks.GetCheck(item);
    SetSubtree(item, ticked);
    m_stocks.SetCheck(item, ticked);
    UpdateAncestors(item);
    m_stocks.SetCheck(item, !ticked);
    m_stocks.SelectItem(item);
}

std::vector<Veko::STKPTR> CDlgDataDownload::TickedInstruments() const
{
    std::vector<Veko::STKPTR> stocks;
    for (HTREEITEM top = m_stocks.GetRootItem(); top; top = m_stocks.GetNextSiblingItem(top)) {
        for (HTREEITEM block = m_stocks.GetChildItem(top); block; block = m_stocks.GetNextSiblingItem(block)) {
            const Entry* blockEntry = EntryOf(block);
            if (!blockEntry || !blockEntry->blockNode) continue;
            for (HTREEITEM stock = m_stocks.GetChildItem(block); stock; stock = m_stocks.GetNextSiblingItem(stock)) {
                const Entry* entry = EntryOf(stock);
                if (entry && entry->instrument && m_stocks.GetCheck(stock)) stocks.push_back(entry->stock);
            }
        }
    }
    return stocks;
}

std::vector<const wchar_t*> CDlgDataDownload::TickedTypes() const
{
    std::vector<const wchar_t*> types;
    for (std::size_t i = 0; i < std::size(DataTypes); ++i)
        if (m_types.GetSafeHwnd() && m_types.GetCheck(m_typeItems[i])) types.push_back(DataTypes[i].key);
    return types;
}

int CDlgDataDownload::CountRequests()
{
    const long long total = static_cast<long long>(TickedInstruments().size()) * static_cast<long long>(TickedTypes().size());
    const int count = total > INT_MAX ? INT_MAX : static_cast<int>(total);
    // A 32-bit range: 65,536 requests would wrap a 16-bit one.
    m_progress.SetRange32(0, count);
    m_progress.SetPos(0);
    return count;
}

void CDlgDataDownload::StartDownload()
{
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (!subscriptions) return;
    const std::vector<const wchar_t*> types = TickedTypes();
    const int total = CountRequests();
    int n = 0;
    Json::Value options(Json::objectValue);
    options[L"FirstRequest"] = true;
    for (const Veko::STKPTR& stock : TickedInstruments()) {
        for (const wchar_t* type : types) {
            ++n;
            Veko::DataKey key;
            key.Stock = stock;
            key.DataType = type;
            subscriptions->RequestData(key, options);
            if (n > total) continue;
            m_progress.SetPos(n);
            SetDlgItemText(ProgressTextId, FormatText(L"%d / %d", n, total).c_str());
            SetDlgItemText(StatusId, L"下载中，请等待！");
        }
    }
    if (total != 0 && n == total) SetDlgItemText(StatusId, L"下载完成！");
}

void CDlgDataDownload::OnOK() { StartDownload(); }

}  // namespace zrtools
