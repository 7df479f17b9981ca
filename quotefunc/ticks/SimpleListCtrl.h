// CSimpleListCtrl: a list that divides its window into vertical strips of stripWidth pixels,
// each a complete little table (header and rows) of the same columns, so that a wide window
// shows several screens of rows side by side. It owns the columns, fonts, brush, pen and
// strips; derived lists say what a cell shows (DrawCell) and may repaint only the strips that
// changed (RepaintChangedStrips, when `incremental` is set).
//
// UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "platform/wingdi.h"

namespace zrfunc {

class CSubMemList;

// DT_SINGLELINE | DT_VCENTER | DT_CENTER.
inline constexpr UINT StripCellFormat = 37;
inline constexpr int StripHeaderHeight = 20;

class CSimpleListCtrl : public CWnd {
    DECLARE_DYNAMIC(CSimpleListCtrl)

public:
    CSimpleListCtrl();
    ~CSimpleListCtrl() override;

    // The new index, or -1 (nothing inserted) when `index` lies beyond the column count.
    int InsertColumn(int index, const std::wstring& title, int width);
    // (Re)create the owned GDI objects from the current theme.
    void CreateBackgroundBrush();
    void CreateGridPen();
    void RefreshHeaderFont();
    // Re-creates the strips when the client size or the strip width changed since the last layout.
    void LayoutStrips();
    void SetStripWidth(int width);
    // An owner's look in place of the strip list theme's.
    void SetBackgroundColour(COLORREF colour);
    void SetHeaderFont(const LOGFONTW& font);
    void SetGridColour(COLORREF colour);
    void RemoveAllColumns();

    // Once per paint, before any strip draws.
    virtual void PreparePaint();
    // False: nothing done, the caller draws every strip.
    virtual bool RepaintChangedStrips();
    virtual void DrawCell(HDC dc, int strip, int row, int column, const RECT& rect);
    virtual void RefreshFonts();

    std::wstring className;
    HBRUSH backgroundBrush {};
    COLORREF textColour { RGB(192, 192, 192) };
    COLORREF textBackColour { RGB(0, 0, 0) };
    COLORREF gridPenColour { RGB(128, 0, 0) };
    HPEN gridPen {};
    int headerHeight { StripHeaderHeight };
    std::vector<int> columnWidths;
    std::vector<std::wstring> columnTitles;
    std::vector<UINT> columnFormats;
    HFONT headerFont {};
    LOGFONTW headerLogFont {};
    int rowsPerStrip { 0 };
    bool incremental { false };
    std::vector<std::unique_ptr<CSubMemList>> strips;
    int clientWidth { 0 };
    int clientHeight { 0 };
    int stripWidth { 0 };
    int laidStripWidth { 0 };
    float rowHeight { 0 };

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

}  // namespace zrfunc
