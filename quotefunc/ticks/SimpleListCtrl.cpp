/*
 * Turns a window into side-by-side copies of one table. A paint message lays the strips out for
 * the current client size, runs the preparation hook, then either lets a derived list repaint its
 * changed strips or draws every strip. Column widths, titles and formats sit in three parallel
 * vectors, which the strips read through their owner pointer together with the brush, pen and
 * font. The cell hook is empty here, so this class alone shows headers, background and frame but
 * no row contents.
 */
#include "ticks/SimpleListCtrl.h"

#include <cwchar>

#include "ticks/StripListTheme.h"
#include "ticks/SubMemList.h"

namespace zrfunc {

IMPLEMENT_DYNAMIC(CSimpleListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CSimpleListCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSimpleListCtrl::CSimpleListCtrl() : className(AfxRegisterWndClass(CS_DBLCLKS)) {}

CSimpleListCtrl::~CSimpleListCtrl()
{
    // Strips go first: their memory DCs may still have the grid pen and header font selected, and
    // a GDI object must not be deleted while a DC holds it.
    strips.clear();
    if (backgroundBrush) DeleteObject(backgroundBrush);
    if (gridPen) DeleteObject(gridPen);
    if (headerFont) DeleteObject(headerFont);
}

int CSimpleListCtrl::InsertColumn(int index, const std::wstring& title, int width)
{
    // An index equal to the column count appends. The same position is used in all three vectors,
    // so entry i of each describes column i.
    if (index < 0 || index > static_cast<int>(columnWidths.size())) return -1;
    columnWidths.insert(columnWidths.begin() + index, width);
    columnFormats.insert(columnFormats.begin() + index, StripCellFormat);
    columnTitles.insert(columnTitles.begin() + index, title);
    return index;
}

void CSimpleListCtrl::CreateBackgroundBrush()
{
    if (backgroundBrush) DeleteObject(backgroundBrush);
    backgroundBrush = CreateSolidBrush(ReadStripListColours().background);
}

void CSimpleListCtrl::CreateGridPen()
{
    if (gridPen) DeleteObject(gridPen);
    gridPenColour = ReadStripListColours().grid;
    gridPen = CreatePen(PS_SOLID, 1, gridPenColour);
}

void CSimpleListCtrl::RefreshHeaderFont()
{
    const LOGFONTW theme = ReadStripListFont();
    if (headerFont && theme.lfHeight == headerLogFont.lfHeight && theme.lfWeight == headerLogFont.lfWeight &&
        std::wcscmp(theme.lfFaceName, headerLogFont.lfFaceName) == 0)
        return;
    if (headerFont) DeleteObject(headerFont);
    headerLogFont = theme;
    headerFont = CreateFontIndirectW(&headerLogFont);
}

void CSimpleListCtrl::SetStripWidth(int width) { stripWidth = width; }

void CSimpleListCtrl::SetBackgroundColour(COLORREF colour)
{
    if (backgroundBrush) DeleteObject(backgroundBrush);
    backgroundBrush = CreateSolidBrush(colour);
    textBackColour = colour;
}

void CSimpleListCtrl::SetHeaderFont(const LOGFONTW& font)
{
    if (headerFont) DeleteObject(headerFont);
    headerLogFont = font;
    headerFont = CreateFontIndirectW(&headerLogFont);
}

void CSimpleListCtrl::SetGridColour(COLORREF colour)
{
    if (gridPen) DeleteObject(gridPen);
    gridPenColour = colour;
    gridPen = CreatePen(PS_SOLID, 1, gridPenColour);
}

void CSimpleListCtrl::RemoveAllColumns()
{
    columnWidths.clear();
    columnTitles.clear();
    columnFormats.clear();
}

void CSimpleListCtrl::LayoutStrips()
{
    RECT client {};
    GetClientRect(&client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    if (stripWidth < 1 || (w == clientWidth && h == clientHeight && stripWidth == laidStripWidth)) return;
    const int count = w / stripWidth;
    // Too narrow for one strip: the old strips and recorded sizes stay as they are, so the next
    // paint tries again.
    if (count < 1) return;
    clientWidth = w;
    clientHeight = h;
    laidStripWidth = stripWidth;
    strips.clear();
    CClientDC dc(this);
    for (int i = 0; i < count; ++i) {
        auto strip = std::make_unique<CSubMemList>();
        const int left = i * stripWidth;
        // The last strip takes the pixels the division leaves over: a client 1000 wide with strips
        // of 300 gives strips at 0, 300 and 600, the last one 400 wide.
        const int width = i == count - 1 ? clientWidth - left : stripWidth;
        strip->Create(dc.GetSafeHdc(), left, 0, width, clientHeight);
        strip->owner = this;
        strip->SetIndex(i);
        strips.push_back(std::move(strip));
    }
}

void CSimpleListCtrl::PreparePaint() {}

bool CSimpleListCtrl::RepaintChangedStrips() { return false; }

void CSimpleListCtrl::DrawCell(HDC, int, int, int, const RECT&) {}

void CSimpleListCtrl::RefreshFonts() {}

void CSimpleListCtrl::OnPaint()
{
    // Must exist before the early return below: its BeginPaint validates the update region,
    // without which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    LayoutStrips();
    PreparePaint();
    if (incremental && RepaintChangedStrips()) return;
    for (const auto& strip : strips) strip->Draw(dc.GetSafeHdc());
}

BOOL CSimpleListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

}  // namespace zrfunc
