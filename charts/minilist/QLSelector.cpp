#include "charts/minilist/QLSelector.h"

#include "charts/component/UIPropertyMgr.h"

CQLSelector::CQLSelector(QLHost* host, CBaseUI* parent) : CBaseUI(host, parent), m_strip(this)
{
    // The items the list switches between; the block item's caption is the current block's name.
    m_strip.AddItem(L"展开", L"expand");
    m_strip.AddItem(L"自选", L"custom");
    m_strip.AddItem(L"", L"block");
    m_strip.AddItem(L"", L"market");
    m_strip.AddItem(L"", L"recent");
}

CQLSelector::~CQLSelector() = default;

void CQLSelector::SetPos(int x, int y, int width, int height)
{
    CBaseUI::SetPos(x, y, width, height);
    m_strip.m_rect = { 0, 0, width, height };
}

bool CQLSelector::Paint(HDC dc, const RECT*)
{
    HBRUSH brush = CreateSolidBrush(GetUIPropertyMgr()->colors.background);
    FillRect(dc, &m_rect, brush);
    DeleteObject(brush);
    return true;
}

void CQLSelector::OnClickAt(POINT, bool&) {}

void CQLSelector::OnHoverAt(POINT, bool&) {}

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
