// The tab strip's layout: sheet widths, the placement of sheets and buttons in both
// orientations and on both docking sides, the sub-row and the tab types.
#include <algorithm>

#include "controls/CustomScrollBar.h"
#include "controls/CustomTab.h"
#include "platform/atlimage.h"

namespace {

// A client DC with the caption font selected, for measuring many captions at once.
class MeasureDc {
public:
    MeasureDc(HWND hwnd, CFont* font) : m_hwnd(hwnd), m_dc(::GetDC(hwnd))
    {
        if (font && font->GetSafeHandle()) m_old = ::SelectObject(m_dc, HFONT(*font));
    }
    ~MeasureDc()
    {
        if (m_old) ::SelectObject(m_dc, m_old);
        ::ReleaseDC(m_hwnd, m_dc);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
    platform::AnyGdiObject m_old;
};

SIZE Extent(HDC dc, const std::wstring& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace

SIZE CCustomTab::GetTextPixel(const std::wstring& text) const
{
    const MeasureDc dc(m_hWnd, m_activeFont);
    return Extent(dc, text);
}

SIZE CCustomTab::GetTextPixel_Vertical(const std::wstring& text) const
{
    const MeasureDc dc(m_hWnd, m_activeFont);
    SIZE size = Extent(dc, L"而");
    size.cy *= static_cast<LONG>(text.size());
    return size;
}

bool CCustomTab::HasImage(int kind) const
{
    return kind >= 0 && kind < 4 && m_images[kind] && !m_images[kind]->IsNull();
}

SIZE CCustomTab::ImageSize(int kind) const
{
    if (!HasImage(kind)) return SIZE {};
    return SIZE { m_images[kind]->GetWidth(), m_images[kind]->GetHeight() };
}

int CCustomTab::SheetWidth(int index, HDC measure)
{
    TabSheetInfo& sheet = m_sheets[index];
    std::wstring text = sheet.name;
    // The measure leaves room for the sub-sheet marker that painting appends.
    if (m_type == 2 && m_SheetCaptions.count(index) && HasSubTab(index)) text += L" ▲";
    const int textWidth = Extent(measure, text).cx;
    if (m_fixedWidth >= 1) return m_fixedWidth;
    return textWidth + 2 * (m_slant != 0 ? m_slant : m_padding);
}

int CCustomTab::SubSheetWidth(const TabSheetInfo& sheet, HDC measure) const
{
    if (m_fixedWidth >= 1) return m_fixedWidth;
    return Extent(measure, sheet.name).cx + 2 * (m_slant != 0 ? m_slant : m_padding);
}

void CCustomTab::GetPartRect()
{
    if (!m_hWnd) return;
    ::GetClientRect(m_hWnd, &m_client);
    if (m_vertical) {
        GetPartRect_Vertical();
        GetDetailRect_Vertical();
    } else {
        GetPartRect_Horizon();
        GetDetailRect_Horizon();
    }
}

void CCustomTab::PlaceSubRowBar()
{
    if (!m_subRowBar || !m_subRowBar->m_hWnd) return;
    const HWND bar = m_subRowBar->m_hWnd;
    // Only a registered host says where its bar is; other parents are never read.
    if (m_subRow < 1 || !m_host || !m_host->ShowsHorizontalBar()) {
        ::ShowWindow(bar, SW_HIDE);
        return;
    }
    RECT hostBar = m_host->HorizontalBarRect();
    POINT ends[2] = { { hostBar.left, 0 }, { hostBar.right, 0 } };
    ::MapWindowPoints(::GetParent(m_hWnd), m_hWnd, ends, 2);
    const int width = m_host->ScrollBarWidth();
    const int top = m_tabArea.top + (m_subRow - width) / 2;
    ::MoveWindow(bar, ends[0].x, top, ends[1].x - ends[0].x, width, TRUE);
    ::ShowWindow(bar, SW_SHOW);
    SCROLLBARCALLBACK record;
    record.pfnScroll = [](void* owner, CCustomScrollBar* scrolled, int vertical, int position) {
        static_cast<CustomTabHost*>(owner)->ScrollBarBlockPosChanged(scrolled, vertical, position);
    };
    record.pfnClick = [](void* owner, CCustomScrollBar* clicked, int vertical, int phase) {
        static_cast<CustomTabHost*>(owner)->ScrollBarClicked(clicked, vertical, phase);
    };
    record.pOwner = m_host;
    m_subRowBar->SetCallbackFun(record);
}

void CCustomTab::GetPartRect_Horizon()
{
    m_tabArea = m_client;
    PlaceSubRowBar();

    const MeasureDc measure(m_hWnd, m_activeFont);
    const int count = GetTabSheetCount();
    int sum = m_client.left;
    for (int i = 0; i < count; ++i) {
        m_sheets[i].width = SheetWidth(i, measure);
        sum += m_sheets[i].width;
    }
    sum += std::max(count - 1, 0) * m_partition;
    if (m_overlapped && m_overlapShift > 0) sum += 2 * m_overlapShift;
    if (m_showAdd) sum += 25;
    if (m_extendEnabled) {
        m_extendRect.left = sum + 2;
        m_extendRect.right = sum + m_extendSize.cx + 2;
        m_extendRect.top = m_client.top + (ClientHeight() - m_extendSize.cy) / 2;
        m_extendRect.bottom = m_extendRect.top + m_extendSize.cy;
        sum += m_extendSize.cx;
    }
    const int available = ClientWidth() - (m_type > 0 ? 40 : 0);
    // An overflowing row is clipped, never scrolled: the ellipsis menu reaches the rest.
    if (sum <= available) {
        m_begin = 0;
        m_arrowsShown = false;
    }
}

void CCustomTab::GetPartRect_Vertical()
{
    const int count = GetTabSheetCount();
    int sum = 0;
    for (TabSheetInfo& sheet : m_sheets) {
        sheet.width = GetTextPixel_Vertical(sheet.name).cy + 2 * (m_slant != 0 ? m_slant : m_padding);
        sum += sheet.width;
    }
    m_tabArea = m_client;
    if (ClientHeight() >= m_client.top + sum + std::max(count - 1, 0) * m_partition) {
        m_begin = 0;
        m_arrowsShown = false;
        m_firstArrow = m_secondArrow = RECT {};
        return;
    }
    m_arrowsShown = true;
    const int h = m_arrowSize.bottom - m_arrowSize.top;
    m_tabArea.bottom -= h;
    m_firstArrow = RECT { m_client.left, m_tabArea.bottom + 1, m_client.right, m_tabArea.bottom + 1 + h / 2 };
    m_secondArrow = RECT { m_client.left, m_firstArrow.bottom, m_client.right, m_firstArrow.bottom + h / 2 };
}

void CCustomTab::GetDetailRect_Horizon()
{
    const int count = GetTabSheetCount();
    const int overlap = m_overlapped ? m_overlapShift : 0;
    const int clientHeight = ClientHeight();
    int x = m_tabArea.left + m_typeLabelWidth;
    m_ellipsis = RECT {};
    if (m_dockDown) {
        const int top = m_client.top + (m_type > 0 ? 1 : 0) + m_bottomHeight + m_subRow;
        for (int i = std::max(m_begin, 0); i < count; ++i) {
            TabSheetInfo& sheet = m_sheets[i];
            sheet.rect = RECT { x + overlap, top, x + overlap + sheet.width, m_client.bottom };
            x += sheet.width + m_partition;
        }
        m_addButton = RECT { m_tabArea.right - (clientHeight - m_subRow), m_client.top + m_bottomHeight + m_subRow + 1,
                             m_tabArea.right, m_tabArea.bottom };
        if (HasImage(3))
            m_ellipsis = RECT { m_addButton.left - ImageSize(3).cx, m_addButton.top, m_addButton.left, m_addButton.bottom };
        return;
    }
    for (int i = std::max(m_begin, 0); i < count; ++i) {
        TabSheetInfo& sheet = m_sheets[i];
        sheet.rect = RECT { x + overlap, m_client.top + m_subRow, x + overlap + sheet.width,
                            m_client.bottom - m_bottomHeight };
        x += sheet.width;
    }
    const int left = x + overlap + (count > 0 ? m_slant : 0);
    m_addButton = RECT { left, m_tabArea.top + m_subRow + 1, left + clientHeight,
                         m_client.bottom - m_bottomHeight - m_subRow };
}

void CCustomTab::GetDetailRect_Vertical()
{
    const int count = GetTabSheetCount();
    const int clientWidth = ClientWidth();
    int y = m_tabArea.top;
    m_ellipsis = RECT {};
    for (int i = std::max(m_begin, 0); i < count; ++i) {
        TabSheetInfo& sheet = m_sheets[i];
        if (m_dockDown) {
            sheet.rect = RECT { m_client.left + m_bottomHeight, y, m_client.right, y + sheet.width };
            y += sheet.width + m_partition;
        } else {
            sheet.rect = RECT { m_client.left, y, m_client.right - m_bottomHeight, y + sheet.width };
            y += sheet.width;
        }
    }
    m_addButton = m_tabArea;
    m_addButton.top = y + (count > 0 ? m_slant : 0);
    m_addButton.bottom = m_addButton.top + clientWidth;
    if (m_dockDown)
        m_addButton.left = m_client.left + m_bottomHeight;
    else
        m_addButton.right = m_client.right - m_bottomHeight;
}

void CCustomTab::AddSubTabSheets(const std::vector<std::wstring>& names, const std::vector<std::wstring>& data,
                                 const std::map<std::wstring, std::wstring>& attributes)
{
    m_SubTabSheets.clear();
    m_SubTabSheets.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        TabSheetInfo sheet;
        sheet.name = names[i];
        // Owners pass shorter data lists; the missing entries are empty.
        if (i < data.size()) sheet.data = data[i];
        sheet.attributes = attributes;
        m_SubTabSheets.push_back(std::move(sheet));
    }
    if (m_ActiveTabSheet2 >= GetSubTabSheetCount()) m_ActiveTabSheet2 = 0;
    m_hoverSub = -1;
    m_subRow = names.empty() ? 0 : m_SubRowHeight;

    if (m_hWnd) {
        const MeasureDc measure(m_hWnd, m_activeFont);
        int x = m_tabArea.left;
        for (TabSheetInfo& sheet : m_SubTabSheets) {
            sheet.width = SubSheetWidth(sheet, measure);
            sheet.rect = RECT { x, m_client.top + 1, x + sheet.width, m_client.top + 1 + m_subRow };
            x += sheet.width + m_partition;
        }
    }
    GetPartRect();
    ReDraw(TRUE);
}

void CCustomTab::SetSheetType(int type)
{
    m_type = type;
    if (type > 0) m_typeLabelWidth = 60;
}

int CCustomTab::GetSheetType() const
{
    return m_type;
}

void CCustomTab::SetTabType(const std::vector<std::wstring>& names, const std::vector<int>& numbers)
{
    m_typeNames = names;
    m_typeNumbers = numbers;
}

void CCustomTab::SignalTypeChange()
{
    if (m_msgFn) m_msgFn(m_msgData, m_controlId, CTN_TYPECHANGED, 0, 0);
    SendToParent(TypeChangedMsg, static_cast<WPARAM>(m_SubRowHeight));
}

void CCustomTab::ChangeTabType(int type)
{
    m_type = type;
    m_subRow = 0;
    if (type == 3) {
        SignalTypeChange();
        SetActiveTabSheet(m_active, ActiveByCursor);
    } else {
        m_SubTabSheets.clear();
        m_hoverSub = -1;
        adjustFocusLevel();
        SignalTypeChange();
        if (type == 2) GetPartRect();
    }
    ReDraw(FALSE);
}

namespace {

int TypeOfName(const std::wstring& name)
{
    if (name.empty()) return 0;
    switch (name[0]) {
    case L'传': return 1;
    case L'常': return 2;
    case L'层': return 3;
    default: return 0;
    }
}

}  // namespace

void CCustomTab::ChangeTabType(const std::wstring& name)
{
    ChangeTabType(TypeOfName(name));
}

void CCustomTab::BeginChanged()
{
    if (m_vertical)
        GetDetailRect_Vertical();
    else
        GetDetailRect_Horizon();
    NotifyBeginChanged();
    ReDraw(FALSE);
}

void CCustomTab::StepBack()
{
    if (m_begin <= 0) return;
    --m_begin;
    BeginChanged();
}

void CCustomTab::ChangeBeginTabSheet(bool forward)
{
    if (!forward) {
        StepBack();
        return;
    }
    if (m_sheets.empty()) return;
    const RECT& last = m_sheets.back().rect;
    if (m_vertical ? m_tabArea.bottom >= last.bottom + ClientWidth() : m_tabArea.right >= last.right + ClientHeight())
        return;
    ++m_begin;
    BeginChanged();
}

int CCustomTab::GetWidthFromTab(int start, bool withArrows)
{
    const int count = GetTabSheetCount();
    int sum = 0;
    if (m_fixedWidth > 0) {
        sum = std::max(count - std::max(start, 0), 0) * m_fixedWidth;
    } else if (m_hWnd) {
        const MeasureDc measure(m_hWnd, m_activeFont);
        for (int i = std::max(start, 0); i < count; ++i) sum += Extent(measure, m_sheets[i].name).cx + 2 * m_padding;
    }
    sum += std::max(count - 1, 0) * m_partition;
    if (m_overlapped) sum += 2 * m_overlapShift;
    if (m_showAdd) sum += 25;
    if (m_arrowsShown && withArrows) return static_cast<int>(ClientHeight() * 1.3) + sum;
    return sum;
}

int CCustomTab::GetTotalWidth()
{
    return GetWidthFromTab(0, true);
}

void CCustomTab::SetTabSheetWidth(int width)
{
    m_fixedWidth = width;
    GetPartRect();
}
