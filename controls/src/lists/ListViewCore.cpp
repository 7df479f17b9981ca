/*
 * Draws the list into two memory surfaces, a title strip and a body, and copies both to the window
 * at the end of Paint. Paint first takes the coloured columns' rectangles anew, because the body
 * fill and the rows' bands both read them. It then redraws the title strip if it is stale, fills
 * the ground, paints the rows from the first visible one and lays the marker over them. Row tops
 * are content positions less vOffset, column lefts are less hOffset, and hit testing reverses the
 * vertical shift.
 */
#include "lists/ListViewCore.h"

#include <algorithm>
#include <vector>

#include "platform/windows.h"

namespace {

constexpr int NarrowestPainted = 20;
constexpr int MarkerPen = 2;

int ScreenFontHeight(int points)
{
    HDC screen = GetDC(HWND());
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(HWND(), screen);
    // Scales against 96 dots per inch: 12 gives 12 at 96 dpi and 18 at 144.
    return points * dpi / 96;
}

}  // namespace

ListViewCore::ListViewCore(HDC dc, void* ownerWindow)
    : OwnerDrawListGeometry(DefaultHeight, DefaultHeight), owner(ownerWindow), windowDC(dc), title(dc), body(dc), image(dc)
{
    MakeFonts(ScreenFontHeight(12), FW_NORMAL, FW_BOLD);
}

ListViewCore::~ListViewCore()
{
    DeleteFonts();
    if (m_markerPen) DeleteObject(m_markerPen);
}

// Overwrites both handles without deleting them, so DeleteFonts has to run first whenever fonts
// exist.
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
    // A new font may get the old one's handle value, which the layout comparison would take for no
    // change.
    m_titleFresh = false;
}

void ListViewCore::Resize(int width, int height)
{
    if (width != client.right - client.left || height != client.bottom - client.top) {
        title.Resize(width, titleHeight);
        body.Resize(width, height);
        // A change of height alone leaves the title layout equal, so only this flag gets the
        // resized strip painted again.
        m_titleFresh = false;
    }
    client = { 0, 0, width, height };
}

ListViewCore::Hit ListViewCore::CellFromPoint(int x, int y)
{
    // From window to content position: with the client at 0, a title of 22 and vOffset 30, y = 40
    // becomes 48.
    const int yy = y - client.top - titleHeight + vOffset;
    int row = 0;
    int rowTop = 0;
    if (!RowFromContentY(yy, row, rowTop)) return {};
    const int xx = x - client.left;
    // Scrolling right brings the columns' end nearer: 300 of columns at hOffset 50 end at 250.
    if (xx < 0 || xx >= TotalColumnWidth() - hOffset) return { -2, row };
    return { ColumnAt(x, yy, rowTop), row };
}

int ListViewCore::SelectRowAt(int, int y)
{
    if (y - client.top < titleHeight) return -1;
    const int row = RowAt(y);
    // A point in the title or on no row leaves the selection as it was.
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
    PlaceTitles();
    if (TitleStripIsStale(width)) {
        brushes.Fill(title.dc, { 0, 0, width, titleHeight }, headBack);
        PaintTitle();
    }
    FillBody(width, height);
    PaintRows(width);
    HGDIOBJ oldPen = SelectObject(body.dc, MarkerPenOf(markerColour));
    Polyline(body.dc, marker, MarkerPoints);
    // The pen must leave the DC here, because MarkerPenOf deletes it when the colour changes.
    SelectObject(body.dc, oldPen);
    BitBlt(windowDC, client.left, client.top, width, titleHeight, title.dc, 0, 0, SRCCOPY);
    // Body coordinates start below the title, so the last titleHeight lines of the body surface
    // are not copied.
    BitBlt(windowDC, client.left, client.top + titleHeight, width, height - titleHeight, body.dc, 0, 0, SRCCOPY);
}

// The rows' ground. Over the rows the bands of the coloured columns are filled row by row, so
// their columns are left to them here: the same pixels as one fill of the whole body, in less time.
void ListViewCore::FillBody(int width, int height)
{
    std::vector<std::pair<int, int>> bands;
    for (const ColouredColumns* set : { &coloured[1], &coloured[0] }) {
        // Emptying `columns` switches a set off whatever its titles still hold. PaintRows makes
        // the same test, so the columns left out here are the ones it fills.
        if (set->columns.empty()) continue;
        for (const auto& [column, band] : set->titles) {
            (void)column;
            if (band.first.right > band.first.left) bands.emplace_back(band.first.left, band.first.right);
        }
    }
    int top = 0;
    int bottom = 0;
    if (bands.empty() || !PaintedRowSpan(top, bottom)) {
        brushes.Fill(body.dc, { 0, 0, width, height }, rowBack);
        return;
    }
    // Rows scrolled partly out of view are cut to the surface: a span of -10..500 in a height of
    // 300 becomes 0..300, with no ground above or below.
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (top > 0) brushes.Fill(body.dc, { 0, 0, width, top }, rowBack);
    if (bottom < height) brushes.Fill(body.dc, { 0, std::max(top, bottom), width, height }, rowBack);
    if (bottom <= top) return;
    std::sort(bands.begin(), bands.end());
    int x = 0;
    // `x` is the furthest right edge reached so far, so overlapping or repeated bands do no harm.
    // Bands 50..100 and 80..150 in a width of 400 leave 0..50 and 150..400 to fill.
    for (const auto& [left, right] : bands) {
        if (left > x) brushes.Fill(body.dc, { x, top, std::min(left, width), bottom }, rowBack);
        x = std::max(x, right);
        if (x >= width) return;
    }
    brushes.Fill(body.dc, { x, top, width, bottom }, rowBack);
}

// From the top of the first row PaintRows paints to the bottom of its last; false for none.
bool ListViewCore::PaintedRowSpan(int& top, int& bottom) const
{
    int r = 0;
    int y = 0;
    if (!FirstPaintedRow(r, y)) return false;
    top = y;
    // Stops by the same test as PaintRows. If the two differed, band columns would keep old pixels
    // or the ground would miss rows.
    for (; r < rowCount && y < client.bottom + rowHeight; ++r) y += RowHeight(r);
    bottom = y;
    return true;
}

// The first row whose bottom lies at or below the body's top, and its scrolled top: where a walk
// down the rows from the first one starts painting, found in the cumulative heights instead.
bool ListViewCore::FirstPaintedRow(int& row, int& top) const
{
    // On false the outputs may still have been written, so callers must not use them then.
    if (rowCount <= 0) return false;
    const int size = heights.GetSize();
    if (rowHeight < 0) {
        // Rows of negative default height move up: only the walk itself knows.
        int y = -vOffset;
        for (int r = 0; r < rowCount; ++r) {
            if (y >= client.bottom + rowHeight) return false;
            const int h = RowHeight(r);
            if (y + h >= 0) {
                row = r;
                top = y;
                return true;
            }
            y += h;
        }
        return false;
    }
    const int tabled = std::min(size, rowCount);
    const VKItemHeightInfo* first = tabled > 0 ? &heights[0] : nullptr;
    // The binary search relies on the cumulative bottoms never decreasing down the table.
    const VKItemHeightInfo* found = first ? std::lower_bound(first, first + tabled, vOffset,
                                                             [](const VKItemHeightInfo& info, int value) {
                                                                 return info.bottom < value;
                                                             })
                                          : nullptr;
    if (found && found != first + tabled) {
        row = static_cast<int>(found - first);
        // With bottoms 22 and 62, heights 22 and 40 and vOffset 30, row 1 is found and its top is
        // 62 - 40 - 30 = -8.
        top = found->bottom - found->height - vOffset;
    } else {
        // Past the table every row has the default height.
        const long long tableBottom = tabled > 0 ? heights[tabled - 1].bottom : 0;
        long long r = tabled;
        if (tableBottom < vOffset) {
            if (rowHeight == 0) return false;
            // Rounds up, then steps back one, to reach the first row whose bottom is at or past
            // vOffset. With 2 rows tabled to 62, a default height of 22 and vOffset 100, r = 2 +
            // 59 / 22 - 1 = 3, and its top is 62 + 22 - 100 = -16.
            r += (vOffset - tableBottom + rowHeight - 1) / rowHeight - 1;
        }
        if (r >= rowCount) return false;
        row = static_cast<int>(r);
        top = static_cast<int>(tableBottom + (r - tabled) * rowHeight - vOffset);
    }
    return top < client.bottom + rowHeight;
}

// Keeps one pen for the last colour asked for. The class owns it, so callers only select it and
// must deselect it before asking for another colour.
HPEN ListViewCore::MarkerPenOf(COLORREF colour)
{
    if (m_markerPen && m_markerPenColour == colour) return m_markerPen;
    if (m_markerPen) DeleteObject(m_markerPen);
    m_markerPen = CreatePen(PS_SOLID, MarkerPen, colour);
    m_markerPenColour = colour;
    return m_markerPen;
}

// The coloured columns follow their titles' rectangles, taken again at every paint.
void ListViewCore::PlaceTitles()
{
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        const RECT rect { x, client.top, x + widths[c], client.top + titleHeight };
        for (ColouredColumns& set : coloured) {
            const auto marked = set.columns.find(c);
            if (marked != set.columns.end()) set.titles[c] = { rect, marked->second };
        }
        x += widths[c];
    }
}

// The title strip keeps its pixels from one paint to the next, and is painted again when its
// texts changed (TitlesChanged) or anything it is laid out from did.
bool ListViewCore::TitleStripIsStale(int width)
{
    TitleLayout now { client.left, client.top, width, titleHeight, hOffset, titleFont, headBack, headHook, {} };
    now.widths.reserve(static_cast<std::size_t>(widths.GetSize()));
    for (int c = 0; c < widths.GetSize(); ++c) now.widths.push_back(widths[c]);
    const bool stale = !m_titleFresh || !(now == m_titleLayout);
    // The layout is recorded as painted before any painting happens, so a true result obliges the
    // caller to repaint the strip at once.
    m_titleLayout = std::move(now);
    m_titleFresh = true;
    return stale;
}

void ListViewCore::PaintTitle()
{
    HGDIOBJ oldFont = SelectObject(title.dc, titleFont);
    int x = client.left - hOffset;
    for (int c = 0; c < widths.GetSize(); ++c) {
        RECT rect { x, client.top, x + widths[c], client.top + titleHeight };
        // Columns scrolled wholly off to the left are skipped, but `x` still advances past them.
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
    int first = 0;
    int y = 0;
    // With no row to paint the loop below must not run at all.
    if (!FirstPaintedRow(first, y)) first = rowCount;
    for (int r = first; r < rowCount; ++r) {
        // Painting goes on for one default row height past the client's bottom: with a bottom of
        // 300 and rows of 22, a row at 321 is painted and one at 322 is not.
        if (y >= client.bottom + rowHeight) break;
        const int h = RowHeight(r);
        if (y + h >= 0) {
            // The selected row gets neither the alternate grey nor the row hook, but the coloured
            // bands still go over its selection colour.
            if (r == selectedRow) {
                brushes.Fill(body.dc, { client.left, y, client.right, y + h }, selBack);
            } else {
                if (alternateRows && (r & 1)) brushes.Fill(body.dc, { client.left, y, client.right, y + h }, AltRowBack);
                if (rowHook) {
                    RECT hookRect { hOffset, y, hOffset + width, y + h };
                    rowHook(static_cast<UINT>(r), body.dc, &hookRect, owner);
                }
            }
            for (const ColouredColumns* set : { &coloured[1], &coloured[0] }) {
                if (set->columns.empty()) continue;
                for (const auto& [column, band] : set->titles) {
                    (void)column;
                    brushes.Fill(body.dc, { band.first.left, y, band.first.right, y + h }, band.second);
                }
            }
            // The marked columns' frames go down once a row, under every cell's drawing.
            if (!cellFrameMode && !coloured[1].columns.empty())
                for (const auto& [column, frame] : coloured[2].titles) {
                    (void)column;
                    brushes.Frame(body.dc, { frame.first.left, y - 1, frame.first.right + 1, y + h }, frame.second);
                }
            int x = client.left - hOffset;
            for (int c = 0; c < widths.GetSize(); ++c) {
                const int w = widths[c];
                RECT cell { x, y, x + w, y + h };
                // Only cells touching the visible width are drawn; the hook's second argument
                // tells it whether this is the first column.
                if (x < width && x + w >= 0) {
                    if (cellFrameMode) brushes.Frame(body.dc, { x, y - 1, x + w + 1, y + h }, cellFrameColor);
                    if (cellHook) cellHook(body.dc, c == 0, static_cast<UINT>(r), static_cast<UINT>(c), cell, owner);
                }
                x += w;
            }
        }
        y += h;
    }
    // Puts the old font back so that titleFont is free to be deleted by ResetFonts or the
    // destructor.
    SelectObject(body.dc, oldFont);
}
