// OwnerDrawListGeometry: the layout both first-generation owner-drawn list cores share, the
// report list's and the order list view's: client rectangle, column widths, the row-height table
// and its cumulative bottoms, scroll offsets, the selection, and the questions asked of them.
// OwnerDrawSurface: one memory drawing surface of such a core. Internal to the library; UI
// thread only.
#pragma once

#include <utility>
#include <vector>

#include "controls/EArray.h"
#include "platform/wintypes.h"

// One row of the height table: its height (16 bits used) and the sum of the heights of this
// and all earlier rows.
struct VKItemHeightInfo {
    int height { 0 };
    int bottom { 0 };
};
using ItemHeightInfo = VKItemHeightInfo;  // the order list view's table, of the same shape

class OwnerDrawListGeometry {
public:
    using HeadHook = void (*)(HDC titleDC, HDC imageDC, UINT column, RECT& rect, void* owner);
    using CellHook = void (*)(HDC bodyDC, bool firstColumn, UINT row, UINT column, RECT& rect, void* owner);
    using RowHook = void (*)(UINT row, HDC bodyDC, RECT* rect, void* owner);

    struct Hit {
        int column { -1 };
        int row { -1 };
    };

    OwnerDrawListGeometry(int defaultRowHeight, int defaultTitleHeight)
        : rowHeight(defaultRowHeight), titleHeight(defaultTitleHeight)
    {
    }

    // max(row count, n) entries: the given heights, then the default one.
    void SetRowHeights(const int* rowHeights, int n);
    int RowHeight(int row) const;
    // The bottom of the last row: the table's last cumulative bottom, else default x rows.
    int ContentHeight() const;
    int FirstRowHeight() const;
    int ColumnLeft(int column) const;  // unscrolled, from the client's left
    // The selected row, -1 while there are no rows; a row outside them is not selected.
    int CurrentSelection() const { return rowCount == 0 ? -1 : selectedRow; }
    void Select(int row)
    {
        if (row >= 0 && row < rowCount) selectedRow = row;
    }

    RECT CellRect(int column, int row) const;
    // The cell under the point, recording the point's offset inside it; (-1, -1) for none.
    Hit CellFromPoint(int x, int y);
    int HeadColumnFromPoint(int x, int y) const;
    RECT HeadRect(int column) const;
    DWORD ColumnSpan(int a, int b) const;
    int TotalColumnWidth() const;
    bool NeedsHorizontalBar() const;

    RECT client {};
    EArray<int> widths;
    int rowCount { 0 };
    int rowHeight;
    int titleHeight;
    int selectedRow { -1 };
    int vOffset { 0 };
    int hOffset { 0 };
    POINT hitOffset {};
    EArray<VKItemHeightInfo> heights;

protected:
    // The row whose span holds y' (y below the title, scrolled), and its top; false for none.
    bool RowFromContentY(int yy, int& row, int& rowTop) const;
    // The row under a point below the title, by the selection's rule; -1 for none.
    int RowAt(int y) const;
    // The column under x once x is known to lie over the columns; records the hit offset.
    int ColumnAt(int x, int yy, int rowTop);
};

// A memory DC compatible with a window DC, transparent, and the 32-bit top-down DIB section it
// draws into (24-bit sections would draw the same); the DC's first bitmap is put back before
// it goes.
class OwnerDrawSurface {
public:
    explicit OwnerDrawSurface(HDC windowDC);
    ~OwnerDrawSurface();
    OwnerDrawSurface(const OwnerDrawSurface&) = delete;
    OwnerDrawSurface& operator=(const OwnerDrawSurface&) = delete;

    // A new section of the size; none for an empty size.
    void Resize(int width, int height);

    const HDC dc;

private:
    HDC m_windowDC;
    HBITMAP m_bitmap { nullptr };
    HBITMAP m_original { nullptr };
};

// A solid fill and a solid one-pixel frame, with a brush made for the call.
void FillWith(HDC dc, const RECT& rect, COLORREF colour);
void FrameWith(HDC dc, const RECT& rect, COLORREF colour);

// Solid brushes by colour, each made on its first use and kept while the owner lives: a core's
// paint fills and frames with a handful of colours, several times a row. A table that grows past
// MaxKept colours (colours set again and again) is emptied and starts over.
class SolidBrushes {
public:
    static constexpr std::size_t MaxKept = 16;

    SolidBrushes() = default;
    ~SolidBrushes();
    SolidBrushes(const SolidBrushes&) = delete;
    SolidBrushes& operator=(const SolidBrushes&) = delete;

    // The same pixels as FillWith and FrameWith.
    void Fill(HDC dc, const RECT& rect, COLORREF colour);
    void Frame(HDC dc, const RECT& rect, COLORREF colour);

private:
    HBRUSH Of(COLORREF colour);
    void DeleteAll();

    std::vector<std::pair<COLORREF, HBRUSH>> m_brushes;
};
