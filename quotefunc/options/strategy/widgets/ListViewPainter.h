// CListViewPainter: the geometry and double-buffered painting of the strategy views' owner-drawn
// list: the column widths, the rows and their heights, both scroll offsets, the memory DCs of
// the header band and of the body, and the two fonts. The view that owns it dispatches the
// header and body cells to its user's callbacks.
//
// View coordinates: the header band is [0, headerHeight) from the top, the body below it; the
// body bitmap starts at the header's bottom. Offsets are in pixels. UI thread only.
#pragma once

#include <cstdint>

#include "options/strategy/engine/EArray.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"

namespace zrfunc::stgy {

struct ItemHeightInfo {
    std::uint16_t height;
    std::int32_t bottom;  // this row's height and those of all rows above it
};

struct CellPosition {
    int column { -1 };
    int row { -1 };
    bool operator==(const CellPosition&) const = default;
};

class CListViewPainter {
public:
    using HeaderCellDrawer = void (*)(void* view, HDC dc, int column, RECT* rect);
    using BodyCellDrawer = void (*)(void* view, HDC dc, int row, int column, RECT* rect);
    using RowBackDrawer = void (*)(void* view, int row, HDC dc, RECT* rect);

    static constexpr COLORREF DefaultBackground = 0xFFFFFF;
    static constexpr COLORREF DefaultSelectedRow = 0xF2EDD8;
    // A press within this many pixels of a column's right border grabs it.
    static constexpr int BorderGrip = 3;
    // A dragged column stays wider than this.
    static constexpr int NarrowestColumn = 10;

    CListViewPainter(HDC viewDc, void* view);
    ~CListViewPainter();
    CListViewPainter(const CListViewPainter&) = delete;
    CListViewPainter& operator=(const CListViewPainter&) = delete;

    // Both fonts become "宋体" of 16 pixels, weight 400.
    void CreateFonts();
    // The body's size; the memory bitmaps follow when it changes.
    void SetClientSize(int width, int height);
    // Heights for the first `count` rows, the default for the rest of max(rowCount, count).
    void SetItemHeights(const int* heights, int count);

    int GetRowHeight(int row) const;
    // The top of a row, relative to the first row's.
    int GetRowTop(int row) const;
    int GetContentHeight() const;
    int GetTotalColumnWidth() const;
    int GetColumnLeft(int column) const;
    // (right << 16) | left of the columns from `first` to `last`, offset and clamped at 0.
    std::uint32_t GetColumnSpan(int first, int last) const;
    RECT GetCellRect(int column, int row) const;
    int HitTestHeader(int x, int y) const;
    CellPosition HitTestCell(int x, int y) const;
    // In the header, a point at a column border starts its drag (-1); in the body, the row
    // under the point becomes the selected row; -1 below the last row.
    int HitTestRow(int x, int y);
    void TrackColumnResize(int x, int y, HWND window);
    // Into the view's DC: header band at the top, body below.
    void Paint();

    RECT body {};  // (0, 0, width, height) of the view without its shown bars
    EArray<int> columnWidths;
    int rowCount { 0 };
    int defaultRowHeight;
    int headerHeight;
    int selectedRow { -1 };
    int verticalOffset { 0 };
    int horizontalOffset { 0 };
    EArray<ItemHeightInfo> rowHeights;
    COLORREF background { DefaultBackground };
    COLORREF selectedRowColour { DefaultSelectedRow };
    HFONT normalFont {};
    HFONT boldFont {};
    bool resizing { false };
    int resizeColumn { -1 };
    bool fixedColumns { false };
    HeaderCellDrawer headerDrawer { nullptr };
    BodyCellDrawer bodyDrawer { nullptr };
    RowBackDrawer rowBackDrawer { nullptr };

private:
    bool InHeaderBand(int x, int y) const;
    // The column under a view x and the row under a view y of the body; -1 for none.
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    // The column whose right border lies within the grip of x; -1 for none.
    int BorderAt(int x) const;
    void MakeBitmaps();
    void ReleaseBitmaps();

    HDC m_viewDc;
    void* m_view;
    HDC m_bodyDc {};
    HDC m_headerDc {};
    HDC m_spareDc {};
    HBITMAP m_bodyBitmap {};
    HBITMAP m_headerBitmap {};
    platform::AnyGdiObject m_bodyOld;
    platform::AnyGdiObject m_headerOld;
    SIZE m_bitmapSize {};
};

}  // namespace zrfunc::stgy
