// OwnerDrawListCore: the window-less layout and drawing engine of the owner-drawn report list.
//
// It keeps the geometry (client rectangle, column widths, row heights, title and foot heights,
// scroll offsets, selection), the colours and fonts and three memory surfaces (title, body,
// foot), paints the whole list into them in one pass through four hooks and copies them onto
// the window's DC. The title, body and foot surfaces mix pens with R2_XORPEN, so a pen of
// colour (c XOR background) shows as c on that background. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/EArray.h"
#include "platform/wintypes.h"

// One row of the height table: its height (16 bits used) and the sum of the heights of this
// and all earlier rows.
struct VKItemHeightInfo {
    int height { 0 };
    int bottom { 0 };
};

class OwnerDrawListCore {
public:
    using HeadHook = void (*)(HDC titleDC, HDC imageDC, UINT column, RECT& rect, void* owner);
    using CellHook = void (*)(HDC bodyDC, bool firstColumn, UINT row, UINT column, RECT& rect, void* owner);
    using RowHook = void (*)(UINT row, HDC bodyDC, RECT* rect, void* owner);

    struct Hit {
        int column { -1 };
        int row { -1 };
    };

    OwnerDrawListCore(HDC windowDC, void* owner);
    ~OwnerDrawListCore();
    OwnerDrawListCore(const OwnerDrawListCore&) = delete;
    OwnerDrawListCore& operator=(const OwnerDrawListCore&) = delete;

    void Resize(int width, int height);
    void SetTitleHeight(int h);
    void SetFootHeight(int h);
    void SetFonts(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                  int contentHeight, int contentWeight);
    // The theme's fonts in place of owned ones (scheme 6).
    void UseSharedFont(HFONT font);
    void SetRowHeights(const int* heights, int n);
    int RowHeight(int row) const;
    // The bottom of the last row: the table's last cumulative bottom, else default × rows.
    int ContentHeight() const;
    int FirstRowHeight() const;

    RECT CellRect(int column, int row) const;
    Hit CellFromPoint(int x, int y);
    int HeadColumnFromPoint(int x, int y) const;
    int SelectRowAt(int x, int y);
    bool TrackColumnResize(int x, int y, HWND window);
    void EndColumnResize();
    RECT HeadRect(int column) const;
    DWORD ColumnSpan(int a, int b) const;
    int TotalColumnWidth() const;
    bool NeedsHorizontalBar() const;
    void ApplyColorScheme(int scheme);
    void Paint();

    // Geometry and state, read and set by the list.
    RECT client {};
    EArray<int> widths;
    void* owner { nullptr };
    int rowCount { 0 };
    int rowHeight;
    int titleHeight;
    int footHeight { 0 };
    int selectedRow { -1 };
    int vOffset { 0 };
    int hOffset { 0 };
    bool resizing { false };
    int resizeColumn { -1 };
    POINT hitOffset {};
    bool cellFrameMode { false };
    bool alternateRows { false };
    COLORREF cellFrameColor { 0 };
    EArray<VKItemHeightInfo> heights;

    HDC windowDC { nullptr };
    HDC titleDC { nullptr };
    HDC bodyDC { nullptr };
    HDC imageDC { nullptr };
    HDC footDC { nullptr };

    HFONT titleFont { nullptr };
    HFONT contentFont { nullptr };

    COLORREF rowBack { 0 }, altRowBack { 0 }, selBack { 0 }, headBack { 0 }, headText { 0 }, rowSplit { 0 },
        headSplit { 0 }, rowText { 0 };

    std::vector<int> customColumns;
    std::map<int, RECT> customTitleRects;
    std::wstring emptyText;
    bool showEmptyText { false };

    HeadHook headHook { nullptr };
    HeadHook footHook { nullptr };
    CellHook cellHook { nullptr };
    RowHook rowHook { nullptr };

private:
    void MakeSurface(HDC dc, HBITMAP& bitmap, HBITMAP& original, int width, int height);
    void DeleteOwnedFonts();
    int ColumnLeft(int column) const;
    void PaintTitle();
    void PaintRows(int width);
    void PaintFoot();

    bool m_ownsFonts { false };
    HBITMAP m_titleBitmap { nullptr }, m_bodyBitmap { nullptr }, m_footBitmap { nullptr };
    HBITMAP m_titleOriginal { nullptr }, m_bodyOriginal { nullptr }, m_footOriginal { nullptr };
};
