#include "frame/pages/CellTabBar.h"

#include "HolderParts.h"
#include "frame/theme/FrameTheme.h"
#include "platform/afx/afxgdi.h"
#include "platform/gdiplus.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* IconGroup = L"框架图片资源";
constexpr int TabPadding = 8;
constexpr int IconWidth = 14;
constexpr int IconMargin = 20;

bool Contains(const RECT& rect, int x, int y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

}  // namespace

CellTabBar::CellTabBar(HWND parent) : m_parent(parent) {}

void CellTabBar::AddEntries(const Json::Value& tabList)
{
    if (!tabList.isArray() && !tabList.isObject()) return;
    for (const Json::Value& entry : tabList) {
        if (!entry.isObject()) continue;
        for (auto member = entry.begin(); member != entry.end(); ++member) {
            if ((*member).isObject())
                AddIcon(JsonGetWString(*member, L"Icon", L""));
            else
                AddTab(member.name(), holderparts::TextOfValue(*member));
        }
    }
}

void CellTabBar::AddTab(const std::wstring& caption, const std::wstring& data)
{
    m_captions.push_back(caption);
    m_tabData.push_back(data);
    m_tabRects.push_back({});
}

void CellTabBar::AddIcon(const std::wstring& name)
{
    m_iconNames.push_back(name);
    m_iconRects.push_back({});
}

void CellTabBar::Clear()
{
    m_captions.clear();
    m_tabData.clear();
    m_tabRects.clear();
    m_selectedIndex = 0;
}

std::wstring CellTabBar::TabDataAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_tabData.size())) return {};
    return m_tabData[static_cast<std::size_t>(index)];
}

RECT CellTabBar::StripRect() const
{
    RECT strip = m_rect;
    if (::IsRectEmpty(&strip)) ::GetClientRect(m_parent, &strip);
    strip.bottom = strip.top + m_height;
    return strip;
}

void CellTabBar::Paint()
{
    const RECT strip = StripRect();
    if (strip.bottom <= strip.top) return;
    HDC dc = ::GetDC(m_parent);
    if (!dc) return;
    const int saved = ::SaveDC(dc);
    const auto font = GetFrameFont(FrameFont::CommonSmall);
    if (font) ::SelectObject(dc, static_cast<HFONT>(*font));
    if (const HPEN pen = GetFramePen(FramePen::SeparatorLine)) ::SelectObject(dc, pen);
    const HBRUSH background = ::CreateSolidBrush(GetFrameColor(FrameColor::WindowTabBackground));
    ::FillRect(dc, &strip, background);
    ::DeleteObject(background);

    ::SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        const std::wstring& caption = m_captions[i];
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        RECT& tab = m_tabRects[i];
        tab.left = i == 0 ? strip.left : m_tabRects[i - 1].right;
        tab.top = strip.top;
        tab.right = tab.left + extent.cx + TabPadding;
        tab.bottom = strip.bottom;
        const int index = static_cast<int>(i);
        const FrameColor color = index == m_selectedIndex ? FrameColor::WindowTabSelectedText
                                 : index == m_hotIndex    ? FrameColor::WindowTabHoverText
                                                          : FrameColor::WindowTabText;
        ::SetTextColor(dc, GetFrameColor(color));
        RECT text = tab;
        ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::MoveToEx(dc, tab.right, strip.top, nullptr);
        ::LineTo(dc, tab.right, strip.bottom);
    }

    // A strip without tabs gives its icons its own band, inset as for a tab.
    const LONG bandTop = m_tabRects.empty() ? strip.top : m_tabRects.back().top;
    const LONG bandBottom = m_tabRects.empty() ? strip.bottom : m_tabRects.back().bottom;
    const int width = ScaleX(IconWidth);
    const int margin = ScaleX(IconMargin);
    Gdiplus::Graphics graphics(dc);
    for (std::size_t k = 0; k < m_iconNames.size(); ++k) {
        const int n = static_cast<int>(k);
        RECT& icon = m_iconRects[k];
        icon = { strip.right - (n + 1) * width - margin, bandTop + 2, strip.right - n * width - margin, bandBottom - 4 };
        Gdiplus::Bitmap* image = GetSkinImage(IconGroup, m_iconNames[k]);
        if (!image) continue;
        graphics.DrawImage(image, Gdiplus::Rect(icon.left, icon.top, icon.right - icon.left, icon.bottom - icon.top), 0, 0,
                           static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()), Gdiplus::UnitPixel);
    }

    ::MoveToEx(dc, strip.left, strip.bottom - 1, nullptr);
    ::LineTo(dc, strip.right, strip.bottom - 1);
    ::RestoreDC(dc, saved);
    ::ReleaseDC(m_parent, dc);
}

bool CellTabBar::HitTest(int x, int y) const { return Contains(StripRect(), x, y); }

void CellTabBar::OnMouseMove(int x, int y)
{
    if (!HitTest(x, y)) {
        if (m_hotIndex < 0) return;
        m_hotIndex = -1;
        Paint();
        return;
    }
    int hot = -1;
    for (std::size_t i = 0; i < m_tabRects.size(); ++i) {
        if (Contains(m_tabRects[i], x, y)) hot = static_cast<int>(i);
    }
    if (hot == m_hotIndex) return;
    m_hotIndex = hot;
    Paint();
}

bool CellTabBar::OnClick(int x, int y)
{
    if (!HitTest(x, y)) return false;
    m_previousIndex = m_selectedIndex;
    for (std::size_t k = 0; k < m_iconRects.size(); ++k) {
        if (Contains(m_iconRects[k], x, y)) {
            m_clickedIcon = static_cast<int>(k);
            return true;
        }
    }
    for (std::size_t i = 0; i < m_tabRects.size(); ++i) {
        if (!Contains(m_tabRects[i], x, y)) continue;
        const int index = static_cast<int>(i);
        const bool changed = index != m_selectedIndex;
        m_selectedIndex = index;
        if (changed) Paint();
        m_clickedIcon = -1;
        return true;
    }
    return false;
}

std::wstring CellTabBar::GetClickedIcon() const
{
    if (m_clickedIcon < 0 || m_clickedIcon >= static_cast<int>(m_iconNames.size())) return {};
    return m_iconNames[static_cast<std::size_t>(m_clickedIcon)];
}
