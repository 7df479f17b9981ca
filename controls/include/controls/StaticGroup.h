// CStaticGroup and CVkGroupBox: a row of columns, each a caption (top item) above a value
// (bottom item), with an optional thin vertical line after every column. A column is as wide
// as its given width or its bottom text, whichever is wider; the caption is drawn in the same
// cell and clipped to it. CStaticGroup paints a grey shading off-screen, into a bitmap of its
// size at the first paint, and may have its own fonts for the two rows; CVkGroupBox paints
// only the columns, straight onto the window, in the window's font. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxgdi.h"

// One cell's text. A fixed-width item keeps its width; another grows to its text's extent.
struct ZRCTRLS_API TextItem {
    explicit TextItem(COLORREF color) : m_color(color) {}

    CString m_text;
    int m_width { 0 };
    COLORREF m_color;
    int m_fixedWidth { 0 };
    UINT m_format { 0 };
};

// What the two label groups share: the two rows of items and the column painting.
class ZRCTRLS_API CStaticColumns {
public:
    CStaticColumns() = default;
    virtual ~CStaticColumns();
    CStaticColumns(const CStaticColumns&) = delete;
    CStaticColumns& operator=(const CStaticColumns&) = delete;

    void AddStaticGroupText(COLORREF topColor, const std::wstring& topText, COLORREF bottomColor,
                            const std::wstring& bottomText, int width, int format);
    // Row 0 is the top row, any other the bottom one; an index past the row is ignored.
    void SetItemText(int row, int index, const std::wstring& text);
    void DeleteAll();
    // Recorded only: neither is drawn.
    void SetBKColor(COLORREF color, int mode);
    // Turns the lines on for good.
    void SetVerticalLine(COLORREF color, int height);
    // One cell from the rectangle's left edge, as wide as the item (grown to its text unless
    // fixed width); the rectangle's right edge is set to the cell's.
    void DrawItemText(CDC* dc, TextItem* item, RECT& rect);

protected:
    // The columns over `client`, in the window's font unless a row has its own. The top
    // items take the width of their column.
    void DrawColumns(HDC dc, HWND window, const RECT& client);

    int m_topHeight { 20 };
    std::vector<TextItem*> m_topItems;
    std::vector<TextItem*> m_bottomItems;
    COLORREF m_backColor { RGB(255, 255, 255) };
    int m_backMode { 0 };
    COLORREF m_lineColor { 0 };
    int m_showLines { 0 };
    int m_lineHeight { 0 };
    CFont* m_topFont { nullptr };
    CFont* m_bottomFont { nullptr };
};

class ZRCTRLS_API CStaticGroup : public CStatic, public CStaticColumns {
    DECLARE_DYNAMIC(CStaticGroup)
public:
    CStaticGroup() = default;
    ~CStaticGroup() override;

    int GetCount() const { return static_cast<int>(m_topItems.size()); }
    // Deletes column `index`, each row checked on its own.
    void DelelteItem(int index);
    void SetTopFont(LOGFONTW font);
    void SetBottomFont(LOGFONTW font);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    // Made at the first paint at the then client size and kept: a group enlarged later
    // leaves the area beyond unrefreshed.
    HDC m_memoryDC;
    HBITMAP m_memoryBitmap;
    HGDIOBJ m_oldBitmap;
};

class ZRCTRLS_API CVkGroupBox : public CStatic, public CStaticColumns {
    DECLARE_DYNAMIC(CVkGroupBox)
public:
    CVkGroupBox() = default;
    ~CVkGroupBox() override = default;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
