/*
 * Lets the user choose which block of stocks a quotation list shows, through a strip of items and
 * a popup menu of nested blocks. Initialisation builds the strip, and most choices reach the
 * parent as posted messages, with a menu id where an entry was picked. Block entries take their
 * ids from one counter and are recorded in a map, through which the receiver of a message gets
 * back from the id to the block. Menus are first built as JSON trees, which are kept for reuse,
 * and the block menu is then copied into the popup window.
 */
#include "charts/minilist/QLSelector.h"

#include <cwchar>
#include <vector>

#include "charts/component/GraphMenuKeyboard.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/menu/MenuWnd.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/window/ContentWindowI.h"

namespace {

// The user market's top-level nodes with their children; none without the quote service.
std::vector<MarketTreeNode> QLSelectorMarketRoots()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return {};
    // The handle keeps the tree alive while the service fills it. The roots are read straight
    // after the call, so this relies on the listener being filled before SetUserMarketListener
    // returns.
    Veko::Utility::Handle<MarketTree> tree(new MarketTree);
    tree->Clear();
    quotes->SetUserMarketListener(tree);
    return std::move(tree->roots);
}

}  // namespace

CQLSelector::CQLSelector(QLHost* host, CBaseUI* parent)
    : CBaseUI(host, parent), m_popup(std::make_unique<CMenuWnd>()), m_strip(this)
{
}

CQLSelector::~CQLSelector() = default;

// Builds the strip according to the persisted selector type: type 1 only for a stored
// "SelectorMarket", otherwise 0, including when there is no window or no data. Type 0 ends with a
// "block" item and type 1 with a "market" item, so lookups of the other key fail. Type 1 without
// the option service has no fourth item.
void CQLSelector::Init(Veko::Interface::ContentWindowI* window)
{
    m_type = 0;
    if (window) {
        const auto unit = window->GetPersistentDataUnit(0);
        if (unit) {
            const Json::Value data = unit->GetData();
            if (data.isObject() && data[L"QLSelectorType"].isString() &&
                data[L"QLSelectorType"].asString() == L"SelectorMarket")
                m_type = 1;
        }
    }
    // Cleared first so that a repeated call does not double the items.
    m_strip.Clear();
    m_strip.AddItem(L"展开", L"report");
    m_strip.AddItem(L"自选", L"custom");
    // The recently viewed list is reached through the wrapper; its item has no caption, so it is
    // neither drawn nor clickable, but the list can still mark it current.
    m_strip.AddItem(L"", L"recent");
    if (m_type == 0) {
        // Starts without a caption; SetBlockCaption fills it in once a block is known.
        m_strip.AddItem(L"", L"block");
        m_strip.m_items.back()->picture = GetSkinImage(L"框架图片资源", L"复式报表三角形");
    } else if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value& config = options->GetQuoteConfig();
        // Used as the caption unless the configuration supplies a string of its own.
        std::wstring caption = L"外盘市场";
        if (config.isObject() && config[L"行情列表市场类型"].isString()) caption = config[L"行情列表市场类型"].asString();
        m_strip.AddItem(caption, L"market");
    }
    // The counter is incremented before use, so the first menu id is 20001. Ids therefore never
    // equal 0, which stands for "no entry" in the messages and in the popup.
    m_nextMenuId = 20000;
}

void CQLSelector::SetPos(int x, int y, int width, int height)
{
    CBaseUI::SetPos(x, y, width, height);
    // The strip gives up the bottom pixel row, where Paint draws the boundary line. An empty
    // rectangle is not reduced, as its height would turn negative.
    m_strip.m_rect = m_rect;
    if (m_strip.m_rect.bottom > m_strip.m_rect.top) m_strip.m_rect.bottom -= 1;
}

bool CQLSelector::Paint(HDC dc, const RECT*)
{
    QLHost* host = QLHostOf();
    if (host && host->wrap && !host->wrap->IsVisible()) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    HBRUSH brush = CreateSolidBrush(ui->colors.background);
    FillRect(dc, &m_rect, brush);
    DeleteObject(brush);
    if (m_rect.bottom > m_rect.top) {
        HPEN pen = CreatePen(PS_SOLID, 1, ui->colors.boundary);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, m_rect.left, m_rect.bottom - 1, nullptr);
        LineTo(dc, m_rect.right, m_rect.bottom - 1);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    // Painted last, since the background fill would otherwise cover the items.
    m_strip.Paint(dc);
    return true;
}

// The selector has no coordinate system of its own: this and the next three conversions pass
// through to the parent, and without one they leave the values unchanged.
void CQLSelector::RectToLocal(RECT* rect)
{
    if (m_parent) m_parent->RectToLocal(rect);
}

void CQLSelector::PointToLocal(POINT* point)
{
    if (m_parent) m_parent->PointToLocal(point);
}

void CQLSelector::RectToHost(RECT* rect)
{
    if (m_parent) m_parent->RectToHost(rect);
}

void CQLSelector::PointToHost(POINT* point)
{
    if (m_parent) m_parent->PointToHost(point);
}

void CQLSelector::OnHoverAt(POINT point, bool&) { m_strip.OnMouseMove(point); }

// The strip turns the point into an item index, negative when no item was hit; the item's key then
// selects the action.
void CQLSelector::OnClickAt(POINT point, bool& handled)
{
    const int index = m_strip.OnClick(point);
    if (index < 0) return;
    const SelectorStripItem& item = *m_strip.m_items[static_cast<std::size_t>(index)];
    if (item.key == L"report") {
        QLHost* host = QLHostOf();
        // SendMessageW returns only after the host window has processed the message, so that
        // happens before the view change is requested below.
        if (host && host->hwnd) SendMessageW(host->hwnd, 10000, 0, 0);
        if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
            instructions->Execute(L"ChangeCurCW", { { L"NewType", L"VekoReport" } }, {});
        handled = true;
    } else if (item.key == L"recent") {
        if (m_parent) m_parent->PostMsg(QLMsg::RecentBlock, 0, 0);
        handled = true;
    } else if (item.key == L"custom") {
        ShowCustomList();
        handled = true;
    } else if (item.key == L"block") {
        // The block item has two zones. With the picture's left edge at 80, a click at x 81 opens
        // the menu, while one at 80 posts ChooseBlock with id 0. A missing picture or a negative
        // position leaves only the second zone.
        if (item.picture && item.pictureLeft >= 0 && point.x > item.pictureLeft)
            ShowBlockMenu();
        else if (m_parent)
            m_parent->PostMsg(QLMsg::ChooseBlock, 0, 0);
        handled = true;
    } else if (item.key == L"market") {
        // The message is handled later, so the list then loads the market list.
        if (m_parent) m_parent->PostMsg(QLMsg::ChooseBlock, 0, 0);
        m_pendingBlockId = L"ALL_Market";
    }
}

// Looks up the user's own watch list by name among the custom blocks and posts its menu id. The
// list is built on first use and kept, so its ids stay the same between clicks.
void CQLSelector::ShowCustomList()
{
    if (m_customMenu.isNull()) m_customMenu = BuildBlockList(L"板块分类", L"自定义板块", L"自定义板块");
    const Json::Value& menu = m_customMenu[L"Menu"];
    if (!menu.isArray()) return;
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) {
        if (!menu[i].isObject() || menu[i][L"Name"].asString() != L"我的自选") continue;
        // Ids are stored as text but travel in the message as a number; MenuBlockId turns the
        // number back into the text key.
        const int id = std::wcstol(menu[i][L"id"].asString().c_str(), nullptr, 10);
        if (m_parent) m_parent->PostMsg(QLMsg::ChooseBlock, static_cast<WPARAM>(id), 0);
    }
}

// Creates one entry and records which block its id stands for. With the counter at 20000 the entry
// gets "20001". Separators return early, so they use up no id and have no block.
Json::Value CQLSelector::MakeMenuItem(const std::wstring& name, const std::wstring& blockId)
{
    Json::Value entry(Json::objectValue);
    entry[L"Name"] = name;
    if (name == L"Splitter" || name == L"--") {
        // Gives both spellings the same type, which is how an entry named "--" is later recognised
        // as a separator.
        entry[L"Type"] = L"Splitter";
        return entry;
    }
    const std::wstring id = std::to_wstring(++m_nextMenuId);
    entry[L"Call"] = L"ChangeBlock";
    entry[L"id"] = id;
    m_menuBlockIds[id] = blockId;
    return entry;
}

// Has two modes. The system caption ignores key and value and lists the market tree two levels
// deep; other captions list the blocks whose property key equals value. Without the quote service,
// the second mode returns just the heading, with no "Menu" member.
Json::Value CQLSelector::BuildBlockList(const std::wstring& key, const std::wstring& value, const std::wstring& caption)
{
    Json::Value list(Json::objectValue);
    list[L"Name"] = caption;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (caption == L"系统板块") {
        Json::Value menu(Json::arrayValue);
        for (const MarketTreeNode& root : QLSelectorMarketRoots()) {
            Json::Value entry = MakeMenuItem(root.name, root.blockId);
            // Appending turns the absent "Menu" into an array, so a root without children gets
            // none and stays a plain entry.
            for (const MarketTreeNode& child : root.children) entry[L"Menu"].append(MakeMenuItem(child.name, child.blockId));
            menu.append(entry);
        }
        list[L"Menu"] = menu;
        return list;
    }
    // The caption's own id stands for no block.
    list[L"Call"] = L"ChangeBlock";
    list[L"id"] = std::to_wstring(++m_nextMenuId);
    if (!quotes) return list;
    for (const std::wstring& id : quotes->FindBlocks({ { key, value } })) {
        const auto block = quotes->FindBlock(id);
        if (!block) continue;
        // Empty blocks are hidden only if their id contains "Special"; other empty blocks stay
        // selectable.
        if (block->GetStocks().empty() && id.find(L"Special") != std::wstring::npos) continue;
        list[L"Menu"].append(MakeMenuItem(block->GetName(), block->GetIdentity()));
    }
    return list;
}

// Follows the tree to its full depth. A parent takes its id before its children: if it gets 20001,
// its first child gets 20002.
Json::Value CQLSelector::MakeMenu(const MarketTreeNode& node)
{
    Json::Value entry = MakeMenuItem(node.name, node.blockId);
    for (const MarketTreeNode& child : node.children) entry[L"Menu"].append(MakeMenu(child));
    return entry;
}

// Expands the description in place: a "CreateBlockMenu" entry receives the market tree, a
// separator and the custom blocks, and then the children are visited in the same way. The
// generated entries carry a different call or none, so they are not expanded again and the
// recursion ends at the leaves.
void CQLSelector::BuildBlockMenu(Json::Value& description)
{
    if (!description.isObject()) return;
    if (description[L"Call"].isString() && description[L"Call"].asString() == L"CreateBlockMenu") {
        Json::Value menu(Json::arrayValue);
        for (const MarketTreeNode& root : QLSelectorMarketRoots()) menu.append(MakeMenu(root));
        Json::Value splitter(Json::objectValue);
        splitter[L"Name"] = L"Splitter";
        menu.append(splitter);
        Json::Value custom = BuildBlockList(L"板块分类", L"自定义板块", L"自定义板块");
        if (custom[L"Menu"].isArray()) {
            Json::Value kept(Json::arrayValue);
            // Copies everything except the recently viewed block, which the strip already offers
            // as an item of its own.
            for (const Json::Value& entry : custom[L"Menu"])
                if (!(entry[L"Name"].isString() && entry[L"Name"].asString() == L"最近浏览")) kept.append(entry);
            custom[L"Menu"] = kept;
        }
        menu.append(custom);
        description[L"Menu"] = menu;
    }
    // Taken by reference so that nested expansions are written into the tree. On a leaf the lookup
    // adds a null member, which is not an array and so ends the descent.
    Json::Value& menu = description[L"Menu"];
    if (!menu.isArray()) return;
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) BuildBlockMenu(menu[i]);
}

namespace {

// A string member, empty when missing or of another type.
std::wstring QLSelectorText(const Json::Value& entry, const wchar_t* key)
{
    const Json::Value& value = entry[key];
    return value.isString() ? value.asString() : std::wstring();
}

// The decimal "id" of an entry; 0 when missing or not a number.
int QLSelectorMenuId(const Json::Value& entry)
{
    // Accepts both a text and an integer id. The number must reach to the end of the text: "20001"
    // gives 20001, but "20001x" gives 0.
    const std::wstring text = QLSelectorText(entry, L"id");
    if (text.empty()) return entry[L"id"].isInt() ? entry[L"id"].asInt() : 0;
    wchar_t* end = nullptr;
    const long id = std::wcstol(text.c_str(), &end, 10);
    return end && *end == L'\0' && id > 0 && id <= 0x7FFFFFFF ? static_cast<int>(id) : 0;
}

// The caption through "TextInfo": the description of the state it is in, else the name.
std::wstring QLSelectorCaption(const Json::Value& entry)
{
    std::wstring caption = QLSelectorText(entry, L"Name");
    const Json::Value& info = entry[L"TextInfo"];
    if (!info.isObject()) return caption;
    const std::wstring state = QLSelectorText(info, L"TextState");
    const Json::Value& defined = info[L"DefinedTextDesc"];
    if (state.empty() || !(defined.isArray() || defined.isObject())) return caption;
    // The first matching state wins, even when its description is empty. Without a match the plain
    // name is used.
    for (const Json::Value& member : defined)
        if (member.isObject() && QLSelectorText(member, L"DefinedState") == state) return QLSelectorText(member, L"DefinedDesc");
    return caption;
}

// The list keeps no named states: only a "CheckState" equal to its defined state checks.
bool QLSelectorChecked(const Json::Value& entry)
{
    const Json::Value& info = entry[L"CheckInfo"];
    if (!info.isObject()) return false;
    // The empty test is needed because two missing members would otherwise compare equal and check
    // the entry.
    const std::wstring state = QLSelectorText(info, L"CheckState");
    return !state.empty() && state == QLSelectorText(info, L"DefinedCheckState");
}

}  // namespace

// Copies one description entry into the popup, depth first. A parent is appended before its
// children, since they refer to it by id, and if the popup refuses it the whole branch is skipped.
void CQLSelector::AddMenuItemFromDesc(int parentId, const Json::Value& entry)
{
    if (!entry.isObject()) return;
    const int id = QLSelectorMenuId(entry);
    // Both members are tested because the separator made in BuildBlockMenu has only a name, while
    // those from MakeMenuItem also have a type.
    const bool separator = QLSelectorText(entry, L"Type") == L"Splitter" || QLSelectorText(entry, L"Name") == L"Splitter";
    const Json::Value& children = entry[L"Menu"];
    // Sub-entries are found by their parent's id: an entry without one can hold none.
    const bool hasChildren = !separator && id != 0 && children.isArray() && children.size() > 0;
    if (separator) {
        m_popup->AppendItem(parentId, L"", 0, 0, false, MenuItemSeparator, 0, 0, 0, 0, nullptr, nullptr);
        return;
    }
    const std::wstring caption = QLSelectorCaption(entry);
    const std::wstring shortcut = QLSelectorText(entry, L"HotKeyDesc");
    const std::wstring image = QLSelectorText(entry, L"Image");
    if (!m_popup->AppendItem(parentId, caption.c_str(), id, id, hasChildren, 0, 0, 0, QLSelectorChecked(entry) ? 1 : 0, 0,
                             image.empty() ? nullptr : image.c_str(), shortcut.empty() ? nullptr : shortcut.c_str()))
        return;
    if (!hasChildren) return;
    for (const Json::Value& child : children) AddMenuItemFromDesc(id, child);
}

// Fills the popup from the kept block menu and opens it at the mouse position.
void CQLSelector::ShowBlockMenu()
{
    RegisterMenuWndClass();
    // A menu that could not be shown last time still holds its entries.
    if (!m_popup->GetItems().empty()) m_popup = std::make_unique<CMenuWnd>();
    m_popup->SetKeyFilter(&GraphMenuClosesOnKey);
    // The first callback asks for the menu to close after a choice. The second captures this
    // object, which owns the popup, and forwards the chosen id to the parent.
    m_popup->SetCallbacks([](int, int, bool* close) { *close = true; },
                          [this](int id, int, HWND) {
                              // A close without a choice reports id 0: nothing to select then.
                              if (id != 0 && m_parent) m_parent->PostMsg(QLMsg::ChooseBlock, static_cast<WPARAM>(id), 0);
                          },
                          [](int, int, int, bool*) {});
    // A rebuild hands out new ids. The map keeps the earlier ones, so a message still waiting with
    // an old id can be resolved.
    if (m_blockMenu.isNull() || m_blockMenuDirty) {
        m_blockMenu = Json::Value(Json::objectValue);
        m_blockMenu[L"Call"] = L"CreateBlockMenu";
        BuildBlockMenu(m_blockMenu);
        m_blockMenuDirty = false;
    }
    // Parent id 0 puts these entries at the top level.
    if (m_blockMenu[L"Menu"].isArray())
        for (const Json::Value& entry : m_blockMenu[L"Menu"]) AddMenuItemFromDesc(0, entry);
    // TrackPopup receives the cursor's screen position, so the click point in local coordinates
    // need not be converted.
    POINT cursor {};
    GetCursorPos(&cursor);
    QLHost* host = QLHostOf();
    m_popup->TrackPopup(host ? host->hwnd : HWND(), cursor.x, cursor.y);
}

// Returns the block id and caption of the first market. If that root has no block of its own, the
// id comes from its first child while the name stays the root's. Both are empty when there are no
// markets.
std::pair<std::wstring, std::wstring> CQLSelector::GetDefaultBlock()
{
    const std::vector<MarketTreeNode> roots = QLSelectorMarketRoots();
    if (roots.empty()) return {};
    const MarketTreeNode& first = roots.front();
    std::wstring blockId = first.blockId;
    if (blockId.empty() && !first.children.empty()) blockId = first.children.front().blockId;
    return { blockId, first.name };
}

void CQLSelector::ReloadMenuTheme()
{
    // The theme is loaded before the redraw so that an open popup repaints with the new values at
    // once. Without a popup window, only the theme is reloaded.
    LoadMenuTheme(true);
    if (const HWND popup = m_popup->GetSafeHwnd())
        RedrawWindow(popup, nullptr, HRGN(), RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// An unknown key leaves the present selection as it is and returns false.
bool CQLSelector::SetCurrent(const std::wstring& key)
{
    const int index = FindItem(key);
    if (index < 0) return false;
    m_strip.m_selected = index;
    return true;
}

std::wstring CQLSelector::CurrentKey() const
{
    const int index = m_strip.m_selected;
    // The selected index may lie outside the strip, for instance when nothing is selected; the key
    // is then empty.
    if (index < 0 || index >= static_cast<int>(m_strip.m_items.size())) return {};
    return m_strip.m_items[static_cast<std::size_t>(index)]->key;
}

// Fails when the strip has no "block" item, as with the market type. Only the text is stored; no
// repaint is requested here.
bool CQLSelector::SetBlockCaption(const std::wstring& caption)
{
    const int index = FindItem(L"block");
    if (index < 0) return false;
    m_strip.m_items[static_cast<std::size_t>(index)]->text = caption;
    return true;
}

std::wstring CQLSelector::BlockCaption() const
{
    const int index = FindItem(L"block");
    return index < 0 ? std::wstring() : m_strip.m_items[static_cast<std::size_t>(index)]->text;
}

// Uses find so that asking for an unknown id adds nothing to the map. The result is empty for id 0
// and for the heading of a custom list, whose id is never recorded.
std::wstring CQLSelector::MenuBlockId(int menuId) const
{
    const auto found = m_menuBlockIds.find(std::to_wstring(menuId));
    return found == m_menuBlockIds.end() ? std::wstring() : found->second;
}
