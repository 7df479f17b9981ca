// A child element that draws a table, a header row over a window of data rows, into a back
// buffer of its own and copies it to the screen. Derived lists set the scroll position, the
// row count and the selection and draw the cells; the buffer is rebuilt only when the
// element's size changes. User-interface thread.
#pragma once

#include "charts/element/BaseUI.h"
#include "charts/element/ListColumnHeader.h"

class CSimpleListGraph : public CChildUI {
public:
    CSimpleListGraph(ElementHost* host, CBaseUI* parent);
    ~CSimpleListGraph() override;

    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;

    // The operations added for derived lists, in this order.
    virtual void PrepareHeaderCell(int column, RECT* cell);
    virtual void DrawRows(HDC dc);
    virtual void DrawCell(HDC dc, int visibleRow, int column, RECT* cell);

    // A new solid brush of "背景色"; derived lists call it after they set the header colour.
    void ResetBackground();

    int GetVisibleRows() const { return m_visibleRows; }

    // The header: its height, one width ("positions"), title and text format per column and
    // its text colour. A column of width 0 or less is left out of the data rows.
    ListColumnHeader m_header;
    COLORREF m_headerBack { 0 };
    int m_rowHeight { 20 };
    int m_firstRow { 0 };
    int m_rowCount { 0 };
    int m_selectedRow { -1 };

protected:
    HBRUSH m_background {};
    int m_visibleRows { 0 };
    RECT m_local {};
    HDC m_buffer {};
    HBITMAP m_bitmap {};
    HGDIOBJ m_oldBitmap {};
    int m_bufferWidth { 0 };
    int m_bufferHeight { 0 };

private:
    void DropBuffer();
};
