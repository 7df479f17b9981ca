#include "lists/ListViewCore.h"

#include "platform/windows.h"

namespace {

constexpr int NarrowestPainted = 20;
constexpr int MarkerPen = 2;

int ScreenFontHeight(int points)
{
    HDC screen = GetDC(HWND());
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
    return points * dpi / 96;
}

}  // namespace

ListViewCore::ListViewCore(HDC dc, void* ownerWindow)
    : OwnerDrawListGeometry(DefaultHeight, DefaultHeight), owner(ownerWindow), windowDC(dc), title(dc), body(dc), image(dc)
{
    MakeFonts(ScreenFontHeight(12), FW_NORMAL, FW_BOLD);
}

ListViewCore::~ListViewCore() { DeleteFonts(); }

void ListViewCore::MakeFonts(int height, int weight, int boldWeight)
{
    titleFont = CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
    contentFont = CreateFontW(height, 0, 0, 0, boldWeight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
}

void ListViewCore::DeleteFonts()
{
    if (titleFont) DeleteObject(titleFont);
    if (contentFont) DeleteObject(contentFont);
    titleFont = contentFont = nullptr;
}

void ListViewCore::ResetFonts()
{
    DeleteFonts();
    MakeFonts(14, FW_MEDIUM, FW_BOLD);
}

void ListViewCore::Resize(int width, int height)
{
    if (width != client.right - client.left || height != client.bottom - client.top) {
        title.Resize(width, titleHeight);
        body.Resize(width, height);
    }
    client = { 0, 0, width, height };
}

ListViewCore::Hit ListViewCore::CellFromPoint(int x, int y)
{
    const int yy = y - client.top - titleHeight + vOffset;
    int row = 0;
    int rowTop = 0;
    if (!RowFromContentY(yy, row, rowTop)) return {};
    const int xx = x - client.left;
    if (xx < 0 || xx >= TotalColumnWidth() - hOffset) return { -2, row };
    return { ColumnAt(x, yy, rowTop), row };
}

int ListViewCore::SelectRowAt(int, int y)
{
    if (y - client.top < titleHeight) return -1;
    const int row = RowAt(y);
    if (row >= 0) selectedRow = row;
    return row;
}

void ListViewCore::SetHighlightPolygon(const POINT points[MarkerPoints], COLORREF colour)
{
    for (int i = 0; i < MarkerPoints; ++i) marker[i] = points[i];
    markerColour = colour;
}

// ---- Painting ----

void ListViewCore::Paint()
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width < NarrowestPainted) return;
    FillWith(body.dc, { 0, 0, width, height }, rowBack);
    FillWith(title.dc, { 0, 0, width, titleHeight }, headBack);
    PaintTitle();
    PaintRows(width);
    HPEN pen = CreatePen(PS_SOLID, MarkerPen, markerColour);
    HGDIOBJ oldPen = SelectObject(body.dc, pen);
    Polyline(body.dc, marker, MarkerPoints);
    SelectObject(body.dc, oldPen);
    DeleteObject(pen);
    BitBlt(windowDC, client.left, client.top, width, titleHeight, title.dc, 0, 0, SRCCOPY);
    BitBlt(windowDC, client.left, client.top + titleHeight, width, height - titleHeight, body.dc, 0, 0, SRCCOPY);
}

void ListViewCore::PaintTitle()
{
    HGDIOBJ oldFont = SelectObject(title.dc, titleFont);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, client.top, x + widths[c], client.top + titleHeight };
        for (ColouredColumns& set : coloured) {
            const auto marked = set.columns.find(c);
            if (marked != set.columns.end()) set.titles[c] = { rect, marked->second };
        }
        if (rect.right >= 0 && headHook) headHook(title.dc, image.dc, static_cast<UINT>(c), rect, owner);
        x += widths[c];
    }
    SelectObject(title.dc, oldFont);
}

// The second set's bands go under the first's; the third set's frames are drawn only while the
// second set holds columns, as the order ladder expects.
void ListViewCore::PaintRows(int width)
{
    HGDIOBJ oldFont = SelectObject(body.dc, titleFont);
    int y = -vOffset;
    for (int r = 0; r < rowCount; ++r) {
        if (y >= client.bottom + rowHeight) break;
        const int h = RowHeight(r);
        if (y + h >= 0) {
            if (r == selectedRow) {
                FillWith(body.dc, { client.left, y, client.right, y + h }, selBack);
            } else {
                if (alternateRows && (r & 1)) FillWith(body.dc, { client.left, y, client.right, y + h }, AltRowBack);
                if (rowHook) {
                    RECT hookRect { hOffset, y, hOffset + width, y + h };
                    rowHook(static_cast<UINT>(r), body.dc, &hookRect, owner);
                }
            }
            for (const ColouredColumns* set : { &coloured[1], &coloured[0] }) {
                if (set->columns.empty()) continue;
                for (const auto& [column, band] : set->titles) {
                    (void)column;
                    FillWith(body.dc, { band.first.left, y, band.first.right, y + h }, band.second);
                }
            }
            // The marked columns' frames go down once a row, under every cell's drawing.
            if (!cellFrameMode && !coloured[1].columns.empty())
                for (const auto& [column, frame] : coloured[2].titles) {
                    (void)column;
                    FrameWith(body.dc, { frame.first.left, y - 1, frame.first.right + 1, y + h }, frame.second);
                }
            int x = client.left - hOffset;
            for (int c = 0; c < widths.GetSize(); ++c) {
                const int w = widths[c];
                RECT cell { x, y, x + w, y + h };
                if (x < width && x + w >= 0) {
                    if (cellFrameMode) FrameWith(body.dc, { x, y - 1, x + w + 1, y + h }, cellFrameColor);
                    if (cellHook) cellHook(body.dc, c == 0, static_cast<UINT>(r), static_cast<UINT>(c), cell, owner);
                }
                x += w;
            }
        }
        y += h;
    }
    SelectObject(body.dc, oldFont);
}
