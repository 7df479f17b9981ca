// The button bar's block menu: the user's market tree, then the regional, industry, theme and
// custom blocks. Every item that can be chosen gets an id of the bar's own; the bar keeps the
// block IDs behind them.
#include "charts/buttonbar/DlgButtonBar.h"

#include <cwchar>

#include "charts/component/UIPropertyMgr.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/util/JsonGetters.h"

namespace zrgraph {

namespace {

// Looks the service up by name at each use. The result can be empty, so callers test it before
// they use it.
auto BlockMenuQuotes()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

// Has a name but no id and no "Type"; AppendMenuItems knows it as a separator by the name alone.
Json::Value BlockMenuSplitter()
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = L"Splitter";
    return item;
}

// The decimal "id" text; 0 for anything else.
int BlockMenuItemId(const Json::Value& item)
{
    const std::wstring text = JsonGetWString(item, L"id", L"");
    // Nine digits reach at most 999,999,999, which fits an int, while ten could overflow it.
    // "10031" gives 10031; "-5" and "12a" give 0, which stands for no id.
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        value = value * 10 + (c - L'0');
    }
    return value;
}

bool BlockMenuHasItems(const Json::Value& item)
{
    const Json::Value menu = JsonGetValue(item, L"Menu", Json::Value());
    return menu.isArray() && menu.size() > 0;
}

}  // namespace

LRESULT CDlgButtonBar::OnShowBlockMenu(WPARAM wParam, LPARAM lParam)
{
    RegisterMenuWndClass();
    // A click closes the menu, and the choice goes through BlockMenuChosen as a posted message, so
    // OnBlockItemChosen does the work later. The bar is captured by pointer, which is why
    // DestroyWindow takes the menu down before the bar.
    m_blockMenu.SetCallbacks(&CDlgButtonBar::MenuCloseOnClick,
                             [this](int id, int, HWND) { BlockMenuChosen(id, this); }, [](int, int, int, bool*) {});
    m_blockMenu.SetStyle(0);
    // Once stale, the description is built again at every opening.
    if (m_blockMenuDesc.isNull() || m_blockMenuStale) {
        if (!m_blockMenuDesc.isObject()) m_blockMenuDesc = Json::Value(Json::objectValue);
        m_blockMenuDesc[L"Call"] = L"CreateBlockMenu";
        m_blockMenuDesc[L"Desc"] = L"报价";
        m_blockMenuDesc[L"UID"] = 103;
        m_blockMenuDesc[L"id"] = L"10031";
        // Fills "Menu" below the root and, on the way, records in m_blockIds the block behind each
        // new id. When the kept description is reused, those ids must still be in the map.
        ExpandMenuCalls(m_blockMenuDesc);
    }
    const Json::Value menu = JsonGetValue(m_blockMenuDesc, L"Menu", Json::Value());
    if (menu.isArray())
        for (Json::ArrayIndex i = 0; i < menu.size(); ++i) AppendMenuItems(0, menu[i]);
    // The parameters carry signed screen coordinates. Cutting them to 32 bits first keeps the
    // sign: 0xFFFFFF9C becomes -100, a place left of the primary monitor, even where WPARAM is
    // wider.
    m_blockMenu.TrackPopup(m_hWnd, static_cast<int>(static_cast<std::int32_t>(wParam)),
                           static_cast<int>(static_cast<std::int32_t>(lParam)));
    return 0;
}

void CDlgButtonBar::BlockMenuChosen(int id, CDlgButtonBar* bar)
{
    // Runs after the menu has closed, on the bar's own turn; id 0 finds no block there.
    if (bar && bar->GetSafeHwnd()) ::PostMessageW(bar->m_hWnd, ButtonBarBlockChosenMsg, WPARAM(id), 0);
}

// Turns the id back into the decimal text under which MakeBlockMenuItem stored the block. An id
// without an entry, such as a category title's, or with an empty block ID, runs nothing; the
// result is 1 either way.
LRESULT CDlgButtonBar::OnBlockItemChosen(WPARAM wParam, LPARAM)
{
    const auto found = m_blockIds.find(std::to_wstring(static_cast<int>(wParam)));
    const std::wstring blockId = found == m_blockIds.end() ? std::wstring() : found->second;
    if (blockId.empty()) return 1;
    const std::map<std::wstring, std::wstring> params { { L"BlockID", blockId }, { L"Source", L"MultiCombo" } };
    if (auto instructs = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructs->Execute(L"ChangeBlock", params, {});
    return 1;
}

// Works in place: a node that calls CreateBlockMenu gets its "Menu" built, then the children are
// searched for further calls. The items built here call ChangeBlock, so they are not expanded a
// second time. The depth limit bounds the recursion.
void CDlgButtonBar::ExpandMenuCalls(Json::Value& node, int depth)
{
    if (!node.isObject() || depth >= BlockMenuMaxDepth) return;
    if (JsonGetWString(node, L"Call", L"") == L"CreateBlockMenu") {
        if (auto quotes = BlockMenuQuotes()) {
            Veko::Utility::Handle<MarketTree> tree(new MarketTree);
            tree->Clear();
            // The roots are read straight after this call, so the menu shows just what the service
            // has put into the tree by the time it returns.
            quotes->SetUserMarketListener(tree);
            Json::Value items(Json::arrayValue);
            for (const MarketTreeNode& root : tree->roots) items.append(TreeNodeToMenuItem(root));
            node[L"Menu"] = items;
        }
        // Without the service, operator[] creates the member as null; the next line makes it an
        // array so that the appends below work.
        Json::Value& menu = node[L"Menu"];
        if (!menu.isArray()) menu = Json::Value(Json::arrayValue);
        menu.append(BlockMenuSplitter());
        const wchar_t* const titles[] = { L"地域板块", L"行业板块", L"主题板块" };
        const wchar_t* const values[] = { L"地域", L"行业", L"主题" };
        bool anyCategory = false;
        for (int i = 0; i < 3; ++i) {
            Json::Value category = BuildBlockCategory(L"栏目抬头", values[i], titles[i]);
            // A category without blocks has no "Menu" and is left out, and with no category left
            // the second splitter goes too. The custom category below is added even when empty.
            if (!category.isMember(L"Menu")) continue;
            menu.append(category);
            anyCategory = true;
        }
        if (anyCategory) menu.append(BlockMenuSplitter());
        menu.append(BuildBlockCategory(L"板块分类", L"自定义板块", L"自定义板块"));
    }
    if (!node.isMember(L"Menu") || !node[L"Menu"].isArray()) return;
    Json::Value& menu = node[L"Menu"];
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) ExpandMenuCalls(menu[i], depth + 1);
}

// Asks the service for the blocks whose property key has the given value, and makes one item of
// each. "Menu" is set only when there is at least one item, which is what ExpandMenuCalls tests.
Json::Value CDlgButtonBar::BuildBlockCategory(const std::wstring& key, const std::wstring& value,
                                              const std::wstring& title)
{
    Json::Value category(Json::objectValue);
    category[L"Name"] = title;
    category[L"Call"] = L"ChangeBlock";
    // The title's id lets its blocks hang under it; it names no block.
    category[L"id"] = std::to_wstring(++m_nextBlockItemId);
    const auto quotes = BlockMenuQuotes();
    if (!quotes) return category;
    Json::Value items(Json::arrayValue);
    for (const std::wstring& id : quotes->FindBlocks({ { key, value } })) {
        const auto block = quotes->FindBlock(id);
        if (!block) continue;  // listed, then removed
        // An empty block is dropped only if its ID contains "Special"; other empty blocks stay in
        // the menu.
        if (block->GetStocks().empty() && id.find(L"Special") != std::wstring::npos) continue;
        items.append(MakeBlockMenuItem(block->GetName(), block->GetIdentity()));
    }
    if (items.size() > 0) category[L"Menu"] = items;
    return category;
}

// The node takes its id before its children do, so ids rise from parent to child. A node on the
// last permitted level, depth BlockMenuMaxDepth - 1, becomes a plain item and its children are
// dropped.
Json::Value CDlgButtonBar::TreeNodeToMenuItem(const MarketTreeNode& node, int depth)
{
    Json::Value item = MakeBlockMenuItem(node.name, node.blockId);
    if (node.children.empty() || depth + 1 >= BlockMenuMaxDepth) return item;
    Json::Value children(Json::arrayValue);
    for (const MarketTreeNode& child : node.children) children.append(TreeNodeToMenuItem(child, depth + 1));
    item[L"Menu"] = children;
    return item;
}

Json::Value CDlgButtonBar::MakeBlockMenuItem(const std::wstring& name, const std::wstring& blockId)
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = name;
    // A separator gets neither an id nor an entry in m_blockIds, so it uses up no number.
    if (name == L"Splitter" || name == L"--") {
        item[L"Type"] = L"Splitter";
        return item;
    }
    // The counter is raised first, so after 7 the item gets "8". The same text is the key in
    // m_blockIds and the item's "id"; OnBlockItemChosen depends on the two being equal.
    const std::wstring id = std::to_wstring(++m_nextBlockItemId);
    m_blockIds[id] = blockId;
    item[L"Call"] = L"ChangeBlock";
    item[L"id"] = id;
    return item;
}

// Adds the item before its children, since they name it as their parent by id. Parent 0 is the top
// level.
void CDlgButtonBar::AppendMenuItems(int parentId, const Json::Value& item, int depth)
{
    if (!item.isObject() || depth >= BlockMenuMaxDepth) return;
    const bool separator =
        JsonGetWString(item, L"Type", L"") == L"Splitter" || JsonGetWString(item, L"Name", L"") == L"Splitter";
    const std::wstring caption = separator ? std::wstring() : JsonGetWString(item, L"Name", L"");
    const int id = BlockMenuItemId(item);
    m_blockMenu.AppendItem(parentId, caption.c_str(), id, static_cast<int>(m_hWnd), BlockMenuHasItems(item),
                           separator ? MenuItemSeparator : BYTE(0), GetUIPropertyMgr()->metrics.buttonWidth, 0, 0, 0,
                           nullptr, nullptr);
    // Children under an item without an id would land at the top.
    if (id == 0 || !BlockMenuHasItems(item)) return;
    const Json::Value& menu = item[L"Menu"];
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) AppendMenuItems(id, menu[i], depth + 1);
}

}  // namespace zrgraph
