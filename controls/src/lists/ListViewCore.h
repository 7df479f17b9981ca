// ListViewCore: the layout and drawing engine of the order list view. On the geometry of the
// report list's core it paints with fixed fonts and colours: no foot and no title lines, odd
// rows in a fixed grey, three sets of coloured columns whose bands and frames follow the
// columns' last title rectangles, and a hover marker drawn over the rows (a polyline of seven
// points in body coordinates, set by the order ladder). Pens mix normally here. Internal to the
// library; UI thread only.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "lists/OwnerDrawListGeometry.h"

class ListViewCore : public OwnerDrawListGeometry {
public:
    static constexpr int DefaultHeight = 22;  // rows and title, not scaled
    static constexpr int MarkerPoints = 7;
    static constexpr COLORREF AltRowBack = 0xE5E5E5;

    // Columns, each with its colour, that the order ladder marks; each paint keeps the columns'
    // title rectangles beside their colours.
    struct ColouredColumns {
        std::map<int, COLORREF> columns;
        std::map<int, std::pair<RECT, COLORREF>> titles;
    };

    ListViewCore(HDC windowDC, void* owner);
    ~ListViewCore();
    ListViewCore(const ListViewCore&) = delete;
    ListViewCore& operator=(const ListViewCore&) = delete;

    void Resize(int width, int height);
    // "宋体" of height 14, weights 500 and 700, in place of the first fonts.
    void ResetFonts();
    // Column -2 for a point left of the client or right of the columns.
    Hit CellFromPoint(int x, int y);
    // Selects the row under a point below the title; never resizes columns.
    int SelectRowAt(int x, int y);
    // Copies the points (body coordinates) and the colour; the caller repaints.
    void SetHighlightPolygon(const POINT points[MarkerPoints], COLORREF colour);
    void Paint();
    // What the titles show changed (a text, a column, their painter): the next paint paints
    // the title strip again, which it otherwise keeps while its layout stays.
    void TitlesChanged() { m_titleFresh = false; }

    void* owner;
    bool cellFrameMode { false };
    COLORREF cellFrameColor { 0x9B9B9B };
    bool alternateRows { false };

    HDC windowDC;
    OwnerDrawSurface title;
    OwnerDrawSurface body;
    OwnerDrawSurface image;

    HFONT titleFont { nullptr };
    HFONT contentFont { nullptr };  // the bold one, handed to the cell drawing

    COLORREF rowBack { 0xFFFFFF };
    COLORREF selBack { 0xF2EDD8 };
    COLORREF prefixFrame { 0xE0E0E0 };
    COLORREF headBack { 0xEBEBEB };

    POINT marker[MarkerPoints] {};
    COLORREF markerColour { 0 };
    ColouredColumns coloured[3];

    HeadHook headHook { nullptr };
    CellHook cellHook { nullptr };
    RowHook rowHook { nullptr };

    // The paint's brushes, kept from one paint to the next; the cells may fill with them too.
    SolidBrushes brushes;

private:
    void MakeFonts(int height, int weight, int boldWeight);
    void DeleteFonts();
    // What the title strip was last painted from.
    struct TitleLayout {
        int left { 0 };
        int top { 0 };
        int width { 0 };
        int height { 0 };
        int hOffset { 0 };
        HFONT font { nullptr };
        COLORREF back { 0 };
        HeadHook hook { nullptr };
        std::vector<int> widths;
        bool operator==(const TitleLayout&) const = default;
    };

    void PlaceTitles();
    bool TitleStripIsStale(int width);
    void PaintTitle();
    void FillBody(int width, int height);
    bool PaintedRowSpan(int& top, int& bottom) const;
    bool FirstPaintedRow(int& row, int& top) const;
    void PaintRows(int width);
    HPEN MarkerPenOf(COLORREF colour);

    TitleLayout m_titleLayout;
    bool m_titleFresh { false };
    HPEN m_markerPen { nullptr };
    COLORREF m_markerPenColour { 0 };
};
