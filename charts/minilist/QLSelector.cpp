#include "charts/minilist/QLSelector.h"

#include <cwchar>

#include "charts/component/UIPropertyMgr.h"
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

CQLSelector::CQLSelector(QLHost* host, CBaseUI* parent) : CBaseUI(host, parent), m_strip(this) {}

CQLSelector::~CQLSelector() = default;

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
    m_strip.Clear();
    m_strip.AddItem(L"展开", L"report");
    m_strip.AddItem(L"自选", L"custom");
    // The recently viewed list is reached through the wrapper; its item has no caption, so it is
    // neither drawn nor clickable, but the list can still mark it current.
    m_strip.AddItem(L"", L"recent");
    if (m_type == 0) {
        m_strip.AddItem(L"", L"block");
        m_strip.m_items.back()->picture = GetSkinImage(L"框架图片资源", L"复式报表三角形");
    } else if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        const Json::Value& config = options->GetQuoteConfig();
        std::wstring caption = L"外盘市场";
        if (config.isObject() && config[L"行情列表市场类型"].isString()) caption = config[L"行情列表市场类型"].asString();
        m_strip.AddItem(caption, L"market");
    }
    m_nextMenuId = 20000;
}

void CQLSelector::SetPos(int x, int y, int width, int height)
{
    CBaseUI::SetPos(x, y, width, height);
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
    m_strip.Paint(dc);
    return true;
}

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

void CQLSelector::OnClickAt(POINT point, bool& handled)
{
    const int index = m_strip.OnClick(point);
    if (index < 0) return;
    const SelectorStripItem& item = *m_strip.m_items[static_cast<std::size_t>(index)];
    if (item.key == L"report") {
        QLHost* host = QLHostOf();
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

void CQLSelector::ShowCustomList()
{
    if (m_customMenu.isNull()) m_customMenu = BuildBlockList(L"板块分类", L"自定义板块", L"自定义板块");
    const Json::Value& menu = m_customMenu[L"Menu"];
    if (!menu.isArray()) return;
    for (Json::ArrayIndex i = 0; i < menu.size(); ++i) {
        if (!menu[i].isObject() || menu[i][L"Name"].asString() != L"我的自选") continue;
        const int id = std::wcstol(menu[i][L"id"].asString().c_str(), nullptr, 10);
        if (m_parent) m_parent->PostMsg(QLMsg::ChooseBlock, static_cast<WPARAM>(id), 0);
    }
}

Json::Value CQLSelector::MakeMenuItem(const std::wstring& name, const std::wstring& blockId)
{
    Json::Value entry(Json::objectValue);
    entry[L"Name"] = name;
    if (name == L"Splitter" || name == L"--") {
        entry[L"Type"] = L"Splitter";
        return entry;
    }
    const std::wstring id = std::to_wstring(++m_nextMenuId);
    entry[L"Call"] = L"ChangeBlock";
    entry[L"id"] = id;
    m_menuBlockIds[id] = blockId;
    return entry;
}

Json::Value CQLSelector::BuildBlockList(const std::wstring& key, const std::wstring& value, const std::wstring& caption)
{
    Json::Value list(Json::objectValue);
    list[L"Name"] = caption;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (caption == L"系统板块") {
        Json::Value menu(Json::arrayValue);
        if (quotes) {
            Veko::Utility::Handle<MarketTree> tree(new MarketTree);
            tree->Clear();
            quotes->SetUserMarketListener(tree);
            for (const MarketTreeNode& root : tree->roots) {
                Json::Value entry = MakeMenuItem(root.name, root.blockId);
                for (const MarketTreeNode& child : root.children) entry[L"Menu"].append(MakeMenuItem(child.name, child.blockId));
                menu.append(entry);
            }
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
        if (block->GetStocks().empty() && id.find(L"Special") != std::wstring::npos) continue;
        list[L"Menu"].append(MakeMenuItem(block->GetName(), block->GetIdentity()));
    }
    return list;
}

void CQLSelector::ShowBlockMenu() {}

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
    if (index < 0 || index >= static_cast<int>(m_strip.m_items.size())) return {};
    return m_strip.m_items[static_cast<std::size_t>(index)]->key;
}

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

std::wstring CQLSelector::MenuBlockId(int menuId) const
{
    const auto found = m_menuBlockIds.find(std::to_wstring(menuId));
    return found == m_menuBlockIds.end() ? std::wstring() : found->second;
}
