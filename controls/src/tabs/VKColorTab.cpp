#include "controls/VKColorTab.h"

#include <algorithm>
#include <cwchar>

#include "common/SdkNames.h"
#include "sdk/ui/ThemeValues.h"
#include "statics/TabItems.h"

namespace {

constexpr int LeftTab = 0;
constexpr int RightTab = 1;
constexpr int BarHeight = 3;
constexpr int TextBottomInset = 2;

// The colours of one theme set, by field.
struct ThemeNames {
    const wchar_t* back;
    const wchar_t* text;
    const wchar_t* selBack;
    const wchar_t* buttonFrame;
};

constexpr ThemeNames DesktopPage { L"桌面页签背景色", L"桌面页签正常文字色", L"桌面页签选中景色", L"桌面页签按钮边框色" };
constexpr ThemeNames TradeWindow { L"交易背景色", L"交易文字色", L"交易背景色", L"交易背景色" };

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    const HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

int TextWidth(HDC dc, const CString& text)
{
    SIZE size {};
    ::GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &size);
    return size.cx;
}

// The host's DC with the strip's pen and font selected, all put back when it ends.
class StripDc {
public:
    StripDc(HWND host, HPEN pen, HFONT font) : m_host(host), m_dc(::GetDC(host))
    {
        m_oldPen = ::SelectObject(m_dc, pen);
        if (font) m_oldFont = ::SelectObject(m_dc, font);
        m_oldMode = ::SetBkMode(m_dc, TRANSPARENT);
    }
    ~StripDc()
    {
        ::SetBkMode(m_dc, m_oldMode);
        if (m_oldFont) ::SelectObject(m_dc, m_oldFont);
        ::SelectObject(m_dc, m_oldPen);
        ::ReleaseDC(m_host, m_dc);
    }
    StripDc(const StripDc&) = delete;
    StripDc& operator=(const StripDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_host;
    HDC m_dc;
    HGDIOBJ m_oldPen {};
    HGDIOBJ m_oldFont {};
    int m_oldMode { 0 };
};

}  // namespace

CVKColorTab::CVKColorTab(CWnd* host) : m_pHost(host)
{
    m_vecTabs.reserve(10);
    m_penLine = ::CreatePen(PS_SOLID, 1, RGB(240, 240, 240));
    MakeFont();
}

CVKColorTab::~CVKColorTab()
{
    if (m_font) ::DeleteObject(m_font);
    if (m_penLine) ::DeleteObject(m_penLine);
}

void CVKColorTab::MakeFont()
{
    LOGFONTW font {};
    GetThemeFont(font, L"交易缺省字体");
    DpiScaleYInPlace(font.lfHeight);
    const HFONT made = ::CreateFontIndirectW(&font);
    if (m_font) ::DeleteObject(m_font);
    m_font = made;
}

void CVKColorTab::OnLoadTheme()
{
    const ThemeNames& names = m_bEmbedCW ? DesktopPage : TradeWindow;
    GetThemeColor(m_clrBack, names.back);
    GetThemeColor(m_clrText, names.text);
    GetThemeColor(m_clrSelText, L"桌面页签选中文字色");
    GetThemeColor(m_clrHoverText, L"桌面页签悬停文字色");
    GetThemeColor(m_clrUnderline, L"桌面页签下划线");
    GetThemeColor(m_clrSelBack, names.selBack);
    GetThemeColor(m_clrButtonFrame, names.buttonFrame);
    COLORREF line = m_clrButtonFrame;
    if (m_bEmbedCW) {
        line = RGB(0, 0, 0);
        GetThemeColor(line, L"分界线颜色");
    }
    const HPEN pen = ::CreatePen(PS_SOLID, 1, line);
    if (m_penLine) ::DeleteObject(m_penLine);
    m_penLine = pen;
    MakeFont();
}

void CVKColorTab::AddItemText(const wchar_t* text, const wchar_t* key)
{
    auto data = std::make_unique<ColorTabData>();
    data->strText = text ? text : L"";
    data->strKey = key ? key : L"";
    m_vecTabs.push_back(std::move(data));
}

void CVKColorTab::AddItemText(const wchar_t* text, ColorTabData* data)
{
    if (!data) return;
    data->strText = text ? text : L"";
    m_vecTabs.emplace_back(data);
}

const ColorTabData* CVKColorTab::GetItemData(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vecTabs.size())) return nullptr;
    return m_vecTabs[index].get();
}

void CVKColorTab::Select(const wchar_t* key, const wchar_t* text)
{
    const std::wstring wantedKey = key ? key : L"";
    const std::wstring wantedText = text ? text : L"";
    int found = -1;
    for (int i = 0; i < static_cast<int>(m_vecTabs.size()); ++i) {
        const ColorTabData& tab = *m_vecTabs[i];
        if (wantedKey != tab.strKey.GetString()) continue;
        if (!wantedText.empty() && wantedText != tab.strText.GetString()) continue;
        found = i;
        break;
    }
    if (found == m_nSelected) return;
    const int old = m_nSelected;
    m_nSelected = found;
    DrawItem(old);
    DrawItem(found);
}

void CVKColorTab::Clear()
{
    m_vecTabs.clear();
    m_nSelected = 0;
}

void CVKColorTab::ClearLeftTabs()
{
    std::erase_if(m_vecTabs, [](const auto& tab) { return tab->nAlign == LeftTab; });
}

void CVKColorTab::ClearRightTabs()
{
    std::erase_if(m_vecTabs, [](const auto& tab) { return tab->nAlign == RightTab; });
}

long CVKColorTab::GetLeftTabCounts() const
{
    return static_cast<long>(std::count_if(m_vecTabs.begin(), m_vecTabs.end(),
                                           [](const auto& tab) { return tab->nAlign == LeftTab; }));
}

long CVKColorTab::GetLeftTabWidth() const
{
    return GetLeftTabWidth(GetLeftTabCounts() - 1);
}

long CVKColorTab::GetLeftTabWidth(long index) const
{
    const ColorTabData* tab = GetItemData(static_cast<int>(index));
    return tab ? tab->rcTab.right : 0;
}

CRect CVKColorTab::GetRect() const
{
    CRect strip(m_rcStrip);
    if (!IsStripSet() && m_pHost && m_pHost->GetSafeHwnd()) m_pHost->GetClientRect(&strip);
    strip.bottom = strip.top + m_nHeight;
    return strip;
}

BOOL CVKColorTab::PtInRect(CPoint point) const
{
    return GetRect().PtInRect(point);
}

bool CVKColorTab::IsSkipped(const ColorTabData& tab) const
{
    // A right tab that would reach into the left tabs is left out.
    return tab.nAlign == RightTab && tab.rcTab.left < m_nLeftEnd;
}

void CVKColorTab::Draw()
{
    if (!m_pHost || !m_pHost->GetSafeHwnd() || m_nHeight <= 0) return;
    if (IsStripSet() && m_rcStrip.bottom <= m_rcStrip.top) return;
    const CRect strip = GetRect();
    if (strip.IsRectEmpty()) return;

    StripDc dc(m_pHost->GetSafeHwnd(), m_penLine, m_font);
    FillSolid(dc, strip, m_clrBack);
    m_nLeftEnd = 0;
    int left = strip.left;
    int right = strip.right;
    for (int i = 0; i < static_cast<int>(m_vecTabs.size()); ++i) {
        ColorTabData& tab = *m_vecTabs[i];
        const int width = TextWidth(dc, tab.strText);
        tab.rcTab.top = strip.top;
        tab.rcTab.bottom = strip.bottom;
        if (tab.nAlign == RightTab) {
            tab.rcTab.right = right;
            tab.rcTab.left = right - m_nRightMargin - width;
            right = tab.rcTab.left;
        } else {
            tab.rcTab.left = left;
            tab.rcTab.right = left + width + m_nLeftMargin;
            left = m_nLeftEnd = tab.rcTab.right;
        }
        DrawItem(dc, i);
    }
    if (IsStripSet()) Line(dc, m_rcStrip.left, m_rcStrip.bottom - 1, m_rcStrip.right, m_rcStrip.bottom - 1);
}

void CVKColorTab::DrawItem(int index)
{
    const ColorTabData* tab = GetItemData(index);
    if (!tab || IsSkipped(*tab) || !m_pHost || !m_pHost->GetSafeHwnd()) return;
    StripDc dc(m_pHost->GetSafeHwnd(), m_penLine, m_font);
    RECT back = tab->rcTab;
    back.left += 1;
    FillSolid(dc, back, m_clrBack);
    DrawItem(dc, index);
}

void CVKColorTab::DrawItem(HDC dc, int index)
{
    const ColorTabData& tab = *m_vecTabs[index];
    if (IsSkipped(tab)) return;
    const bool selectedLeft = index == m_nSelected && tab.nAlign == LeftTab;
    if ((m_dwStyle & SelectionLook) && selectedLeft) {
        RECT fill = tab.rcTab;
        fill.left += 1;
        FillSolid(dc, fill, m_clrSelBack);
    }
    DrawTabText(dc, index, tab.rcTab);
    DrawTabLines(dc, index, tab.rcTab);
}

void CVKColorTab::DrawTabText(HDC dc, int index, const RECT& rect)
{
    const ColorTabData& tab = *m_vecTabs[index];
    COLORREF color = m_clrText;
    if (index == m_nSelected && tab.nAlign == LeftTab)
        color = m_clrSelText;
    else if (index == m_nHover)
        color = m_clrHoverText;
    const COLORREF old = ::SetTextColor(dc, color);
    RECT text = rect;
    text.bottom -= TextBottomInset;
    ::DrawTextW(dc, tab.strText.GetString(), tab.strText.GetLength(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(dc, old);
}

void CVKColorTab::DrawTabLines(HDC dc, int index, const RECT& rect)
{
    const ColorTabData& tab = *m_vecTabs[index];
    if ((m_dwStyle & FramedButtons) && tab.nAlign == RightTab) {
        const RECT frame { rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2 };
        const HBRUSH brush = ::CreateSolidBrush(m_clrButtonFrame);
        ::FrameRect(dc, &frame, brush);
        ::DeleteObject(brush);
        return;
    }
    Line(dc, rect.right, rect.top, rect.right, rect.bottom);
    if (index == 0 || tab.nAlign == RightTab) Line(dc, rect.left, rect.top, rect.left, rect.bottom);
    if ((m_dwStyle & SelectionLook) && index == m_nSelected && tab.nAlign == LeftTab)
        FillSolid(dc, RECT { rect.left + 1, rect.bottom - BarHeight, rect.right, rect.bottom }, m_clrUnderline);
    if (IsStripSet()) Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
}

int CVKColorTab::TabAt(POINT point) const
{
    for (int i = 0; i < static_cast<int>(m_vecTabs.size()); ++i)
        if (::PtInRect(&m_vecTabs[i]->rcTab, point)) return i;
    return -1;
}

void CVKColorTab::OnMouseMove(CPoint point)
{
    const int hover = PtInRect(point) ? TabAt(point) : -1;
    if (hover == m_nHover) return;
    const int old = m_nHover;
    m_nHover = hover;
    DrawItem(old);
    DrawItem(hover);
}

int CVKColorTab::OnLeftUp(CPoint point)
{
    if (!PtInRect(point) || !m_pHost) return -1;
    POINT cursor {};
    ::GetCursorPos(&cursor);
    if (::WindowFromPoint(cursor) != m_pHost->GetSafeHwnd()) return -1;
    const int index = TabAt(point);
    if (index < 0 || m_vecTabs[index]->nAlign != LeftTab) return index;
    if (index != m_nSelected) {
        m_nSelected = index;
        Draw();
    }
    return index;
}

void CVKColorTab::OnMouseLeave()
{
    const int old = m_nHover;
    m_nHover = -1;
    DrawItem(old);
}
