// _EListView2: the window-less layout and drawing engine behind CVkOwnerDrawList2. It keeps the
// geometry (column widths, row heights, title and foot heights, first visible row, horizontal
// offset, selection), draws the title row, the body and the foot into three memory bitmaps and
// copies them to the list's window DC, and answers the hit tests. It knows no rows or cells:
// four hooks draw row backgrounds, title cells, body cells and foot cells. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/EArray.h"
#include "platform/wintypes.h"
#include "platform/wingdi.h"

class CVkOwnerDrawList2;

// One per-row height record: the height and the bottom of the row (heights of rows 0..i added).
struct ItemHeightInfo2 {
    unsigned short height { 0 };
    int bottom { 0 };
};

class ZRCTRLS_API _EListView2 {
public:
    using RowBkHook = void (*)(int row, HDC dc, RECT* rowRect, void* owner);
    using TitleHook = void (*)(HDC titleDC, HDC spareDC, int column, RECT& rect, void* owner);
    using CellHook = void (*)(HDC bodyDC, bool firstColumn, int row, int column, RECT& rect, void* owner);

    _EListView2(HDC target, CVkOwnerDrawList2* owner);
    virtual ~_EListView2();
    _EListView2(const _EListView2&) = delete;
    _EListView2& operator=(const _EListView2&) = delete;

    void Resize(int width, int height);
    void SetTitleHeight(int height);
    void SetFootHeight(int height);
    void SetItemsHeight(const int* heights, int count);
    int RowHeight(int row) const;
    int RowBottom(int row) const;
    int TotalWidth() const;
    // (column, row); -1 where nothing is hit.
    POINT CellFromPoint(int x, int y) const;
    RECT CellRect(int column, int row) const;
    int TitleColumnAt(int x, int y) const;
    RECT TitleRect(int column) const;
    // Right edge of `last` in the high 16 bits, left edge of `first` in the low 16 bits.
    DWORD FieldSpan(int first, int last) const;
    bool IsWiderThanView() const { return TotalWidth() > m_rcView.right - m_rcView.left; }
    // -1 when a column resize starts, else the row hit (and now selected), -1 for none.
    int MouseDownAt(int x, int y);
    // 1 while a column is being resized.
    int MouseMoveAt(int x, int y, HWND window);
    void Draw();
    void SetFonts(const wchar_t* titleFace, int titleHeight, int titleWeight, const wchar_t* contentFace,
                  int contentHeight, int contentWeight);
    void SetColorScheme(int scheme);
    // All brushes and the pen anew from the current colours.
    void RemakeBrushes();
    // One brush anew (null deletes it).
    static void Replace(HBRUSH& brush, COLORREF colour);

    // Read and written by the list.
    RECT m_rcView { 0, 0, 0, 0 };
    RowBkHook m_pfnRowBk { nullptr };
    TitleHook m_pfnTitle { nullptr };
    TitleHook m_pfnFoot { nullptr };
    CellHook m_pfnCell { nullptr };
    int m_nWidthMode { 2 };
    int m_nSel { -1 };
    int m_nFirstRow { 0 };
    int m_nXOffset { 0 };
    int m_nRowHeight { 0 };
    int m_nTitleHeight { 0 };
    int m_nFootHeight { 0 };
    int m_nResizeColumn { -1 };
    int m_nRowCount { 0 };
    HDC m_hTarget { nullptr };
    HDC m_hSpareDC { nullptr };
    HDC m_hTitleDC { nullptr };
    HDC m_hBodyDC { nullptr };
    HDC m_hFootDC { nullptr };
    HBITMAP m_hTitleBmp { nullptr };
    HBITMAP m_hBodyBmp { nullptr };
    HBITMAP m_hFootBmp { nullptr };
    HGDIOBJ m_hOldTitleBmp { nullptr };
    HGDIOBJ m_hOldBodyBmp { nullptr };
    HGDIOBJ m_hOldFootBmp { nullptr };
    HPEN m_hTitlePen { nullptr };
    HBRUSH m_hBkBrush { nullptr };
    HBRUSH m_hTitleBkBrush2 { nullptr };
    HBRUSH m_hFootBrush { nullptr };
    HBRUSH m_hAlternateBrush { nullptr };
    HBRUSH m_hTitleBkBrush { nullptr };
    HBRUSH m_hSelBrush { nullptr };
    HBRUSH m_hCustomColBrush { nullptr };
    HBRUSH m_hSplitBrush { nullptr };
    bool m_bShowEmptyText { false };
    bool m_bResizing { false };
    bool m_bRowFrame { true };
    bool m_bDefaultBk { false };
    bool m_bFontsOwned { false };
    bool m_bOutFrame { true };
    bool m_bAlternate { false };
    bool m_bTitleFrame { true };
    POINT m_ptCellOffset { 0, 0 };
    CVkOwnerDrawList2* m_pOwner { nullptr };
    EArray<int> m_arrWidths;
    EArray<ItemHeightInfo2> m_arrHeights;
    std::wstring m_strEmptyText;
    HFONT m_hTitleFont { nullptr };
    HFONT m_hContentFont { nullptr };
    COLORREF m_clrSel { 0 };
    COLORREF m_clrBk { 0 };
    COLORREF m_clrCellFrame { 0 };
    COLORREF m_clrRowText { 0 };
    COLORREF m_clrTitleBk { 0 };
    COLORREF m_clrTitleText { 0 };
    COLORREF m_clrRowSplit { 0 };
    COLORREF m_clrTitleSplit { 0 };
    std::vector<int> m_vecCustomCols;
    std::map<int, RECT> m_mapCustomTitle;

private:
    // The first column whose right edge (x in content coordinates) is within grip reach, or -1.
    int GripColumnAt(int x) const;
    // A bitmap of max(w,10) x max(h,10) put into `dc` in place of the old one.
    void Remake(HDC dc, HBITMAP& bitmap, HGDIOBJ& old, int width, int height);
    void Frame(HDC dc, RECT rect, HBRUSH brush);
    void Fill(HDC dc, RECT rect, HBRUSH brush);
};
