#include "controls/StaticGroup.h"

#include <algorithm>

#include "statics/DrawHelpers.h"
#include "statics/LabelPaint.h"

namespace {

constexpr UINT CellFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;

void DeleteItems(std::vector<TextItem*>& items)
{
    for (TextItem* item : items) delete item;
    items.clear();
}

void DeleteFont(CFont*& font)
{
    delete font;
    font = nullptr;
}

void ReplaceFont(CFont*& font, const LOGFONTW& description)
{
    DeleteFont(font);
    font = new CFont;
    font->CreateFontIndirect(&description);
}

void EraseAt(std::vector<TextItem*>& items, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    delete items[static_cast<std::size_t>(index)];
    items.erase(items.begin() + index);
}

}  // namespace

// ---- The columns ----

CStaticColumns::~CStaticColumns()
{
    DeleteAll();
    DeleteFont(m_topFont);
    DeleteFont(m_bottomFont);
}

void CStaticColumns::AddStaticGroupText(COLORREF topColor, const std::wstring& topText, COLORREF bottomColor,
                                        const std::wstring& bottomText, int width, int format)
{
    auto* top = new TextItem(topColor);
    top->m_text = topText;
    top->m_width = width;
    top->m_fixedWidth = 1;
    top->m_format = static_cast<UINT>(format);
    m_topItems.push_back(top);

    auto* bottom = new TextItem(bottomColor);
    bottom->m_text = bottomText;
    bottom->m_width = width;
    bottom->m_format = static_cast<UINT>(format);
    m_bottomItems.push_back(bottom);
}

void CStaticColumns::SetItemText(int row, int index, const std::wstring& text)
{
    std::vector<TextItem*>& items = row ? m_bottomItems : m_topItems;
    if (static_cast<unsigned>(index) < items.size()) items[static_cast<std::size_t>(index)]->m_text = text;
}

void CStaticColumns::DeleteAll()
{
    DeleteItems(m_topItems);
    DeleteItems(m_bottomItems);
}

void CStaticColumns::SetBKColor(COLORREF color, int mode)
{
    m_backColor = color;
    m_backMode = mode;
}

void CStaticColumns::SetVerticalLine(COLORREF color, int height)
{
    m_lineColor = color;
    m_lineHeight = height;
    m_showLines = 1;
}

void CStaticColumns::DrawItemText(CDC* dc, TextItem* item, RECT& rect)
{
    const HDC hdc = SafeHdc(dc);
    if (!hdc || !item) return;
    int width = item->m_width;
    if (!item->m_fixedWidth)
        width = std::max(width, static_cast<int>(zrctrls::TextExtent(hdc, item->m_text, item->m_text.GetLength()).cx));
    rect.right = rect.left + width;
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, item->m_color);
    RECT cell = rect;
    ::DrawTextW(hdc, item->m_text, item->m_text.GetLength(), &cell, item->m_format | CellFormat);
}

void CStaticColumns::DrawColumns(HDC dc, HWND window, const RECT& client)
{
    if (!::IsWindowVisible(window)) return;
    CDC* cdc = CDC::FromHandle(dc);
    const auto oldFont = ::GetCurrentObject(dc, OBJ_FONT);
    if (const HFONT font = zrctrls::WindowFont(window)) ::SelectObject(dc, font);
    const int split = client.top + m_topHeight;
    int x = client.left;
    const std::size_t columns = std::min(m_topItems.size(), m_bottomItems.size());
    for (std::size_t i = 0; i < columns; ++i) {
        if (m_bottomFont) ::SelectObject(dc, HFONT(*m_bottomFont));
        RECT bottom { x, split, x, client.bottom };
        DrawItemText(cdc, m_bottomItems[i], bottom);
        const int width = bottom.right - x;

        m_topItems[i]->m_width = width;
        if (m_topFont) ::SelectObject(dc, HFONT(*m_topFont));
        RECT top { x, client.top, x, split };
        DrawItemText(cdc, m_topItems[i], top);

        x += width;
        if (m_showLines) {
            const int lineTop = (client.bottom - m_lineHeight) / 2;
            zrctrls::FillSolid(dc, RECT { x, lineTop, x + 1, lineTop + m_lineHeight }, m_lineColor);
        }
    }
    ::SelectObject(dc, oldFont);
}

// ---- CStaticGroup ----

IMPLEMENT_DYNAMIC(CStaticGroup, CStatic)

BEGIN_MESSAGE_MAP(CStaticGroup, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStaticGroup::~CStaticGroup()
{
    if (!m_memoryDC) return;
    ::SelectObject(m_memoryDC, m_oldBitmap);
    ::DeleteObject(m_memoryBitmap);
    ::DeleteDC(m_memoryDC);
}

void CStaticGroup::DelelteItem(int index)
{
    EraseAt(m_topItems, index);
    EraseAt(m_bottomItems, index);
}

void CStaticGroup::SetTopFont(LOGFONTW font) { ReplaceFont(m_topFont, font); }

void CStaticGroup::SetBottomFont(LOGFONTW font) { ReplaceFont(m_bottomFont, font); }

void CStaticGroup::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    if (!m_memoryDC) {
        m_memoryDC = ::CreateCompatibleDC(paint);
        m_memoryBitmap = ::CreateCompatibleBitmap(paint, client.right, client.bottom);
        m_oldBitmap = ::SelectObject(m_memoryDC, m_memoryBitmap);
    }
    // The grey wraps as a byte does: rows below 123 start again from white.
    for (int y = 0; y < client.bottom; ++y) {
        const BYTE grey = static_cast<BYTE>(123 - y);
        DrawSolidLine(m_memoryDC, 0, y, client.right, y, RGB(grey, grey, grey));
    }
    DrawColumns(m_memoryDC, m_hWnd, client);
    ::BitBlt(paint, 0, 0, client.right, client.bottom, m_memoryDC, 0, 0, SRCCOPY);
}

BOOL CStaticGroup::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- CVkGroupBox ----

IMPLEMENT_DYNAMIC(CVkGroupBox, CStatic)

BEGIN_MESSAGE_MAP(CVkGroupBox, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// No background: whatever the parent painted shows behind the texts.
void CVkGroupBox::OnPaint()
{
    CPaintDC paint(this);
    RECT client;
    GetClientRect(&client);
    DrawColumns(paint, m_hWnd, client);
}

BOOL CVkGroupBox::OnEraseBkgnd(CDC*) { return TRUE; }
